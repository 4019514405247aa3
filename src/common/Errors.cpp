#include "common/Errors.h"

#include "common/FileSystem.h"

namespace pimalorvesta {

FileError::FileError(std::string fileName, const std::string& action, const std::string& reason)
    : CoreError("Cannot " + action + " \"" + AbsoluteName(fileName) + "\": " + reason),
      m_fileName(std::move(fileName)) {}

void ThrowFileError(const std::string& fileName, const std::string& action, OsError error) {
    throw FileError(fileName, action, error ? DescribeOsError(error) : "unknown error");
}

} // namespace pimalorvesta
