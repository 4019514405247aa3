#include "common/StaleTemporaries.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pimalorvesta {
namespace fs = std::filesystem;

namespace {

bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
    const std::string head = "." + targetName + ".";
    const std::string tail = ".tmp";
    const std::size_t digits = 6;
    if (name.size() != head.size() + digits + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (std::size_t i = head.size(); i < head.size() + digits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

#ifdef _WIN32
// A file another process still has open cannot be removed on Windows, so trying is safe.
void RemoveIfStale(const fs::path& path) {
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(path, ignored)))
        fs::remove(path, ignored);
}
#else
// The lock of a save dies with its process: a temporary that can be locked has no writer left. The
// lock ends when the save closes its temporary, a moment before the rename; a second copy of the
// program cleaning up in that moment makes that save fail with an error, and nothing is lost.
void RemoveIfStale(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlink(path.c_str());
    close(fd);
}
#endif

} // namespace

void MarkTemporaryInUse(std::FILE* file) {
#ifdef _WIN32
    (void)file;
#else
    flock(fileno(file), LOCK_EX | LOCK_NB);
#endif
}

void RemoveStaleTemporaries(const std::string& target) {
    const fs::path path(target);
    const std::string targetName = path.filename().string();
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        if (IsTemporaryOf(entry->path().filename().string(), targetName))
            RemoveIfStale(entry->path());
    }
}

} // namespace pimalorvesta
