#include "logbook/ReportFolder.h"

#include "common/Errors.h"
#include "common/FileSystem.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pimalorvesta {

namespace {

constexpr int kReadAttempts = 3;

FolderFileRead Outcome(FileReadResult result, std::string problem = std::string()) {
    FolderFileRead read;
    read.Result = result;
    read.Problem = std::move(problem);
    return read;
}

} // namespace

#ifdef _WIN32

// ---------------------------------------------------------------------------------------------------
// Win32

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

std::uint64_t Size(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Handles are closed on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool StampOf(HANDLE file, FileStamp& stamp, bool& folder) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    stamp.Size = Size(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.Modified = Ticks(info.ftLastWriteTime);
    // The listing cannot give the file's number, so it is left out of the comparison on Windows.
    stamp.Identity = 0;
    return true;
}

FolderFileRead ReadOnce(const std::string& path, std::size_t limit, const WhileFileIsOpen& whileOpen) {
    const Handle file(CreateFileA(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return Outcome(FileReadResult::Vanished);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
            (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return Outcome(FileReadResult::Folder);
        return Outcome(FileReadResult::Unreadable, DescribeOsError(OsError{error}));
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Outcome(FileReadResult::NotAFile);
    FolderFileRead read;
    bool folder = false;
    if (!StampOf(file.Get(), read.Stamp, folder))
        return Outcome(FileReadResult::Unreadable, DescribeOsError(OsError{GetLastError()}));
    if (folder)
        return Outcome(FileReadResult::Folder);
    if (read.Stamp.Size > limit)
        return Outcome(FileReadResult::TooLarge);
    if (whileOpen)
        whileOpen(path);
    read.Bytes.resize(static_cast<std::size_t>(read.Stamp.Size) + 1);
    std::size_t done = 0;
    for (;;) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(read.Bytes.size() - done);
        if (!ReadFile(file.Get(), read.Bytes.data() + done, wanted, &count, nullptr))
            return Outcome(FileReadResult::Unreadable, DescribeOsError(OsError{GetLastError()}));
        if (count == 0)
            break;
        done += count;
        if (done > limit)
            return Outcome(FileReadResult::TooLarge);
        if (done == read.Bytes.size())
            read.Bytes.resize(std::min(read.Bytes.size() * 2, limit + 1));
    }
    read.Bytes.resize(done);
    FileStamp after;
    if (!StampOf(file.Get(), after, folder) || after != read.Stamp || after.Size != done)
        return Outcome(FileReadResult::Changing);
    read.Result = FileReadResult::Read;
    return read;
}

} // namespace

std::vector<FolderItem> ListFolder(const std::string& folder) {
    WIN32_FIND_DATAA data;
    const std::string pattern = PathInFolder(folder, "*");
    const HANDLE search = FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<FolderItem> items;
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return items;
        ThrowFileError(folder, "list", OsError{GetLastError()});
    }
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        FolderItem item;
        item.Name = name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            item.Kind = FolderItemKind::Folder;
        else if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            item.Kind = FolderItemKind::Other;
        else
            item.Kind = FolderItemKind::File;
        item.Stamp.Size = Size(data.nFileSizeHigh, data.nFileSizeLow);
        item.Stamp.Modified = Ticks(data.ftLastWriteTime);
        items.push_back(std::move(item));
    } while (FindNextFileA(search, &data));
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        ThrowFileError(folder, "list", OsError{error});
    return items;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    const char last = folder.back();
    return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

#else

// ---------------------------------------------------------------------------------------------------
// POSIX

namespace {

FileStamp StampOf(const struct stat& status) {
    FileStamp stamp;
    stamp.Size = static_cast<std::uint64_t>(status.st_size);
    stamp.Modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.Identity = static_cast<std::uint64_t>(status.st_ino);
    return stamp;
}

FolderItemKind KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FolderItemKind::File;
    if (S_ISDIR(mode))
        return FolderItemKind::Folder;
    return FolderItemKind::Other;
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::string SystemText(int error) {
    return DescribeOsError(OsError{static_cast<unsigned long>(error)});
}

FolderFileRead ReadOnce(const std::string& path, std::size_t limit, const WhileFileIsOpen& whileOpen) {
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? Outcome(FileReadResult::Vanished)
                               : Outcome(FileReadResult::Unreadable, SystemText(errno));
    if (S_ISDIR(status.st_mode))
        return Outcome(FileReadResult::Folder);
    if (!S_ISREG(status.st_mode))
        return Outcome(FileReadResult::NotAFile);
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno == ENOENT ? Outcome(FileReadResult::Vanished)
                               : Outcome(FileReadResult::Unreadable, SystemText(errno));
    const Descriptor file(descriptor);
    // Whatever took the name between the look and the open is checked again on the open file.
    if (::fstat(file.Get(), &status) != 0)
        return Outcome(FileReadResult::Unreadable, SystemText(errno));
    if (S_ISDIR(status.st_mode))
        return Outcome(FileReadResult::Folder);
    if (!S_ISREG(status.st_mode))
        return Outcome(FileReadResult::NotAFile);
    FolderFileRead read;
    read.Stamp = StampOf(status);
    if (read.Stamp.Size > limit)
        return Outcome(FileReadResult::TooLarge);
    if (whileOpen)
        whileOpen(path);
    // One byte more than the size, so the read that finds the end needs no second buffer.
    read.Bytes.resize(static_cast<std::size_t>(read.Stamp.Size) + 1);
    std::size_t done = 0;
    for (;;) {
        const ssize_t count = ::read(file.Get(), read.Bytes.data() + done, read.Bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Outcome(FileReadResult::Unreadable, SystemText(errno));
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
        if (done > limit)
            return Outcome(FileReadResult::TooLarge);
        if (done == read.Bytes.size())
            read.Bytes.resize(std::min(read.Bytes.size() * 2, limit + 1));
    }
    read.Bytes.resize(done);
    if (::fstat(file.Get(), &status) != 0 || StampOf(status) != read.Stamp || done != read.Stamp.Size)
        return Outcome(FileReadResult::Changing);
    read.Result = FileReadResult::Read;
    return read;
}

class Directory {
public:
    explicit Directory(DIR* directory) : m_directory(directory) {}
    ~Directory() {
        if (m_directory != nullptr)
            ::closedir(m_directory);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* Get() const { return m_directory; }

private:
    DIR* m_directory;
};

} // namespace

std::vector<FolderItem> ListFolder(const std::string& folder) {
    const Directory directory(::opendir(folder.empty() ? "." : folder.c_str()));
    if (directory.Get() == nullptr)
        ThrowFileError(folder, "list", OsError{static_cast<unsigned long>(errno)});
    const int descriptor = ::dirfd(directory.Get());
    std::vector<FolderItem> items;
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(directory.Get());
        if (entry == nullptr) {
            if (errno != 0)
                ThrowFileError(folder, "list", OsError{static_cast<unsigned long>(errno)});
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        FolderItem item;
        item.Name = name;
        struct stat status;
        if (::fstatat(descriptor, entry->d_name, &status, 0) == 0) {
            item.Kind = KindOf(status.st_mode);
            item.Stamp = StampOf(status);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

#endif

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
        read = ReadOnce(path, limit, whileOpen);
        if (read.Result != FileReadResult::Changing)
            break;
    }
    return read;
}

} // namespace pimalorvesta
