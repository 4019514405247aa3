#pragma once

#include <string>

namespace pimalorvesta {

// Data files are read whole and at once. A named pipe would block the read until some other program
// writes to it, and a device such as /dev/zero never ends, so only regular files are read.

// True when name, after following symbolic links, is a regular file.
bool IsRegularFile(const std::string& name);

// Throws FileError naming the file when something other than a regular file or a folder is found under
// name. Nothing at all, or a name that cannot be examined, passes: opening it reports why.
void RequireRegularFile(const std::string& name);

// Throws FileError naming the file when name is a folder, or anything else that is not a regular file,
// once every symbolic link is followed: what every whole-file read checks before it opens.
void RequireFileToRead(const std::string& name);

} // namespace pimalorvesta
