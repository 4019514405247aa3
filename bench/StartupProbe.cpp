// Starts a program on the X server of $DISPLAY and prints, on one line, how long it took from the
// process start until the server mapped its first top-level window, its peak resident memory
// (VmHWM), the processor time it used and its minor page faults, read a settling time after the map, just
// before the program is ended.
//
// Usage: pimalorvesta_startup_probe [--settle-ms N] PROGRAM [ARGUMENT...]
// Prints: map_ms=12.3 vmhwm_kb=45678 cpu_ms=90 minflt=5000
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMapTimeout = std::chrono::seconds(300); // generous: also used under valgrind
[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "pimalorvesta_startup_probe: %s\n", text.c_str());
    std::exit(2);
}

// Ends the started program before giving up, so no window is left behind on the server.
[[noreturn]] void Abandon(pid_t child, const std::string& text) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    Fail(text);
}

// The value of a "Name: N kB" line of /proc/PID/status, or -1.
long StatusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// Fields of /proc/PID/stat by their number (1 is the process id), or an empty list.
std::vector<long> StatFields(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses; the fields after it start at its last ")".
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return {};
    std::vector<long> fields{0, 0, 0, 0}; // fields 1 to 3 are not read here
    std::istringstream rest(stat.substr(nameEnd + 2));
    std::string state;
    rest >> state;
    long value = 0;
    while (rest >> value)
        fields.push_back(value);
    return fields;
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// Waits for the first MapNotify of a child of the root window, that is of a top-level window.
bool WaitForTopLevelMap(xcb_connection_t* connection, xcb_window_t root, pid_t child) {
    const Clock::time_point deadline = Clock::now() + kMapTimeout;
    pollfd events{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(connection))
            Abandon(child, "lost the X connection");
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            Fail("the program ended before it showed a window");
        poll(&events, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    int settleMilliseconds = 500;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
        settleMilliseconds = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
        Fail("usage: pimalorvesta_startup_probe [--settle-ms N] PROGRAM [ARGUMENT...]");

    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        Fail("cannot open the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the mask is in force before the program starts.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection.get(),
            xcb_change_window_attributes_checked(connection.get(), root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        Fail("cannot watch the root window");
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        Fail(std::strerror(errno));
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "pimalorvesta_startup_probe: cannot start %s: %s\n", argv[first],
                     std::strerror(errno));
        _exit(127);
    }

    const bool mapped = WaitForTopLevelMap(connection.get(), root, child);
    const double mapMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (mapped)
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMilliseconds));
    const long peakKilobytes = StatusKilobytes(child, "VmHWM");
    const std::vector<long> stat = StatFields(child);
    if (!mapped)
        Abandon(child, "no top-level window was mapped in time");
    if (peakKilobytes < 0 || stat.size() < 16)
        Abandon(child, "cannot read the program's figures from /proc");
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // Fields 10, 14 and 15: minor page faults, user and system time in clock ticks.
    const long processorMilliseconds = (stat[14] + stat[15]) * 1000 / sysconf(_SC_CLK_TCK);
    std::printf("map_ms=%.1f vmhwm_kb=%ld cpu_ms=%ld minflt=%ld\n", mapMilliseconds, peakKilobytes,
                processorMilliseconds, stat[10]);
    return 0;
}
