#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The file layer: every call the core makes to the operating system's files goes through here. The
// calls themselves are in FileSystemPosix.cpp and FileSystemWin32.cpp, one of which the build picks;
// FileSystem.cpp holds what both share: the fault seam for the tests, the path helpers and the names of
// temporary files. Files are always binary: bytes go to disk as given.

// What a failed call left behind: errno on POSIX, GetLastError() on Windows; 0 means success.
struct OsError {
    unsigned long code = 0;

    explicit operator bool() const { return code != 0; }

    // The code of a failing device, for callers that must invent a failure of their own.
    static OsError DeviceFailure();
    static OsError NoSpace();
    static OsError IsAFolder();

    // Something exists under the name that a new file or a refusing move was meant to take.
    bool IsAlreadyExists() const;
};

// The operating system's own text for error, without a trailing line break.
std::string DescribeOsError(OsError error);

// ---------------------------------------------------------------------------------------------------
// Paths, spelt with either separator on Windows.

// name with its folder, so a message tells where to look.
std::string AbsoluteName(const std::string& name);

// The folder part of path, ending in its separator, or the empty text for a bare name.
std::string FolderPrefix(const std::string& path);

// What follows the folder part: empty when path ends in a separator.
std::string FilePart(const std::string& path);

// The folder path lies in, as a name of its own: "." for a bare name.
std::string FolderOf(const std::string& path);

// A save writes ".NAME.xxxxxx.tmp" beside NAME, where xxxxxx are six hexadecimal digits (the low 24 bits
// of number), and renames it over NAME once it is whole.
std::string TemporaryNameBeside(const std::string& target, std::uint32_t number);

// Whether fileName (without a folder) has the form of a temporary of the file named targetFileName.
bool IsTemporaryNameOf(const std::string& fileName, const std::string& targetFileName);

// The program's own per-user folder for what it keeps of itself (its log), never the reports' folder:
// on Linux $XDG_STATE_HOME/pimalorvesta, by default ~/.local/state/pimalorvesta; on Windows
// %LOCALAPPDATA%\Pimalorvesta. Empty when the system names no such place. It may not exist yet.
std::string ProgramStateFolder();

// ---------------------------------------------------------------------------------------------------
// What lies under a name.

enum class NameState { Absent, File, Folder, Pipe, Device, Socket, Other, Unknown };

// What exists under name itself; a symbolic link is not followed. Unknown, with why set, when it
// cannot be examined.
NameState ExamineName(const std::string& name);
NameState ExamineName(const std::string& name, OsError& why);

// What opening name would reach: every symbolic link is followed, and a dangling one is Absent.
NameState ExamineTarget(const std::string& name);

// The file that name finally designates once every symbolic link on the way is followed, so that
// replacing it replaces the link's target instead of turning the link into a plain file.
std::string FollowLinks(const std::string& name);

// The names in folder, without "." and "..", in no particular order. On failure error is set and the
// names listed so far are returned.
std::vector<std::string> ListFolderNames(const std::string& folder, OsError& error);

// path joined to name inside it.
std::string PathInFolder(const std::string& folder, const std::string& name);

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

// Every name in folder except "." and "..", with what lies under it, in no particular order: one
// listing, and on POSIX one look per name, so a folder of ten thousand files costs little more than its
// listing. On failure error is set and the names listed so far are returned.
std::vector<FolderItem> ListFolderItems(const std::string& folder, OsError& error);

// Reading a file of a folder that may hold anything: a named pipe or a device is never opened, a file is
// opened without waiting and read only up to a limit.
enum class FileReadResult {
    Read,       // Bytes hold the whole file
    Vanished,   // nothing is under the name any more
    Folder,     // a folder is under the name
    NotAFile,   // a named pipe, a device or a socket is under the name
    TooLarge,   // the file holds more than the limit
    Unreadable, // the system refused; Problem says why
    Changing,   // the file changed while it was read
};

