#include "common/StaleTemporaries.h"

#include "common/FileSystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>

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

} // namespace

void RemoveStaleTemporaries(const std::string& target) {
    const fs::path path(target);
    const std::string targetName = path.filename().string();
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        if (IsTemporaryOf(entry->path().filename().string(), targetName))
            RemoveIfAbandoned(entry->path().string());
    }
}

} // namespace pimalorvesta
