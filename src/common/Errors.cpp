#include "common/Errors.h"

#include <cerrno>
#include <cstring>

namespace pimalorvesta {

FileError::FileError(std::string fileName, const std::string& action, const std::string& reason)
    : CoreError("Cannot " + action + " \"" + fileName + "\": " + reason), m_fileName(std::move(fileName)) {}

void ThrowFileError(const std::string& fileName, const std::string& action) {
    ThrowFileError(fileName, action, errno);
}

void ThrowFileError(const std::string& fileName, const std::string& action, int errorNumber) {
    const std::string reason = errorNumber != 0 ? std::strerror(errorNumber) : "unknown error";
    throw FileError(fileName, action, reason);
}

} // namespace pimalorvesta
