#include "logbook/ReportFolder.h"

#include "common/Errors.h"

namespace pimalorvesta {

namespace {

constexpr int kReadAttempts = 3;

} // namespace

std::vector<FolderItem> ListReportFolder(const std::string& folder) {
    OsError error;
    std::vector<FolderItem> items = ListFolderItems(folder, error);
    if (error)
        ThrowFileError(folder, "list", error);
    return items;
}

std::string WhyNotRead(const FolderFileRead& read) {
    switch (read.Result) {
    case FileReadResult::Read:
        return "it was read";
    case FileReadResult::Vanished:
        return "it is no longer there";
    case FileReadResult::Folder:
        return "it is a folder";
    case FileReadResult::NotAFile:
        return "it is a named pipe or a device, not a file";
    case FileReadResult::TooLarge:
        return "it is larger than any report";
    case FileReadResult::Unreadable:
        return read.Problem.empty() ? "it cannot be read" : read.Problem;
    case FileReadResult::Changing:
        return "it kept changing while it was read";
    }
    return "it cannot be read";
}

FolderFileRead ReadFolderFile(const std::string& path, std::size_t limit, const WhileFileIsOpen& whileOpen) {
    FolderFileRead read;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        read = ReadFolderFileOnce(path, limit, whileOpen);
        if (read.Result != FileReadResult::Changing)
            break;
    }
    return read;
}

} // namespace pimalorvesta
