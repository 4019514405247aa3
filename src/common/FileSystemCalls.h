#pragma once

// Private to the file layer: the operating system's calls, one implementation per platform
// (FileSystemPosix.cpp, FileSystemWin32.cpp). FileSystem.cpp builds the layer's functions on these,
// asking the fault seam first, so that no platform repeats it. Nothing else includes this header.

#include "common/FileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pimalorvesta::os {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

Handle Open(const std::string& path, NativeFile::Mode mode, OsError& error);
// Reads at most size bytes into data; count 0 means the end of the file.
OsError ReadSome(Handle handle, char* data, std::size_t size, std::size_t& count);
// The size of the open file when it is a regular file on a disk, else 0.
std::uint64_t RegularFileSize(Handle handle);
OsError Write(Handle handle, const char* data, std::size_t size);
OsError Seek(Handle handle, std::uint64_t offset);
OsError Truncate(Handle handle, std::uint64_t size);
OsError Flush(Handle handle);
OsError TakeAccessFrom(Handle handle, const std::string& original);
void MarkInUse(Handle handle);
OsError Close(Handle handle);

OsError MoveReplacing(const std::string& from, const std::string& to);
OsError MoveIfAbsent(const std::string& from, const std::string& to);

// Whether a rename reaches the disk only once its folder is flushed (POSIX); on Windows the move
// itself writes through.
extern const bool kRenameNeedsFolderFlush;
OsError FlushFolder(const std::string& folder);

OsError Remove(const std::string& path);
// Makes one folder, whose parent exists.
OsError CreateFolder(const std::string& path);
std::string ProgramStateFolder();
void RemoveIfAbandoned(const std::string& path);

NameState ExamineName(const std::string& name, OsError& why);
NameState ExamineTarget(const std::string& name);
std::string FollowLinks(const std::string& name);
std::vector<std::string> ListFolderNames(const std::string& folder, OsError& error);
std::vector<FolderItem> ListFolderItems(const std::string& folder, OsError& error);
FolderFileRead ReadFolderFileOnce(const std::string& path, std::size_t limit,
                                  const WhileFileIsOpen& whileOpen);
std::uint64_t FileSize(const std::string& name, OsError& error);
extern const char kPathSeparator;

// Shared by both platforms, in FileSystem.cpp.

// Appends the rest of the file to content, read straight into place with room for room bytes first
// (the file's size and one more, so the read that finds the end needs no room of its own) and twice
// as much whenever that is full. Stops once more than limit bytes were appended.
OsError ReadRest(Handle handle, std::string& content, std::size_t room, std::size_t limit);

FolderFileRead ReadOutcome(FileReadResult result, std::string problem = std::string());

} // namespace pimalorvesta::os