struct FolderFileRead {
    FileReadResult Result = FileReadResult::Unreadable;
    std::string Bytes;
    FileStamp Stamp; // of the file as read
    std::string Problem;
};

// A test seam: runs while the file is open, after its size was taken and before its bytes are read.
using WhileFileIsOpen = std::function<void(const std::string& path)>;

// One attempt at reading the regular file at path whole when it holds at most limit bytes; Changing
// when its size or time moved while it was read.
FolderFileRead ReadFolderFileOnce(const std::string& path, std::size_t limit,
                                  const WhileFileIsOpen& whileOpen);

// The size of the file that name designates, links followed; error set when it cannot be examined.
std::uint64_t FileSize(const std::string& name, OsError& error);

// ---------------------------------------------------------------------------------------------------
// Files.

// One open file, closed at the latest when the object goes.
class NativeFile {
public:
    enum class Mode {
        Read,      // an existing file, for reading
        CreateNew, // a new file; fails when anything exists under the name
        Update,    // an existing file, for writing, content kept
        Append,    // a file for adding at its end, made when absent
    };

    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    static NativeFile Open(const std::string& path, Mode mode, OsError& error);

    bool IsOpen() const;

    OsError ReadAll(std::string& content);
    // Reads from the current position up to limit bytes, and one more when there are more.
    OsError ReadAtMost(std::string& content, std::size_t limit);
    // Writes all of data at the current position; on failure some of it may have reached the file.
    OsError Write(const std::string& data);
    OsError Seek(std::uint64_t offset);
    OsError Truncate(std::uint64_t size);
    // Flushes the file's data to the disk itself (fsync, FlushFileBuffers).
    OsError Flush();
    // Gives this new file the permission bits and owner of original (the Windows attributes hidden
    // and system), where original exists.
    OsError TakeAccessFrom(const std::string& original);
    // Marks a temporary file as being written for as long as it stays open, so that a save cleaning
    // up the leftovers of killed saves passes it by. Best effort: without it a clean-up may only make
    // this save fail, never lose a file.
    void MarkInUse();
    // Releases the handle whatever the outcome.
    OsError Close();

private:
    // A file descriptor, or a Windows HANDLE; -1 (INVALID_HANDLE_VALUE there) when none is open.
    std::intptr_t m_handle = -1;
    std::string m_path;
};

// Moves from over to, replacing whatever file to holds, as one step that leaves to whole.
OsError MoveReplacing(const std::string& from, const std::string& to);

// Moves from to to only when nothing exists under to; the check and the move are one step.
OsError MoveIfAbsent(const std::string& from, const std::string& to);

// Makes a rename in path's folder survive a power cut.
OsError FlushFolderOf(const std::string& path);

OsError RemoveFile(const std::string& path);

// Makes the folder at path and the folders above it that are missing; succeeds when it is there.
OsError CreateFolders(const std::string& path);

// Removes the temporary file at path when no save is writing it any more (see NativeFile::MarkInUse).
// Failures are ignored: a leftover is untidy, not harmful.
void RemoveIfAbandoned(const std::string& path);

// ---------------------------------------------------------------------------------------------------
// A seam for the tests: a plan set here is asked before every open, write, seek, truncate, flush,
// rename and close of the file layer and can make that call fail. Programs never set one.

enum class FileCall { Open, Write, Seek, Truncate, Flush, Rename, Close };

const char* FileCallName(FileCall call);

struct InjectedFault {
    OsError error;
    std::size_t bytesWrittenFirst = 0; // a failing Write lets this many bytes through first
};

class FileFaultPlan {
public:
    virtual ~FileFaultPlan() = default;
    virtual std::optional<InjectedFault> Before(FileCall call, const std::string& path) = 0;
};

// Routes the file layer's calls through plan for as long as it lives.
class ScopedFileFaults {
public:
    explicit ScopedFileFaults(FileFaultPlan& plan);
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

private:
    FileFaultPlan* m_previous;
};

} // namespace pimalorvesta
