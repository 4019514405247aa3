#include "common/TextFile.h"

#include "common/Errors.h"
#include "common/FileKind.h"
#include "common/StaleTemporaries.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pimalorvesta {
namespace fs = std::filesystem;

namespace {

// Closes on every path, including when an exception leaves the scope.
class FileHandle {
public:
    FileHandle(const std::string& name, const char* mode) : m_file(std::fopen(name.c_str(), mode)) {}
    ~FileHandle() {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    std::FILE* Get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }

    // Returns 0 or the errno of the failed close; the handle is released either way.
    int Close() {
        std::FILE* file = m_file;
        m_file = nullptr;
        errno = 0;
        return std::fclose(file) == 0 ? 0 : (errno != 0 ? errno : EIO);
    }

private:
    std::FILE* m_file;
};

bool IsDirectory(const std::string& name) {
    std::error_code ec;
    return fs::is_directory(fs::path(name), ec);
}

std::string ReadWholeFile(const std::string& name) {
    if (IsDirectory(name))
        ThrowFileError(name, "read", EISDIR);
    RequireRegularFile(name);
    errno = 0;
    FileHandle file(name, "rb");
    if (!file)
        ThrowFileError(name, "open");
    std::string content;
    char buffer[8192];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.Get())) > 0)
        content.append(buffer, count);
    if (std::ferror(file.Get()))
        ThrowFileError(name, "read");
    return content;
}

void WriteAll(std::FILE* file, const std::string& data, const std::string& name) {
    errno = 0;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file) != data.size())
        ThrowFileError(name, "write", errno != 0 ? errno : EIO);
}

int FlushToDisk(std::FILE* file) {
    errno = 0;
    if (std::fflush(file) != 0)
        return errno != 0 ? errno : EIO;
#ifdef _WIN32
    if (_commit(_fileno(file)) != 0)
        return errno != 0 ? errno : EIO;
#else
    if (fsync(fileno(file)) != 0)
        return errno != 0 ? errno : EIO;
#endif
    return 0;
}

fs::path TemporarySibling(const fs::path& target) {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(generator));
    fs::path name = target;
    name.replace_filename("." + target.filename().string() + suffix);
    return name;
}

} // namespace

bool FileIsPresent(const std::string& name) {
    // Opening a named pipe would wait for a writer, so only a regular file is tried.
    if (name.empty() || !IsRegularFile(name))
        return false;
    FileHandle file(name, "rb");
    return static_cast<bool>(file);
}

bool NameIsTaken(const std::string& name) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(fs::path(name), ec);
    if (ec)
        return ec != std::errc::no_such_file_or_directory;
    return fs::exists(status);
}

namespace {

// Adds the bytes [begin, end) as one line with every CR left out. The files end their lines with CR LF,
// so the CRs at the line's end are cut before the copy; only a line with a CR inside it pays for a
// second pass.
void AppendLineWithoutCarriageReturns(std::vector<std::string>& lines, const char* begin, const char* end) {
    while (end != begin && end[-1] == '\r')
        --end;
    std::string& line = lines.emplace_back(begin, end);
    if (std::char_traits<char>::find(line.data(), line.size(), '\r') == nullptr)
        return;
    std::size_t kept = 0;
    for (const char c : line) {
        if (c != '\r')
            line[kept++] = c;
    }
    line.resize(kept);
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& content) {
    std::vector<std::string> lines;
    const std::size_t end = content.find(kEndOfText);
    const std::size_t length = end == std::string::npos ? content.size() : end;
    const char* const text = content.data();
    const char* const stop = text + length;
    // Counted first so the vector is allocated once: growing it by doubling touches fresh memory at
    // every step, which a long list pays for in page faults at every start.
    std::size_t lineCount = 0;
    for (const char* next = text; next < stop; ++lineCount) {
        const char* const lineFeed =
            std::char_traits<char>::find(next, static_cast<std::size_t>(stop - next), '\n');
        next = lineFeed == nullptr ? stop : lineFeed + 1;
    }
    lines.reserve(lineCount);
    // A text that does not end with a line break still has a last line, even one made only of CRs.
    for (const char* next = text; next < stop;) {
        const char* const lineFeed =
            std::char_traits<char>::find(next, static_cast<std::size_t>(stop - next), '\n');
        AppendLineWithoutCarriageReturns(lines, next, lineFeed == nullptr ? stop : lineFeed);
        next = lineFeed == nullptr ? stop : lineFeed + 1;
    }
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

std::vector<std::string> ReadTextLines(const std::string& name) {
    return SplitTextLines(ReadWholeFile(name));
}

std::string LineOrEmpty(const std::vector<std::string>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : std::string();
}

void ReplaceTextFile(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path target = fs::path(name);
    if (target.filename().empty())
        ThrowFileError(name, "write", EISDIR);
    const fs::path temporary = TemporarySibling(target);
    const std::string temporaryName = temporary.string();

    errno = 0;
    FileHandle file(temporaryName, "wbx");
    if (!file)
        ThrowFileError(name, "create");
    MarkTemporaryInUse(file.Get());
    try {
        WriteAll(file.Get(), JoinTextLines(lines), name);
        if (const int error = FlushToDisk(file.Get()))
            ThrowFileError(name, "write", error);
        if (const int error = file.Close())
            ThrowFileError(name, "write", error);
        std::error_code ec;
        fs::rename(temporary, target, ec);
        if (ec)
            throw FileError(name, "replace", ec.message());
    } catch (...) {
        if (file)
            file.Close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    RemoveStaleTemporaries(name);
}

bool CreateTextFileIfAbsent(const std::string& name, const std::vector<std::string>& lines) {
    if (NameIsTaken(name))
        return false;
    errno = 0;
    FileHandle file(name, "wbx");
    if (!file) {
        if (errno == EEXIST)
            return false;
        ThrowFileError(name, "create");
    }
    try {
        WriteAll(file.Get(), JoinTextLines(lines), name);
        if (const int error = file.Close())
            ThrowFileError(name, "write", error);
    } catch (...) {
        // A half-written new file would pass for a valid one later; leave nothing behind instead.
        if (file)
            file.Close();
        std::error_code ignored;
        fs::remove(fs::path(name), ignored);
        throw;
    }
    return true;
}

void AppendTextLine(const std::string& name, const std::string& line) {
    const std::string content = ReadWholeFile(name);
    std::size_t textLength = content.size();
    const std::size_t endMark = content.find(kEndOfText);
    if (endMark != std::string::npos) {
        // Whatever follows the mark is not text; the new line takes the mark's place.
        textLength = endMark;
        std::error_code ec;
        fs::resize_file(fs::path(name), textLength, ec);
        if (ec)
            throw FileError(name, "write", ec.message());
    }
    std::string addition;
    if (textLength > 0 && content[textLength - 1] != '\n')
        addition = kLineBreak;
    addition += line;
    addition += kLineBreak;

    errno = 0;
    FileHandle file(name, "ab");
    if (!file)
        ThrowFileError(name, "open");
    WriteAll(file.Get(), addition, name);
    if (const int error = file.Close())
        ThrowFileError(name, "write", error);
}

} // namespace pimalorvesta
