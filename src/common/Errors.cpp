#include "common/Errors.h"

#include "common/FileSystem.h"

#include <cerrno>
#include <cstring>

namespace pimalorvesta {

FileError::FileError(std::string fileName, const std::string& action, const std::string& reason)
    : CoreError("Cannot " + action + " \"" + AbsoluteName(fileName) + "\": " + reason),
      m_fileName(std::move(fileName)) {}

void ThrowFileError(const std::string& fileName, const std::string& action, OsError error) {
    throw FileError(fileName, action, error ? DescribeOsError(error) : "unknown error");
}

void ThrowFileError(const std::string& fileName, const std::string& action, int errorNumber) {
    const std::string reason = errorNumber != 0 ? std::strerror(errorNumber) : "unknown error";
    throw FileError(fileName, action, reason);
}

void ThrowFileError(const std::string& fileName, const std::string& action) {
    ThrowFileError(fileName, action, errno);
}

} // namespace pimalorvesta
