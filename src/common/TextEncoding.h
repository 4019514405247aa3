#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// Data files come from two worlds: this program on Linux writes UTF-8, the Windows program of old
// wrote Windows-1252. Bytes stay as they are in the core; only where text is shown is it decoded, one
// line at a time, because a file or a report can hold lines of both kinds.

enum class LineEncoding { Utf8, Windows1252 };

// The two kinds of text the program handles, told apart by their type so that one cannot be passed
// where the other is meant; the conversions between them are the functions below, and only these.
//
// Bytes as a report or data file holds them, each line UTF-8 or Windows-1252 as it was written: shown
// decoded line by line, written back unchanged. What the pilot types is one of them too, in UTF-8.
struct FileText {
    std::string Bytes;
};
// A text that is UTF-8 throughout: the program's own texts, paths, what a plan file or the simulator
// said, what a wide call gave back.
struct Utf8Text {
    std::string Utf8;
};

inline bool operator==(const FileText& left, const FileText& right) {
    return left.Bytes == right.Bytes;
}
inline bool operator!=(const FileText& left, const FileText& right) {
    return !(left == right);
}
inline bool operator==(const Utf8Text& left, const Utf8Text& right) {
    return left.Utf8 == right.Utf8;
}
inline bool operator!=(const Utf8Text& left, const Utf8Text& right) {
    return !(left == right);
}

// A file's text as it shows: each line decoded by its own encoding.
Utf8Text ShownText(const FileText& text);
// A UTF-8 text as a file takes it: unchanged, since UTF-8 is one of the files' encodings.
FileText AsFileText(const Utf8Text& text);
// What the pilot typed as the Windows program writes it, so that files and mails stay as Windows
// pilots always had them: each line (split at LF; the LF and any CR kept) in Windows-1252 when that
// code page has every one of its characters, in UTF-8 only when it lacks one (a Cyrillic name, say,
// which Windows-1252 would have turned into question marks).
FileText AsWindowsFileText(const Utf8Text& text);
// The text shown again as the bytes it came from: lines of the original that were Windows-1252 are
// encoded so again. shown must be ShownText(original) cut into pieces at any places (a box's wrapped
// lines), given in order; nothing when it is not, that is when the text was changed meanwhile.
std::optional<std::vector<std::string>> OriginalPieces(const FileText& original,
                                                       const std::vector<std::string>& shown);

// True for well-formed UTF-8 (plain ASCII included): no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut-off sequence.
bool IsValidUtf8(const std::string& bytes);

// A line that is valid UTF-8 is taken as UTF-8; any other line was written in Windows-1252.
LineEncoding DetectLineEncoding(const std::string& line);

// Every byte as its Windows-1252 character, in UTF-8. The five bytes that code page leaves undefined
// (81, 8D, 8F, 90, 9D) become the control characters of the same number, as Windows itself maps them,
// so no byte is ever lost.
std::string Windows1252ToUtf8(const std::string& bytes);

// The text as UTF-8 for showing it: each line (split at LF; the LF and any CR kept) decoded by its own
// encoding. Valid UTF-8 comes back unchanged.
std::string DecodeToUtf8(const std::string& bytes);

// Whether two byte texts show the same characters: equal bytes, or equal once decoded. A list entry
// written by the Windows program and the same name typed here are one entry.
bool ShowSameText(const std::string& left, const std::string& right);

} // namespace pimalorvesta
