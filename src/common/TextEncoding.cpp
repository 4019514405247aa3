#include "common/TextEncoding.h"

#include <cstdint>
#include <iterator>
#include <utility>

namespace pimalorvesta {

namespace {

// Windows-1252 bytes 80 to 9F; the rest of the upper half equals Latin-1, that is its own code point.
constexpr std::uint16_t kHighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

std::uint32_t Windows1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControlRange[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& text, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // The table holds nothing beyond the Basic Multilingual Plane.
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::string DecodeLine(const std::string& line) {
    return DetectLineEncoding(line) == LineEncoding::Utf8 ? line : Windows1252ToUtf8(line);
}

} // namespace

bool IsValidUtf8(const std::string& bytes) {
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(byte))
                return false;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

LineEncoding DetectLineEncoding(const std::string& line) {
    return IsValidUtf8(line) ? LineEncoding::Utf8 : LineEncoding::Windows1252;
}

std::string Windows1252ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes)
        AppendUtf8(text, Windows1252CodePoint(static_cast<unsigned char>(c)));
    return text;
}

std::string DecodeToUtf8(const std::string& bytes) {
    if (IsValidUtf8(bytes))
        return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            text += DecodeLine(bytes.substr(start));
            break;
        }
        text += DecodeLine(bytes.substr(start, end - start));
        text += '\n';
        start = end + 1;
    }
    return text;
}

Utf8Text ShownText(const FileText& text) {
    return {DecodeToUtf8(text.Bytes)};
}

FileText AsFileText(const Utf8Text& text) {
    return {text.Utf8};
}

namespace {

// A UTF-8 text of characters that Windows-1252 has, in Windows-1252; nothing when one is missing.
std::optional<std::string> Utf8ToWindows1252(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t codePoint = lead;
        std::size_t length = 1;
        if (lead >= 0xE0 && i + 2 < utf8.size()) {
            codePoint = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            length = 3;
        } else if (lead >= 0xC0 && i + 1 < utf8.size()) {
            codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        i += length;
        if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
            bytes += static_cast<char>(codePoint);
            continue;
        }
        bool found = false;
        for (std::size_t k = 0; k < std::size(kHighControlRange); ++k) {
            if (kHighControlRange[k] == codePoint) {
                bytes += static_cast<char>(0x80 + k);
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return bytes;
}

} // namespace

FileText AsWindowsFileText(const Utf8Text& text) {
    std::string bytes;
    bytes.reserve(text.Utf8.size());
    std::size_t start = 0;
    while (start <= text.Utf8.size()) {
        std::size_t end = text.Utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.Utf8.size();
        const std::string line = text.Utf8.substr(start, end - start);
        bytes += Utf8ToWindows1252(line).value_or(line);
        if (last)
            break;
        bytes += '\n';
        start = end + 1;
    }
    return {bytes};
}

std::optional<std::vector<std::string>> OriginalPieces(const FileText& original,
                                                       const std::vector<std::string>& shown) {
    // The original's lines, each with its encoding and as it shows; line breaks are not in the pieces.
    std::vector<std::pair<LineEncoding, std::string>> lines;
    std::size_t start = 0;
    while (start <= original.Bytes.size()) {
        std::size_t end = original.Bytes.find('\n', start);
        if (end == std::string::npos)
            end = original.Bytes.size();
        std::string line = original.Bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const LineEncoding encoding = DetectLineEncoding(line);
        lines.emplace_back(encoding, encoding == LineEncoding::Utf8 ? line : Windows1252ToUtf8(line));
        start = end + 1;
    }
    std::vector<std::string> pieces;
    std::size_t line = 0;
    std::string taken;
    for (const std::string& piece : shown) {
        if (line >= lines.size())
            return std::nullopt;
        const auto& [encoding, text] = lines[line];
        taken += piece;
        if (text.compare(0, taken.size(), taken) != 0)
            return std::nullopt;
        if (encoding == LineEncoding::Utf8) {
            pieces.push_back(piece);
        } else if (std::optional<std::string> bytes = Utf8ToWindows1252(piece)) {
            pieces.push_back(*bytes);
        } else {
            return std::nullopt;
        }
        if (taken == text) {
            ++line;
            taken.clear();
        }
    }
    // A final empty line after the last line break is no piece of its own.
    if (!taken.empty() || line + 1 < lines.size() ||
        (line + 1 == lines.size() && !lines[line].second.empty()))
        return std::nullopt;
    return pieces;
}

bool ShowSameText(const std::string& left, const std::string& right) {
    return left == right || DecodeToUtf8(left) == DecodeToUtf8(right);
}

} // namespace pimalorvesta
