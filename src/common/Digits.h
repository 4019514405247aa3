#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pimalorvesta {

// Decimal digits in file and user text, ASCII only: a digit of another script is no digit here, and the
// locale plays no part.

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when text is one or more ASCII digits and nothing else.
bool IsAsciiDigits(std::string_view text);

// How many ASCII digits text starts with.
std::size_t LeadingDigitCount(std::string_view text);

// The value of text when it is one to mostDigits ASCII digits, with no blank, sign or point; nothing
// otherwise. Leading zeros count as digits. mostDigits above 18 is taken as 18, which always fits.
std::optional<std::int64_t> ParseDigits(std::string_view text, std::size_t mostDigits = 18);

} // namespace pimalorvesta
