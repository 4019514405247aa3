#include "common/FileKind.h"

#include "common/Errors.h"

#include <filesystem>
#include <system_error>

namespace pimalorvesta {
namespace fs = std::filesystem;

namespace {

const char* KindName(fs::file_type type) {
    switch (type) {
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "something other than a regular file";
    }
}

} // namespace

bool IsRegularFile(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(fs::path(name), ec));
}

void RequireRegularFile(const std::string& name) {
    std::error_code ec;
    const fs::file_type type = fs::status(fs::path(name), ec).type();
    if (ec || type == fs::file_type::regular || type == fs::file_type::directory ||
        type == fs::file_type::not_found)
        return;
    throw FileError(name, "read", std::string("it is ") + KindName(type) + ", not a file");
}

} // namespace pimalorvesta
