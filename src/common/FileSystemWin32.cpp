// The file layer's calls on Windows.
#include "common/FileSystemCalls.h"
#include "common/WideText.h"

#include <algorithm>
#include <cwchar>
#include <windows.h>

namespace pimalorvesta {

namespace {

OsError LastError() {
    const DWORD code = GetLastError();
    return OsError{code != 0 ? code : static_cast<unsigned long>(ERROR_GEN_FAILURE)};
}

OsError Succeeded(BOOL result) {
    return result ? OsError{} : LastError();
}

HANDLE HandleOf(os::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Windows refuses to write or replace a read-only file. Asking first keeps that promise where the file
// system underneath would not, as on a Linux folder that Wine serves to root.
bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::uint64_t Ticks(const FILETIME& time) {
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

std::uint64_t SizeOf(DWORD high, DWORD low) {
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// Closed on every way out.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~ScopedHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool StampOf(HANDLE file, FileStamp& stamp, bool& folder) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    stamp.Size = SizeOf(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.Modified = static_cast<std::int64_t>(Ticks(info.ftLastWriteTime));
    // The listing cannot give the file's number, so it is left out of the comparison on Windows.
    stamp.Identity = 0;
    return true;
}

FolderFileRead Unreadable(OsError error) {
    return os::ReadOutcome(FileReadResult::Unreadable, DescribeOsError(error));
}

// Calls each(entry, name) for every name in the folder but "." and "..", with what the listing says of
// it and its name in UTF-8; a failure to list the folder goes into error.
template <typename Each> void EachFolderEntry(const std::string& folder, OsError& error, Each each) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(ToWide(PathInFolder(folder, "*")).c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        // A folder without a single name, not even "." (a drive's root), lists nothing.
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            error = LastError();
        return;
    }
    do {
        if (std::wcscmp(entry.cFileName, L".") != 0 && std::wcscmp(entry.cFileName, L"..") != 0)
            each(entry, FromWide(entry.cFileName, std::wcslen(entry.cFileName)));
    } while (FindNextFileW(search, &entry));
    if (GetLastError() != ERROR_NO_MORE_FILES)
        error = LastError();
    FindClose(search);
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
    // Wide, so that the system's text reads right in UTF-8 whatever language the system speaks.
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error.code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? FromWide(buffer, length) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "Windows error " + std::to_string(error.code);
    return text;
}

namespace os {

NameState ExamineName(const std::string& name, OsError& why) {
    const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return NameState::Absent;
        why = OsError{error != 0 ? error : static_cast<unsigned long>(ERROR_GEN_FAILURE)};
        return NameState::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return NameState::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return NameState::Device;
    return NameState::File;
}

NameState ExamineTarget(const std::string& name) {
    // Data folders on Windows hold no links (see FollowLinks): the name is its own target.
    OsError ignored;
    return os::ExamineName(name, ignored);
}

std::string FollowLinks(const std::string& name) {
    // MoveFileExW replaces what it finds under the name; data folders on Windows hold no links.
    return name;
}

std::vector<std::string> ListFolderNames(const std::string& folder, OsError& error) {
    std::vector<std::string> names;
    EachFolderEntry(folder, error,
                    [&](const WIN32_FIND_DATAW&, std::string name) { names.push_back(std::move(name)); });
    return names;
}

const char kPathSeparator = '\\';

std::vector<FolderItem> ListFolderItems(const std::string& folder, OsError& error) {
    std::vector<FolderItem> items;
    EachFolderEntry(folder, error, [&](const WIN32_FIND_DATAW& entry, std::string name) {
        FolderItem item;
        item.Name = std::move(name);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            item.Kind = FolderItemKind::Folder;
        else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            item.Kind = FolderItemKind::Other;
        else
            item.Kind = FolderItemKind::File;
        item.Stamp.Size = SizeOf(entry.nFileSizeHigh, entry.nFileSizeLow);
        item.Stamp.Modified = static_cast<std::int64_t>(Ticks(entry.ftLastWriteTime));
        items.push_back(std::move(item));
    });
    return items;
}

FolderFileRead ReadFolderFileOnce(const std::string& path, std::size_t limit,
                                  const WhileFileIsOpen& whileOpen) {
    const std::wstring wide = ToWide(path);
    const ScopedHandle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ReadOutcome(FileReadResult::Vanished);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return ReadOutcome(FileReadResult::Folder);
        return Unreadable(OsError{error});
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return ReadOutcome(FileReadResult::NotAFile);
    FolderFileRead read;
    bool folder = false;
    if (!StampOf(file.Get(), read.Stamp, folder))
        return Unreadable(LastError());
    if (folder)
        return ReadOutcome(FileReadResult::Folder);
    if (read.Stamp.Size > limit)
        return ReadOutcome(FileReadResult::TooLarge);
    if (whileOpen)
        whileOpen(path);
    if (const OsError error = ReadRest(reinterpret_cast<Handle>(file.Get()), read.Bytes,
                                       static_cast<std::size_t>(read.Stamp.Size) + 1, limit))
        return Unreadable(error);
    if (read.Bytes.size() > limit)
        return ReadOutcome(FileReadResult::TooLarge);
    FileStamp after;
    if (!StampOf(file.Get(), after, folder) || after != read.Stamp || after.Size != read.Bytes.size())
        return ReadOutcome(FileReadResult::Changing);
    read.Result = FileReadResult::Read;
    return read;
}

std::uint64_t FileSize(const std::string& name, OsError& error) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ToWide(name).c_str(), GetFileExInfoStandard, &data)) {
        error = LastError();
        return 0;
    }
    return SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
}

Handle Open(const std::string& path, NativeFile::Mode mode, OsError& error) {
    if (mode == NativeFile::Mode::Update && IsReadOnly(path)) {
        error = OsError{ERROR_ACCESS_DENIED};
        return kNoHandle;
    }
    const DWORD access = mode == NativeFile::Mode::Read     ? GENERIC_READ
                         : mode == NativeFile::Mode::Append ? FILE_APPEND_DATA | SYNCHRONIZE
                                                            : GENERIC_WRITE;
    const DWORD disposition = mode == NativeFile::Mode::CreateNew ? CREATE_NEW
                              : mode == NativeFile::Mode::Append  ? OPEN_ALWAYS
                                                                  : OPEN_EXISTING;
    const HANDLE handle =
        CreateFileW(ToWide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastError();
        return kNoHandle;
    }
    return reinterpret_cast<Handle>(handle);
}

OsError ReadSome(Handle handle, char* data, std::size_t size, std::size_t& count) {
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    const BOOL succeeded = ReadFile(HandleOf(handle), data, wanted, &read, nullptr);
    count = succeeded ? read : 0;
    return succeeded ? OsError{} : LastError();
}

std::uint64_t RegularFileSize(Handle handle) {
    LARGE_INTEGER size;
    if (GetFileType(HandleOf(handle)) != FILE_TYPE_DISK || !GetFileSizeEx(HandleOf(handle), &size) ||
        size.QuadPart < 0)
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

OsError Write(Handle handle, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle), data + done, chunk, &written, nullptr))
            return LastError();
        done += written;
    }
    return OsError{};
}

