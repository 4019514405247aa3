#pragma once

#include <stdexcept>
#include <string>

namespace pimalorvesta {

struct OsError;

// Every failure the core reports to the user derives from this, so an action's edge needs one catch.
class CoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened, read, written or replaced. The message names the file with its folder
// and gives the operating system's reason, ready to be shown as it stands.
class FileError : public CoreError {
public:
    FileError(std::string fileName, const std::string& action, const std::string& reason);

    // The name as the program used it, which may lack the folder that the message shows.
    const std::string& FileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

// Builds a FileError from what the operating system said.
[[noreturn]] void ThrowFileError(const std::string& fileName, const std::string& action, OsError error);

} // namespace pimalorvesta
