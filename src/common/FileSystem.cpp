#include "common/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pimalorvesta {

namespace {

// The one piece of process-wide state of the core: null unless a test has set a plan.
FileFaultPlan* g_faultPlan = nullptr;

std::optional<InjectedFault> InjectedFor(FileCall call, const std::string& path) {
    if (g_faultPlan == nullptr)
        return std::nullopt;
    return g_faultPlan->Before(call, path);
}

} // namespace

const char* FileCallName(FileCall call) {
    switch (call) {
    case FileCall::Open:
        return "open";
    case FileCall::Write:
        return "write";
    case FileCall::Flush:
        return "flush";
    case FileCall::Rename:
        return "rename";
    case FileCall::Close:
        return "close";
    }
    return "?";
}

ScopedFileFaults::ScopedFileFaults(FileFaultPlan& plan) : m_previous(g_faultPlan) {
    g_faultPlan = &plan;
}

ScopedFileFaults::~ScopedFileFaults() {
    g_faultPlan = m_previous;
}

std::string AbsoluteName(const std::string& name) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(name), ec);
    if (ec)
        return name;
    return absolute.lexically_normal().make_preferred().string();
}

NativeFile::NativeFile(NativeFile&& other) noexcept {
    *this = std::move(other);
}

#ifdef _WIN32

// ---------------------------------------------------------------------------------------------------
// Win32

namespace {

OsError LastError() {
    const DWORD code = GetLastError();
    return OsError{code != 0 ? code : static_cast<unsigned long>(ERROR_GEN_FAILURE)};
}

OsError Succeeded(BOOL result) {
    return result ? OsError{} : LastError();
}

// Windows refuses to write or replace a read-only file. Asking first keeps that promise where the file
// system underneath would not, as on a Linux folder that Wine serves to root.
bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

} // namespace

OsError OsError::DeviceFailure() {
    return OsError{ERROR_WRITE_FAULT};
}

OsError OsError::NoSpace() {
    return OsError{ERROR_DISK_FULL};
}

OsError OsError::IsAFolder() {
    return OsError{ERROR_DIRECTORY};
}

bool OsError::IsAlreadyExists() const {
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

std::string DescribeOsError(OsError error) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error.code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "Windows error " + std::to_string(error.code);
    return text;
}

NameState ExamineName(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameState::Absent
                                                                              : NameState::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return NameState::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return NameState::Other;
    return NameState::File;
}

std::string FollowLinks(const std::string& name) {
    // MoveFileExA replaces what it finds under the name; data folders on Windows hold no links.
    return name;
}

NativeFile::~NativeFile() {
    if (m_handle != nullptr)
        CloseHandle(m_handle);
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (m_handle != nullptr)
            CloseHandle(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

NativeFile NativeFile::Open(const std::string& path, Mode mode, OsError& error) {
    error = OsError{};
    NativeFile file;
    if (const auto fault = InjectedFor(FileCall::Open, path)) {
        error = fault->error;
        return file;
    }
    if (mode == Mode::Update && IsReadOnly(path)) {
        error = OsError{ERROR_ACCESS_DENIED};
        return file;
    }
    const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_WRITE;
    const DWORD disposition = mode == Mode::CreateNew ? CREATE_NEW : OPEN_EXISTING;
    const HANDLE handle =
        CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastError();
        return file;
    }
    file.m_handle = handle;
    file.m_path = path;
    return file;
}

bool NativeFile::IsOpen() const {
    return m_handle != nullptr;
}

OsError NativeFile::ReadAll(std::string& content) {
    char buffer[8192];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(m_handle, buffer, sizeof buffer, &count, nullptr))
            return LastError();
        if (count == 0)
            return OsError{};
        content.append(buffer, count);
    }
}

OsError NativeFile::Write(const std::string& data) {
    std::size_t allowed = data.size();
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Write, m_path);
    if (fault)
        allowed = std::min(fault->bytesWrittenFirst, data.size());
    std::size_t done = 0;
    while (done < allowed) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(allowed - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(m_handle, data.data() + done, chunk, &written, nullptr))
            return LastError();
        done += written;
    }
    return fault ? fault->error : OsError{};
}

