// IntegerOrDefault against a reference built from the standard library's own conversions.
#include "FuzzSupport.h"
#include "common/Integer.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

namespace {

std::optional<std::int32_t> Reference(const std::string& text) {
    static const std::regex decimal("^ *([+-]?)([0-9]+)$");
    static const std::regex hexadecimal("^ *([+-]?)(?:\\$|x|X|0x|0X)([0-9a-fA-F]{1,8})$");
    std::smatch match;
    if (std::regex_match(text, match, decimal)) {
        // Leading zeros do not change the value; strip them so strtoll sees a short number.
        std::string digits = match[2].str();
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() > 12)
            return std::nullopt;
        const long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
        const long long value = match[1].str() == "-" ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (std::regex_match(text, match, hexadecimal)) {
        std::uint32_t pattern = static_cast<std::uint32_t>(std::strtoul(match[2].str().c_str(), nullptr, 16));
        if (match[1].str() == "-")
            pattern = ~pattern + 1u;
        return static_cast<std::int32_t>(pattern);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > 64)
        return 0;
    std::int32_t fallback = 0;
    for (int i = 0; i < 4; ++i)
        fallback = static_cast<std::int32_t>(static_cast<std::uint32_t>(fallback) << 8 | data[i]);
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    const std::optional<std::int32_t> parsed = ParseInteger(text);
    Require(parsed == Reference(text), "ParseInteger agrees with the reference conversion");
    Require(IntegerOrDefault(text, fallback) == parsed.value_or(fallback),
            "IntegerOrDefault gives the number or else the default");
    return 0;
}
