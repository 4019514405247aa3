#include "common/Digits.h"

#include <algorithm>

namespace pimalorvesta {

namespace {

constexpr std::size_t kMostDigits = 18;

} // namespace

bool IsAsciiDigits(std::string_view text) {
    return !text.empty() && LeadingDigitCount(text) == text.size();
}

std::size_t LeadingDigitCount(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && IsAsciiDigit(text[count]))
        ++count;
    return count;
}

std::optional<std::int64_t> ParseDigits(std::string_view text, std::size_t mostDigits) {
    if (text.size() > std::min(mostDigits, kMostDigits) || !IsAsciiDigits(text))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace pimalorvesta
