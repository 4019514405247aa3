// The file layer's calls on POSIX systems.
#include "common/FileSystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimalorvesta {

namespace {

OsError LastError() {
    return OsError{static_cast<unsigned long>(errno != 0 ? errno : EIO)};
}

OsError Succeeded(int result) {
    return result == 0 ? OsError{} : LastError();
}

int Descriptor(os::Handle handle) {
    return static_cast<int>(handle);
}

NameState StateOf(mode_t mode) {
    if (S_ISREG(mode))
        return NameState::File;
    if (S_ISDIR(mode))
        return NameState::Folder;
    if (S_ISFIFO(mode))
        return NameState::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NameState::Device;
    if (S_ISSOCK(mode))
        return NameState::Socket;
    return NameState::Other;
}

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

// Closed on every way out.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~ScopedDescriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

FolderFileRead Unreadable(OsError error) {
    return os::ReadOutcome(FileReadResult::Unreadable, DescribeOsError(error));
}

// Calls each(listing, name) for every name in the folder but "." and "..", with the listing's descriptor
// so that a name can be looked at relative to it; a failure to open or read the folder goes into error.
template <typename Each> void EachFolderEntry(const std::string& folder, OsError& error, Each each) {
    errno = 0;
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        error = LastError();
        return;
    }
    const int descriptor = ::dirfd(listing);
    for (;;) {
        errno = 0;
        const dirent* const entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0)
                error = LastError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            each(descriptor, entry->d_name);
    }
    ::closedir(listing);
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

