#include "common/Integer.h"

namespace pimalorvesta {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at pos, or 0 when the digits there are decimal.
std::size_t HexPrefixLength(const std::string& text, std::size_t pos) {
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X'))
        return 1;
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        return 2;
    return 0;
}

} // namespace

std::optional<std::int32_t> ParseInteger(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t hexPrefix = HexPrefixLength(text, pos);
    if (hexPrefix > 0) {
        pos += hexPrefix;
        const std::size_t digits = text.size() - pos;
        if (digits == 0 || digits > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (; pos < text.size(); ++pos) {
            const int value = HexDigitValue(text[pos]);
            if (value < 0)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint32_t>(value);
        }
        // Unsigned negation keeps the 32-bit pattern arithmetic well defined.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    if (pos == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t IntegerOrDefault(const std::string& text, std::int32_t fallback) {
    return ParseInteger(text).value_or(fallback);
}

} // namespace pimalorvesta
