#pragma once

// Windows only: texts cross to the system's wide (UTF-16) calls here, so that a folder or file of any
// name can be opened whatever the system's code page. Inside the program a path is UTF-8.

#include <string>

namespace pimalorvesta {

// A path or a text for a wide call. UTF-8 is taken as UTF-8; any other text came from a Windows-1252
// file or a code-page control and is read as Windows-1252, as the program shows such text everywhere.
std::wstring ToWide(const std::string& text);

// What a wide call gave back, in UTF-8. A lone surrogate, which no UTF-8 can hold, becomes U+FFFD.
std::string FromWide(const wchar_t* text, std::size_t length);
std::string FromWide(const std::wstring& text);

} // namespace pimalorvesta