OsError Seek(Handle handle, std::uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return Succeeded(SetFilePointerEx(HandleOf(handle), position, nullptr, FILE_BEGIN));
}

OsError Truncate(Handle handle, std::uint64_t size) {
    if (const OsError error = Seek(handle, size))
        return error;
    return Succeeded(SetEndOfFile(HandleOf(handle)));
}

OsError Flush(Handle handle) {
    return Succeeded(FlushFileBuffers(HandleOf(handle)));
}

OsError TakeAccessFrom(Handle handle, const std::string& original) {
    // The folder's permissions reach the new file by inheritance; what Explorer shows as the file's own
    // state is its hidden and system attributes. A read-only original is left to refuse the move.
    const DWORD attributes = GetFileAttributesW(ToWide(original).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return OsError{};
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (kept == 0)
        return OsError{};
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(HandleOf(handle), FileBasicInfo, &info, sizeof info))
        return LastError();
    info.FileAttributes = (info.FileAttributes & ~FILE_ATTRIBUTE_NORMAL) | kept;
    return Succeeded(SetFileInformationByHandle(HandleOf(handle), FileBasicInfo, &info, sizeof info));
}

// An open handle already keeps the file: the clean-up leaves young temporaries alone on Windows.
void MarkInUse(Handle) {}

OsError Close(Handle handle) {
    return Succeeded(CloseHandle(HandleOf(handle)));
}

OsError MoveReplacing(const std::string& from, const std::string& to) {
    if (IsReadOnly(to))
        return OsError{ERROR_ACCESS_DENIED};
    // The C library's rename refuses to replace an existing file here.
    return Succeeded(MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

OsError MoveIfAbsent(const std::string& from, const std::string& to) {
    return Succeeded(MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_WRITE_THROUGH));
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
const bool kRenameNeedsFolderFlush = false;

OsError FlushFolder(const std::string&) {
    return OsError{};
}

OsError Remove(const std::string& path) {
    return Succeeded(DeleteFileW(ToWide(path).c_str()));
}

OsError CreateFolder(const std::string& path) {
    return Succeeded(CreateDirectoryW(ToWide(path).c_str(), nullptr));
}

std::string ProgramStateFolder() {
    std::wstring local(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(L"LOCALAPPDATA", local.data(), static_cast<DWORD>(local.size()));
        if (length == 0)
            return std::string();
        if (length < local.size()) {
            local.resize(length);
            break;
        }
        local.resize(length);
    }
    if (local.back() != L'\\' && local.back() != L'/')
        local += L'\\';
    return FromWide(local) + "Pimalorvesta";
}

// Windows has no lock that dies with its process and lets others delete a file that is open, so only a
// temporary that has not been written to for a good while counts as left behind: a save takes far less.
void RemoveIfAbandoned(const std::string& path) {
    constexpr std::uint64_t kTicksPerMinute = 60ull * 10'000'000ull; // FILETIME counts 100 ns
    constexpr std::uint64_t kLongerThanAnySave = 10 * kTicksPerMinute;
    const std::wstring wide = ToWide(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return;
    if (data.dwFileAttributes &
        (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t written = Ticks(data.ftLastWriteTime);
    if (Ticks(now) > written && Ticks(now) - written > kLongerThanAnySave)
        DeleteFileW(wide.c_str());
}

} // namespace os
} // namespace pimalorvesta