OsError NativeFile::Seek(std::uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return Succeeded(SetFilePointerEx(m_handle, position, nullptr, FILE_BEGIN));
}

OsError NativeFile::Truncate(std::uint64_t size) {
    if (const OsError error = Seek(size))
        return error;
    return Succeeded(SetEndOfFile(m_handle));
}

OsError NativeFile::Flush() {
    if (const auto fault = InjectedFor(FileCall::Flush, m_path))
        return fault->error;
    return Succeeded(FlushFileBuffers(m_handle));
}

OsError NativeFile::TakeAccessFrom(const std::string& original) {
    // The folder's permissions reach the new file by inheritance; what Explorer shows as the file's own
    // state is its hidden and system attributes. A read-only original is left to refuse the move.
    const DWORD attributes = GetFileAttributesA(original.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return OsError{};
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (kept == 0)
        return OsError{};
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(m_handle, FileBasicInfo, &info, sizeof info))
        return LastError();
    info.FileAttributes = (info.FileAttributes & ~FILE_ATTRIBUTE_NORMAL) | kept;
    return Succeeded(SetFileInformationByHandle(m_handle, FileBasicInfo, &info, sizeof info));
}

// An open handle already keeps the file: the clean-up leaves young temporaries alone on Windows.
void NativeFile::MarkInUse() {}

OsError NativeFile::Close() {
    const HANDLE handle = std::exchange(m_handle, nullptr);
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Close, m_path);
    const BOOL closed = CloseHandle(handle);
    if (fault)
        return fault->error;
    return Succeeded(closed);
}

OsError MoveReplacing(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    if (IsReadOnly(to))
        return OsError{ERROR_ACCESS_DENIED};
    // The C library's rename refuses to replace an existing file here.
    return Succeeded(
        MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

OsError MoveIfAbsent(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    return Succeeded(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH));
}

OsError FlushFolderOf(const std::string&) {
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
    return OsError{};
}

OsError RemoveFile(const std::string& path) {
    return Succeeded(DeleteFileA(path.c_str()));
}

// Windows has no lock that dies with its process and lets others delete a file that is open, so only a
// temporary that has not been written to for a good while counts as left behind: a save takes far less.
void RemoveIfAbandoned(const std::string& path) {
    constexpr auto kLongerThanAnySave = std::chrono::minutes(10);
    std::error_code ec;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)))
        return;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, ec);
    if (!ec && std::filesystem::file_time_type::clock::now() - written > kLongerThanAnySave)
        std::filesystem::remove(file, ec);
}

#else

// ---------------------------------------------------------------------------------------------------
// POSIX

