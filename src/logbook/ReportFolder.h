#pragma once

#include "common/FileSystem.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pimalorvesta {

// The logbook reads every file of the pilot's folder, whatever lies there, so it looks before it
// opens (see ReadFolderFileOnce): a named pipe or a device is never opened, a file is opened without
// waiting and read only up to a limit, and one that changes while it is read is read again. One
// listing and one open per file keep a folder of ten thousand reports about as quick to read as the
// bytes themselves.

// Every name in folder except "." and "..", in no particular order. Throws FileError when the folder
// cannot be listed.
std::vector<FolderItem> ListReportFolder(const std::string& folder);

// Reads the regular file at path whole when it holds at most limit bytes. A file whose size or time
// changes while it is read is read again, a few times at most.
FolderFileRead ReadFolderFile(const std::string& path, std::size_t limit,
                              const WhileFileIsOpen& whileOpen = {});

// Why a file was not read, as the end of a sentence naming it: "it is a folder".
std::string WhyNotRead(const FolderFileRead& read);

} // namespace pimalorvesta
