#pragma once

#include <string>

namespace pimalorvesta {

// Data files come from two worlds: this program on Linux writes UTF-8, the Windows program of old
// wrote Windows-1252. Bytes stay as they are in the core; only where text is shown is it decoded, one
// line at a time, because a file or a report can hold lines of both kinds.

enum class LineEncoding { Utf8, Windows1252 };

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