namespace {

OsError LastError() {
    return OsError{static_cast<unsigned long>(errno != 0 ? errno : EIO)};
}

OsError Succeeded(int result) {
    return result == 0 ? OsError{} : LastError();
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OsError OsError::DeviceFailure() {
    return OsError{EIO};
}

OsError OsError::NoSpace() {
    return OsError{ENOSPC};
}

OsError OsError::IsAFolder() {
    return OsError{EISDIR};
}

bool OsError::IsAlreadyExists() const {
    return code == EEXIST;
}

std::string DescribeOsError(OsError error) {
    return std::strerror(static_cast<int>(error.code));
}

NameState ExamineName(const std::string& name) {
    struct stat status;
    if (lstat(name.c_str(), &status) != 0)
        return errno == ENOENT ? NameState::Absent : NameState::Unknown;
    if (S_ISDIR(status.st_mode))
        return NameState::Folder;
    return S_ISREG(status.st_mode) ? NameState::File : NameState::Other;
}

std::string FollowLinks(const std::string& name) {
    // The kernel gives up after 40 links too; a longer chain is left for the open to report.
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

NativeFile::~NativeFile() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

NativeFile NativeFile::Open(const std::string& path, Mode mode, OsError& error) {
    error = OsError{};
    NativeFile file;
    if (const auto fault = InjectedFor(FileCall::Open, path)) {
        error = fault->error;
        return file;
    }
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    case Mode::Update:
        flags |= O_WRONLY;
        break;
    }
    int descriptor = -1;
    do {
        errno = 0;
        descriptor = ::open(path.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        error = LastError();
        return file;
    }
    file.m_descriptor = descriptor;
    file.m_path = path;
    return file;
}

bool NativeFile::IsOpen() const {
    return m_descriptor >= 0;
}

OsError NativeFile::ReadAll(std::string& content) {
    char buffer[8192];
    for (;;) {
        errno = 0;
        const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            return OsError{};
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

OsError NativeFile::Write(const std::string& data) {
    std::size_t allowed = data.size();
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Write, m_path);
    if (fault)
        allowed = std::min(fault->bytesWrittenFirst, data.size());
    std::size_t done = 0;
    while (done < allowed) {
        errno = 0;
        const ssize_t written = ::write(m_descriptor, data.data() + done, allowed - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        done += static_cast<std::size_t>(written);
    }
    return fault ? fault->error : OsError{};
}

OsError NativeFile::Seek(std::uint64_t offset) {
    errno = 0;
    return ::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) < 0 ? LastError() : OsError{};
}

OsError NativeFile::Truncate(std::uint64_t size) {
    errno = 0;
    return Succeeded(::ftruncate(m_descriptor, static_cast<off_t>(size)));
}

OsError NativeFile::Flush() {
    if (const auto fault = InjectedFor(FileCall::Flush, m_path))
        return fault->error;
    errno = 0;
    return Succeeded(::fsync(m_descriptor));
}

OsError NativeFile::TakeAccessFrom(const std::string& original) {
    struct stat status;
    if (::stat(original.c_str(), &status) != 0)
        return errno == ENOENT ? OsError{} : LastError();
    // Only the owner's own processes and root may change the owner; for anyone else the new file is
    // theirs already, which is all they could have made of it.
    if (::fchown(m_descriptor, status.st_uid, status.st_gid) != 0 && errno != EPERM)
        return LastError();
    errno = 0;
    return Succeeded(::fchmod(m_descriptor, status.st_mode & 07777));
}

// The lock dies with the process, so a temporary that can be locked has no writer left.
void NativeFile::MarkInUse() {
    ::flock(m_descriptor, LOCK_EX | LOCK_NB);
}

OsError NativeFile::Close() {
    const int descriptor = std::exchange(m_descriptor, -1);
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Close, m_path);
    errno = 0;
    // After a failed close the descriptor is gone all the same; retrying could close another file's.
    const int closed = ::close(descriptor);
    if (fault)
        return fault->error;
    return closed == 0 ? OsError{} : LastError();
}

OsError MoveReplacing(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    errno = 0;
    return Succeeded(std::rename(from.c_str(), to.c_str()));
}

OsError MoveIfAbsent(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    errno = 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return OsError{};
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return LastError();
#endif
    // A second name made by link() fails when the target exists, in the same step that checks it.
    errno = 0;
    if (::link(from.c_str(), to.c_str()) != 0)
        return LastError();
    ::unlink(from.c_str());
    return OsError{};
}

OsError FlushFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (const auto fault = InjectedFor(FileCall::Flush, folder))
        return fault->error;
    errno = 0;
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return LastError();
    errno = 0;
    int result = ::fsync(descriptor);
    // Some file systems cannot flush a folder at all; the rename is as safe there as it can be.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP))
        result = 0;
    const OsError error = result == 0 ? OsError{} : LastError();
    ::close(descriptor);
    return error;
}

OsError RemoveFile(const std::string& path) {
    errno = 0;
    return Succeeded(::unlink(path.c_str()));
}

// The lock of a save dies with its process: a temporary that can be locked has no writer left. The
// lock ends when the save closes its temporary, a moment before the rename; a second copy of the
// program cleaning up in that moment makes that save fail with an error, and nothing is lost.
void RemoveIfAbandoned(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(descriptor);
}

#endif

} // namespace pimalorvesta
