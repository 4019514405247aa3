#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The logbook reads every file of the pilot's folder, whatever lies there, so it looks before it
// opens: a named pipe or a device is never opened, a file is opened without waiting and read only up
// to a limit, and one that changes while it is read is read again. One listing call and one open per
// file keep a folder of ten thousand reports about as quick to read as the bytes themselves.

// What tells a file read before from one that has changed since.
struct FileStamp {
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // the system's own clock ticks
    std::uint64_t Identity = 0; // the file's number on its disk where the listing gives it, else 0

    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.Size == b.Size && a.Modified == b.Modified && a.Identity == b.Identity;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

enum class FolderItemKind {
    File,    // a regular file, perhaps behind a link
    Folder,  // a folder, perhaps behind a link
    Other,   // a named pipe, a device or a socket
    Unknown, // cannot be examined, such as a link that leads nowhere
};

struct FolderItem {
    std::string Name;
    FolderItemKind Kind = FolderItemKind::Unknown;
    FileStamp Stamp; // for a file
};

// Every name in folder except "." and "..", in no particular order. Throws FileError when the folder
// cannot be listed.
std::vector<FolderItem> ListFolder(const std::string& folder);

enum class FileReadResult {
    Read,       // Bytes hold the whole file
    Vanished,   // nothing is under the name any more
    Folder,     // a folder is under the name
    NotAFile,   // a named pipe, a device or a socket is under the name
    TooLarge,   // the file holds more than the limit
    Unreadable, // the system refused; Problem says why
    Changing,   // the file changed during every attempt to read it
};

struct FolderFileRead {
    FileReadResult Result = FileReadResult::Unreadable;
    std::string Bytes;
    FileStamp Stamp; // of the file as read
    std::string Problem;
};

// A test seam: runs while the file is open, after its size was taken and before its bytes are read.
using WhileFileIsOpen = std::function<void(const std::string& path)>;

// Reads the regular file at path whole when it holds at most limit bytes. A file whose size or time
// changes while it is read is read again, a few times at most.
FolderFileRead ReadFolderFile(const std::string& path, std::size_t limit,
                              const WhileFileIsOpen& whileOpen = {});

// Why a file was not read, as the end of a sentence naming it: "it is a folder".
std::string WhyNotRead(const FolderFileRead& read);

// path joined to name inside it.
std::string PathInFolder(const std::string& folder, const std::string& name);

} // namespace pimalorvesta
