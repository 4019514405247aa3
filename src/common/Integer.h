#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pimalorvesta {

// Whole-number conversion of user and file text: optional leading spaces, an optional sign, then
// decimal digits within a signed 32-bit range, or up to eight hexadecimal digits after "$", "x",
// "X", "0x" or "0X" taken as a 32-bit pattern. Nothing may follow the digits.
std::optional<std::int32_t> ParseInteger(const std::string& text);

std::int32_t IntegerOrDefault(const std::string& text, std::int32_t fallback);

} // namespace pimalorvesta
