#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>

namespace pimalorvesta::fuzzing {
namespace fs = std::filesystem;

namespace {

fs::path& PrivateFolder() {
    static fs::path folder;
    return folder;
}

void RemovePrivateFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(PrivateFolder(), ignored);
}

} // namespace

void EnterPrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "pimalorvesta-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be created");
    PrivateFolder() = pattern;
    fs::current_path(PrivateFolder());
    std::atexit(RemovePrivateFolder);
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    Require(static_cast<bool>(out), "the fuzz input can be written to a file");
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    Require(static_cast<bool>(in), "a file just written can be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsSingleLine(const std::string& text) {
    return text.find_first_of("\r\n\x1a") == std::string::npos;
}

std::optional<std::int32_t> ReferenceInteger(const std::string& text) {
    // libstdc++ matches a regular expression recursively, one level per character, so a long line would
    // overflow the stack: the parts that may run long, the blanks in front and the leading zeros of a
    // decimal number, are cut first. What is left of a number then fits in a few characters.
    std::string body = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const std::size_t digitsAt = !body.empty() && (body[0] == '+' || body[0] == '-') ? 1 : 0;
    if (body.size() > digitsAt && body.find_first_not_of("0123456789", digitsAt) == std::string::npos)
        body.erase(digitsAt, std::min(body.find_first_not_of('0', digitsAt), body.size() - 1) - digitsAt);
    if (body.size() > 64)
        return std::nullopt;

    static const std::regex decimal("^([+-]?)([0-9]+)$");
    static const std::regex hexadecimal("^([+-]?)(?:\\$|x|X|0x|0X)([0-9a-fA-F]{1,8})$");
    std::smatch match;
    if (std::regex_match(body, match, decimal)) {
        const std::string digits = match[2].str();
        if (digits.size() > 12)
            return std::nullopt;
        const long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
        const long long value = match[1].str() == "-" ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (std::regex_match(body, match, hexadecimal)) {
        std::uint32_t pattern = static_cast<std::uint32_t>(std::strtoul(match[2].str().c_str(), nullptr, 16));
        if (match[1].str() == "-")
            pattern = ~pattern + 1u;
        return static_cast<std::int32_t>(pattern);
    }
    return std::nullopt;
}

} // namespace pimalorvesta::fuzzing
