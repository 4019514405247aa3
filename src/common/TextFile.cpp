#include "common/TextFile.h"

#include "common/Errors.h"
#include "common/FileKind.h"
#include "common/FileSystem.h"
#include "common/StaleTemporaries.h"

#include <random>

namespace pimalorvesta {

namespace {

// A name beside target that no one else uses, so that a failed write never touches target itself.
std::string TemporarySibling(const std::string& target) {
    static std::mt19937 generator{std::random_device{}()};
    return TemporaryNameBeside(target, static_cast<std::uint32_t>(generator()));
}

// Removes the temporary file on every way out but the one that renamed it into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_kept)
            RemoveFile(m_path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return m_path; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

// Writes content to a new temporary file beside target, on the disk and closed. accessFrom, when not
// empty, names the file whose permissions and owner the new one takes over.
void WriteTemporary(const std::string& name, TemporaryFile& temporary, const std::string& content,
                    const std::string& accessFrom) {
    OsError error;
    NativeFile file = NativeFile::Open(temporary.Path(), NativeFile::Mode::CreateNew, error);
    if (error)
        ThrowFileError(name, "create", error);
    file.MarkInUse();
    if (!accessFrom.empty()) {
        if (const OsError accessError = file.TakeAccessFrom(accessFrom))
            ThrowFileError(name, "keep the permissions of", accessError);
    }
    if (const OsError writeError = file.Write(content))
        ThrowFileError(name, "write", writeError);
    if (const OsError flushError = file.Flush())
        ThrowFileError(name, "write", flushError);
    if (const OsError closeError = file.Close())
        ThrowFileError(name, "write", closeError);
}

void ThrowUnlessWritableName(const std::string& name, const std::string& target) {
    if (FilePart(target).empty() || ExamineName(target) == NameState::Folder)
        ThrowFileError(name, "write", OsError::IsAFolder());
}

// Puts back what an append changed: the file's length and the bytes from where the text ended.
void UndoAppend(const std::string& name, const std::string& content, std::size_t textLength) {
    OsError error;
    NativeFile file = NativeFile::Open(name, NativeFile::Mode::Update, error);
    if (error)
        return;
    if (file.Truncate(content.size()) || file.Seek(textLength) || file.Write(content.substr(textLength)) ||
        file.Flush())
        return;
    file.Close();
}

} // namespace

std::string ReadWholeFile(const std::string& name) {
    RequireFileToRead(name);
    OsError error;
    NativeFile file = NativeFile::Open(name, NativeFile::Mode::Read, error);
    if (error)
        ThrowFileError(name, "open", error);
    std::string content;
    if (const OsError readError = file.ReadAll(content))
        ThrowFileError(name, "read", readError);
    // Nothing was written, so how the handle closes cannot matter: the destructor releases it.
    return content;
}

std::string ReadFileStart(const std::string& name, std::size_t limit) {
    RequireFileToRead(name);
    OsError error;
    NativeFile file = NativeFile::Open(name, NativeFile::Mode::Read, error);
    if (error)
        ThrowFileError(name, "open", error);
    std::string content;
    if (const OsError readError = file.ReadAtMost(content, limit))
        ThrowFileError(name, "read", readError);
    if (content.size() > limit)
        content.resize(limit);
    return content;
}

bool FileIsPresent(const std::string& name) {
    // Opening a named pipe would wait for a writer, so only a regular file is tried.
    if (name.empty() || !IsRegularFile(name))
        return false;
    OsError error;
    const NativeFile file = NativeFile::Open(name, NativeFile::Mode::Read, error);
    return file.IsOpen();
}

bool NameIsTaken(const std::string& name) {
    // Hidden and read-only files, folders, devices and dangling links all hold their name.
    return ExamineName(name) != NameState::Absent;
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
    // A symbolic link stays a link: its target is what gets replaced.
    const std::string target = FollowLinks(name);
    ThrowUnlessWritableName(name, target);
    TemporaryFile temporary(TemporarySibling(target));
    WriteTemporary(name, temporary, JoinTextLines(lines), target);
    if (const OsError error = MoveReplacing(temporary.Path(), target))
        ThrowFileError(name, "replace", error);
    temporary.Keep();
    if (const OsError error = FlushFolderOf(target))
        ThrowFileError(name, "flush the folder of", error);
    RemoveStaleTemporaries(target);
}

bool CreateTextFileIfAbsent(const std::string& name, const std::vector<std::string>& lines) {
    if (NameIsTaken(name))
        return false;
    ThrowUnlessWritableName(name, name);
    // Written in full beside the name and then moved in only where the name is still free, so the file
    // appears whole or not at all, and never over one that appeared in the meantime.
    TemporaryFile temporary(TemporarySibling(name));
    WriteTemporary(name, temporary, JoinTextLines(lines), std::string());
    if (const OsError error = MoveIfAbsent(temporary.Path(), name)) {
        if (error.IsAlreadyExists())
            return false;
        ThrowFileError(name, "create", error);
    }
    temporary.Keep();
    if (const OsError error = FlushFolderOf(name))
        ThrowFileError(name, "flush the folder of", error);
    return true;
}

void AppendTextLine(const std::string& name, const std::string& line) {
    const std::string content = ReadWholeFile(name);
    // Whatever follows an end-of-text mark is not text; the new line takes the mark's place.
    const std::size_t endMark = content.find(kEndOfText);
    const std::size_t textLength = endMark == std::string::npos ? content.size() : endMark;
    std::string addition;
    if (textLength > 0 && content[textLength - 1] != '\n')
        addition = kLineBreak;
    addition += line;
    addition += kLineBreak;

    // The file itself is written, never a copy renamed over it: a list the pilot cannot write stays
    // unwritten.
    OsError error;
    NativeFile file = NativeFile::Open(name, NativeFile::Mode::Update, error);
    if (error)
        ThrowFileError(name, "open", error);
    const std::uint64_t newSize = textLength + addition.size();
    if (!(error = file.Seek(textLength)) && !(error = file.Write(addition)) &&
        !(newSize < content.size() && (error = file.Truncate(newSize))) && !(error = file.Flush()) &&
        !(error = file.Close()))
        return;
    // A line is added whole or not at all: the old bytes go back before the error is reported.
    file = NativeFile();
    UndoAppend(name, content, textLength);
    ThrowFileError(name, "write", error);
}

} // namespace pimalorvesta
