#pragma once

#include <string>
#include <string_view>

namespace pimalorvesta {

// Letter case of ASCII letters only, byte by byte: for names, codes and keywords of files, where every
// other byte (a UTF-8 or Windows-1252 letter included) must stay as it is. Unlike std::tolower, the
// desktop's locale plays no part.

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLowered(std::string_view text);
std::string AsciiUppered(std::string_view text);

// True when the two texts differ at most in the case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace pimalorvesta
