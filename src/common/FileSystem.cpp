#include "common/FileSystem.h"

#include "common/FileSystemCalls.h"
#include "common/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace pimalorvesta {

namespace {

// The one piece of process-wide state of the core: null unless a test has set a plan.
FileFaultPlan* g_faultPlan = nullptr;

std::optional<InjectedFault> InjectedFor(FileCall call, const std::string& path) {
    if (g_faultPlan == nullptr)
        return std::nullopt;
    return g_faultPlan->Before(call, path);
}

#ifdef _WIN32
const char* const kSeparators = "/\\:";
#else
const char* const kSeparators = "/";
#endif

const char* const kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryDigits = 6;

} // namespace

// ---------------------------------------------------------------------------------------------------
// The fault seam

const char* FileCallName(FileCall call) {
    switch (call) {
    case FileCall::Open:
        return "open";
    case FileCall::Write:
        return "write";
    case FileCall::Seek:
        return "seek";
    case FileCall::Truncate:
        return "truncate";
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

// ---------------------------------------------------------------------------------------------------
// Paths

std::string AbsoluteName(const std::string& name) {
    // UTF-8 both ways: a path's narrow text on Windows would be the system's code page, which cannot
    // spell every folder.
#ifdef _WIN32
    const std::filesystem::path path = std::filesystem::u8path(DecodeToUtf8(name));
#else
    const std::filesystem::path path(name);
#endif
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return name;
    absolute = absolute.lexically_normal().make_preferred();
    // A folder ("." or "dir/") is named without a trailing separator, as the pilot would write it; a
    // root keeps its own.
    if (!absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return absolute.u8string();
}

std::string FolderPrefix(const std::string& path) {
    const std::string::size_type separator = path.find_last_of(kSeparators);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string FilePart(const std::string& path) {
    return path.substr(FolderPrefix(path).size());
}

std::string FolderOf(const std::string& path) {
    const std::string prefix = FolderPrefix(path);
    if (prefix.empty())
        return ".";
    // A root ("/", "C:\") and a drive's current folder ("C:") name themselves only with their last
    // character.
    const std::string withoutSeparator = prefix.substr(0, prefix.size() - 1);
    if (withoutSeparator.empty() || prefix.back() == ':' || withoutSeparator.back() == ':')
        return prefix;
    return withoutSeparator;
}

std::string TemporaryNameBeside(const std::string& target, std::uint32_t number) {
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(number & 0xFFFFFFu));
    return FolderPrefix(target) + "." + FilePart(target) + "." + digits + kTemporaryEnd;
}

bool IsTemporaryNameOf(const std::string& fileName, const std::string& targetFileName) {
    const std::string head = "." + targetFileName + ".";
    const std::string tail = kTemporaryEnd;
    if (fileName.size() != head.size() + kTemporaryDigits + tail.size() ||
        fileName.compare(0, head.size(), head) != 0 ||
        fileName.compare(fileName.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(head.size()),
                       fileName.end() - static_cast<std::ptrdiff_t>(tail.size()),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string ProgramStateFolder() {
    return os::ProgramStateFolder();
}

// ---------------------------------------------------------------------------------------------------
// What lies under a name

NameState ExamineName(const std::string& name) {
    OsError ignored;
    return os::ExamineName(name, ignored);
}

NameState ExamineName(const std::string& name, OsError& why) {
    why = OsError{};
    return os::ExamineName(name, why);
}

NameState ExamineTarget(const std::string& name) {
    return os::ExamineTarget(name);
}

std::string FollowLinks(const std::string& name) {
    return os::FollowLinks(name);
}

std::vector<std::string> ListFolderNames(const std::string& folder, OsError& error) {
    error = OsError{};
    return os::ListFolderNames(folder, error);
}

std::vector<FolderItem> ListFolderItems(const std::string& folder, OsError& error) {
    error = OsError{};
    return os::ListFolderItems(folder.empty() ? "." : folder, error);
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return name;
    const char last = folder.back();
    return last == '/' || last == os::kPathSeparator ? folder + name : folder + os::kPathSeparator + name;
}

namespace os {

OsError ReadRest(Handle handle, std::string& content, std::size_t room, std::size_t limit) {
    const std::size_t start = content.size();
    // The most bytes ever appended: one past the limit, which tells the caller the file is larger.
    const std::size_t most = limit < SIZE_MAX ? limit + 1 : SIZE_MAX;
    std::size_t done = start;
    content.resize(start + std::min(std::max<std::size_t>(room, 1), most));
    for (;;) {
        if (done == content.size())
            content.resize(start + std::min((done - start) * 2, most));
        std::size_t count = 0;
        const OsError error = ReadSome(handle, content.data() + done, content.size() - done, count);
        if (error || count == 0) {
            content.resize(done);
            return error;
        }
        done += count;
        if (done - start > limit) {
            content.resize(done);
            return OsError{};
        }
    }
}

FolderFileRead ReadOutcome(FileReadResult result, std::string problem) {
    FolderFileRead read;
    read.Result = result;
    read.Problem = std::move(problem);
    return read;
}

} // namespace os

FolderFileRead ReadFolderFileOnce(const std::string& path, std::size_t limit,
                                  const WhileFileIsOpen& whileOpen) {
    return os::ReadFolderFileOnce(path, limit, whileOpen);
}

std::uint64_t FileSize(const std::string& name, OsError& error) {
    error = OsError{};
    return os::FileSize(name, error);
}

// ---------------------------------------------------------------------------------------------------
// Files

NativeFile::~NativeFile() {
    if (m_handle != os::kNoHandle)
        os::Close(m_handle);
}

NativeFile::NativeFile(NativeFile&& other) noexcept {
    *this = std::move(other);
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (m_handle != os::kNoHandle)
            os::Close(m_handle);
        m_handle = std::exchange(other.m_handle, os::kNoHandle);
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
    file.m_handle = os::Open(path, mode, error);
    if (file.m_handle != os::kNoHandle)
        file.m_path = path;
    return file;
}

bool NativeFile::IsOpen() const {
    return m_handle != os::kNoHandle;
}

OsError NativeFile::ReadAll(std::string& content) {
    // Read at its size: a long list is two reads instead of one per piece, and never copied as it grows.
    // A file that grows meanwhile is still read whole.
    const std::uint64_t size = os::RegularFileSize(m_handle);
    const std::size_t room = size > 0 && size < SIZE_MAX ? static_cast<std::size_t>(size) + 1 : 8192;
    return os::ReadRest(m_handle, content, room, SIZE_MAX);
}

OsError NativeFile::ReadAtMost(std::string& content, std::size_t limit) {
    return os::ReadRest(m_handle, content, std::min<std::size_t>(limit, 65536), limit);
}

OsError NativeFile::Write(const std::string& data) {
    std::size_t allowed = data.size();
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Write, m_path);
    if (fault)
        allowed = std::min(fault->bytesWrittenFirst, data.size());
    if (const OsError error = os::Write(m_handle, data.data(), allowed))
        return error;
    return fault ? fault->error : OsError{};
}

OsError NativeFile::Seek(std::uint64_t offset) {
    if (const auto fault = InjectedFor(FileCall::Seek, m_path))
        return fault->error;
    return os::Seek(m_handle, offset);
}

OsError NativeFile::Truncate(std::uint64_t size) {
    if (const auto fault = InjectedFor(FileCall::Truncate, m_path))
        return fault->error;
    return os::Truncate(m_handle, size);
}

OsError NativeFile::Flush() {
    if (const auto fault = InjectedFor(FileCall::Flush, m_path))
        return fault->error;
    return os::Flush(m_handle);
}

OsError NativeFile::TakeAccessFrom(const std::string& original) {
    return os::TakeAccessFrom(m_handle, original);
}

void NativeFile::MarkInUse() {
    os::MarkInUse(m_handle);
}

OsError NativeFile::Close() {
    const os::Handle handle = std::exchange(m_handle, os::kNoHandle);
    const std::optional<InjectedFault> fault = InjectedFor(FileCall::Close, m_path);
    // After a failed close the handle is gone all the same; retrying could close another file's.
    const OsError closed = os::Close(handle);
    return fault ? fault->error : closed;
}

OsError MoveReplacing(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    return os::MoveReplacing(from, to);
}

OsError MoveIfAbsent(const std::string& from, const std::string& to) {
    if (const auto fault = InjectedFor(FileCall::Rename, to))
        return fault->error;
    return os::MoveIfAbsent(from, to);
}

OsError FlushFolderOf(const std::string& path) {
    if (!os::kRenameNeedsFolderFlush)
        return OsError{};
    const std::string folder = FolderOf(path);
    if (const auto fault = InjectedFor(FileCall::Flush, folder))
        return fault->error;
    return os::FlushFolder(folder);
}

OsError RemoveFile(const std::string& path) {
    return os::Remove(path);
}

void RemoveIfAbandoned(const std::string& path) {
    os::RemoveIfAbandoned(path);
}

OsError CreateFolders(const std::string& path) {
    if (ExamineTarget(path) == NameState::Folder)
        return OsError{};
    // A root or a bare name has no folder above it to make.
    const std::string parent = FolderOf(path);
    if (parent != path && parent != ".") {
        if (const OsError error = CreateFolders(parent))
            return error;
    }
    const OsError error = os::CreateFolder(path);
    // Another program may have made it meanwhile.
    return error && ExamineTarget(path) == NameState::Folder ? OsError{} : error;
}

} // namespace pimalorvesta
