#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pimalorvesta::testing {
namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Fields travel as a decimal length, a colon and the bytes, so any byte may be part of a field.
bool SendFields(int fd, const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
        const std::string head = std::to_string(field.size()) + ":";
        if (!WriteAll(fd, head.data(), head.size()) || !WriteAll(fd, field.data(), field.size()))
            return false;
    }
    return true;
}

bool ParseFields(const std::string& data, std::vector<std::string>& fields) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t colon = data.find(':', pos);
        if (colon == std::string::npos)
            return false;
        const std::size_t length = std::stoul(data.substr(pos, colon - pos));
        if (colon + 1 + length > data.size())
            return false;
        fields.push_back(data.substr(colon + 1, length));
        pos = colon + 1 + length;
    }
    return true;
}

bool BecomeOrdinaryUser() {
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kOrdinaryUserId) == 0 && setuid(kOrdinaryUserId) == 0;
}

[[noreturn]] void RunChild(int fd, const std::function<std::vector<std::string>()>& action, ActAs actor) {
    int status = 0;
    try {
        if (actor == ActAs::OrdinaryUser && !BecomeOrdinaryUser())
            status = SendFields(fd, {"cannot act as an ordinary user", std::strerror(errno)}) ? 3 : 4;
        else
            status = SendFields(fd, action()) ? 0 : 4;
    } catch (const std::exception& error) {
        SendFields(fd, {"uncaught exception", error.what()});
        status = 2;
    } catch (...) {
        SendFields(fd, {"uncaught exception"});
        status = 2;
    }
    close(fd);
    // Skips the parent's exit handlers, which belong to the parent's copy of the test program.
    _exit(status);
}

} // namespace

ChildOutcome RunInChild(const std::function<std::vector<std::string>()>& action, ActAs actor,
                        int timeoutSeconds) {
    ChildOutcome outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        outcome.How = ChildOutcome::End::Crashed;
        outcome.Detail = std::string("cannot create a pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        RunChild(pipeEnds[1], action, actor);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        outcome.How = ChildOutcome::End::Crashed;
        outcome.Detail = std::string("cannot fork: ") + std::strerror(errno);
        return outcome;
    }

    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            break;
        }
        pollfd wait{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            hung = true;
            break;
        }
        char buffer[65536];
        const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    if (hung)
        kill(child, SIGKILL);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung) {
        outcome.How = ChildOutcome::End::Hung;
        outcome.Detail = "no answer within " + std::to_string(timeoutSeconds) + " s; killed";
    } else if (WIFSIGNALED(status)) {
        outcome.How = ChildOutcome::End::Crashed;
        outcome.Detail = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        outcome.How = ChildOutcome::End::Crashed;
        outcome.Detail = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (!ParseFields(data, outcome.Fields) && outcome.How == ChildOutcome::End::Finished) {
        outcome.How = ChildOutcome::End::Crashed;
        outcome.Detail = "garbled answer from the child";
    }
    return outcome;
}

std::string Describe(const ChildOutcome& outcome) {
    std::string text;
    switch (outcome.How) {
    case ChildOutcome::End::Finished:
        text = "finished";
        break;
    case ChildOutcome::End::Hung:
        text = "HUNG";
        break;
    case ChildOutcome::End::Crashed:
        text = "CRASHED";
        break;
    }
    if (!outcome.Detail.empty())
        text += " (" + outcome.Detail + ")";
    for (const std::string& field : outcome.Fields)
        text += " | " + (field.size() > 200 ? field.substr(0, 200) + "..." : field);
    return text;
}

} // namespace pimalorvesta::testing