namespace os {

NameState ExamineName(const std::string& name, OsError& why) {
    struct stat status;
    errno = 0;
    if (::lstat(name.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return NameState::Absent;
        why = LastError();
        return NameState::Unknown;
    }
    return StateOf(status.st_mode);
}

NameState ExamineTarget(const std::string& name) {
    struct stat status;
    errno = 0;
    if (::stat(name.c_str(), &status) != 0)
        return errno == ENOENT ? NameState::Absent : NameState::Unknown;
    return StateOf(status.st_mode);
}

std::string FollowLinks(const std::string& name) {
    // The kernel gives up after 40 links too; a longer chain is left for the open to report.
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

std::vector<std::string> ListFolderNames(const std::string& folder, OsError& error) {
    std::vector<std::string> names;
    EachFolderEntry(folder, error, [&](int /*listing*/, const char* name) { names.emplace_back(name); });
    return names;
}

const char kPathSeparator = '/';

std::vector<FolderItem> ListFolderItems(const std::string& folder, OsError& error) {
    std::vector<FolderItem> items;
    EachFolderEntry(folder, error, [&](int listing, const char* name) {
        FolderItem item;
        item.Name = name;
        struct stat status;
        if (::fstatat(listing, name, &status, 0) == 0) {
            item.Kind = KindOf(status.st_mode);
            item.Stamp = StampOf(status);
        }
        items.push_back(std::move(item));
    });
    return items;
}

FolderFileRead ReadFolderFileOnce(const std::string& path, std::size_t limit,
                                  const WhileFileIsOpen& whileOpen) {
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat status;
    errno = 0;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? ReadOutcome(FileReadResult::Vanished) : Unreadable(LastError());
    if (S_ISDIR(status.st_mode))
        return ReadOutcome(FileReadResult::Folder);
    if (!S_ISREG(status.st_mode))
        return ReadOutcome(FileReadResult::NotAFile);
    int descriptor = -1;
    do {
        errno = 0;
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno == ENOENT ? ReadOutcome(FileReadResult::Vanished) : Unreadable(LastError());
    const ScopedDescriptor file(descriptor);
    // Whatever took the name between the look and the open is checked again on the open file.
    if (::fstat(file.Get(), &status) != 0)
        return Unreadable(LastError());
    if (S_ISDIR(status.st_mode))
        return ReadOutcome(FileReadResult::Folder);
    if (!S_ISREG(status.st_mode))
        return ReadOutcome(FileReadResult::NotAFile);
    FolderFileRead read;
    read.Stamp = StampOf(status);
    if (read.Stamp.Size > limit)
        return ReadOutcome(FileReadResult::TooLarge);
    if (whileOpen)
        whileOpen(path);
    if (const OsError error = ReadRest(static_cast<Handle>(file.Get()), read.Bytes,
                                       static_cast<std::size_t>(read.Stamp.Size) + 1, limit))
        return Unreadable(error);
    if (read.Bytes.size() > limit)
        return ReadOutcome(FileReadResult::TooLarge);
    if (::fstat(file.Get(), &status) != 0 || StampOf(status) != read.Stamp ||
        read.Bytes.size() != read.Stamp.Size)
        return ReadOutcome(FileReadResult::Changing);
    read.Result = FileReadResult::Read;
    return read;
}

std::uint64_t FileSize(const std::string& name, OsError& error) {
    struct stat status;
    errno = 0;
    if (::stat(name.c_str(), &status) != 0) {
        error = LastError();
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

Handle Open(const std::string& path, NativeFile::Mode mode, OsError& error) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case NativeFile::Mode::Read:
        flags |= O_RDONLY;
        break;
    case NativeFile::Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    case NativeFile::Mode::Update:
        flags |= O_WRONLY;
        break;
    case NativeFile::Mode::Append:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    int descriptor = -1;
    do {
        errno = 0;
        descriptor = ::open(path.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        error = LastError();
        return kNoHandle;
    }
    return descriptor;
}

OsError ReadSome(Handle handle, char* data, std::size_t size, std::size_t& count) {
    for (;;) {
        errno = 0;
        const ssize_t read = ::read(Descriptor(handle), data, size);
        if (read < 0 && errno == EINTR)
            continue;
        count = read < 0 ? 0 : static_cast<std::size_t>(read);
        return read < 0 ? LastError() : OsError{};
    }
}

std::uint64_t RegularFileSize(Handle handle) {
    struct stat status;
    if (::fstat(Descriptor(handle), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

OsError Write(Handle handle, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const ssize_t written = ::write(Descriptor(handle), data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        done += static_cast<std::size_t>(written);
    }
    return OsError{};
}

OsError Seek(Handle handle, std::uint64_t offset) {
    errno = 0;
    return ::lseek(Descriptor(handle), static_cast<off_t>(offset), SEEK_SET) < 0 ? LastError() : OsError{};
}

OsError Truncate(Handle handle, std::uint64_t size) {
    errno = 0;
    return Succeeded(::ftruncate(Descriptor(handle), static_cast<off_t>(size)));
}

OsError Flush(Handle handle) {
    errno = 0;
    return Succeeded(::fsync(Descriptor(handle)));
}

OsError TakeAccessFrom(Handle handle, const std::string& original) {
    struct stat status;
    if (::stat(original.c_str(), &status) != 0)
        return errno == ENOENT ? OsError{} : LastError();
    // Only the owner's own processes and root may change the owner; for anyone else the new file is
    // theirs already, which is all they could have made of it.
    if (::fchown(Descriptor(handle), status.st_uid, status.st_gid) != 0 && errno != EPERM)
        return LastError();
    errno = 0;
    return Succeeded(::fchmod(Descriptor(handle), status.st_mode & 07777));
}

// The lock dies with the process, so a temporary that can be locked has no writer left.
void MarkInUse(Handle handle) {
    ::flock(Descriptor(handle), LOCK_EX | LOCK_NB);
}

OsError Close(Handle handle) {
    errno = 0;
    return Succeeded(::close(Descriptor(handle)));
}

OsError MoveReplacing(const std::string& from, const std::string& to) {
    errno = 0;
    return Succeeded(std::rename(from.c_str(), to.c_str()));
}

OsError MoveIfAbsent(const std::string& from, const std::string& to) {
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

const bool kRenameNeedsFolderFlush = true;

OsError FlushFolder(const std::string& folder) {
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

OsError Remove(const std::string& path) {
    errno = 0;
    return Succeeded(::unlink(path.c_str()));
}

OsError CreateFolder(const std::string& path) {
    errno = 0;
    return Succeeded(::mkdir(path.c_str(), 0777));
}

// The XDG base directory rules: XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::string ProgramStateFolder() {
    const char* const state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/pimalorvesta";
    std::string home;
    if (const char* const variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else {
        // Without HOME, the account's own home folder.
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty())
        return std::string();
    if (home.back() != '/')
        home += '/';
    return home + ".local/state/pimalorvesta";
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

} // namespace os
} // namespace pimalorvesta
