#pragma once

#include <string>
#include <vector>

namespace pimalorvesta {

// Data and report files are line-oriented byte texts. Writing ends every line, the last one too,
// with CR LF. Reading splits at LF, drops every CR and stops at a Ctrl-Z, the old end-of-text mark.
// All functions that touch the disk throw FileError.

inline constexpr char kEndOfText = 26;
inline constexpr const char* kLineBreak = "\r\n";

// True when name is not empty and names a regular file that can be opened for reading; a named pipe
// or a device counts as absent.
bool FileIsPresent(const std::string& name);

// True when anything at all exists under name, readable or not, file or folder. A name that cannot
// be examined counts as taken, so it is never handed out for a new file.
bool NameIsTaken(const std::string& name);

std::vector<std::string> SplitTextLines(const std::string& content);
std::string JoinTextLines(const std::vector<std::string>& lines);

// The bytes of the file name, read whole. A folder, a named pipe or a device is refused before anything
// is opened.
std::string ReadWholeFile(const std::string& name);

// The first bytes of the file name, at most limit of them, for a file whose head says what a reader
// needs; refused like ReadWholeFile.
std::string ReadFileStart(const std::string& name, std::size_t limit);

std::vector<std::string> ReadTextLines(const std::string& name);

// The line at index, or the empty text past the last line.
std::string LineOrEmpty(const std::vector<std::string>& lines, std::size_t index);

// Writes the lines to a temporary file beside name, flushes it to disk and renames it over name, so
// that name holds either its previous content or the new one, never a part of it.
void ReplaceTextFile(const std::string& name, const std::vector<std::string>& lines);

// Creates name holding the lines, unless anything exists under that name; returns whether it did.
bool CreateTextFileIfAbsent(const std::string& name, const std::vector<std::string>& lines);

// Appends one line so that it always reads back as a line of its own: a missing final line break
// is written first, and an end-of-text mark is replaced by the new line.
void AppendTextLine(const std::string& name, const std::string& line);

} // namespace pimalorvesta
