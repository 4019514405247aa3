#include "profile/LookupList.h"

#include "common/AsciiCase.h"
#include "common/Errors.h"
#include "common/FileKind.h"
#include "common/FileSystem.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pimalorvesta {

namespace {

// Letter case folded byte by byte, as a number: the lists order by bytes.
unsigned char FoldedByte(char c) {
    return static_cast<unsigned char>(AsciiLower(c));
}

// Folding to lower case puts punctuation such as "_" before the letters, as a list box shows them.
// Compares from byte from on, where the texts are known to agree before it. Negative when left comes
// first, zero when the two differ at most in letter case.
int CompareIgnoringCase(std::string_view left, std::string_view right, std::size_t from) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = from; i < common; ++i) {
        const unsigned char a = FoldedByte(left[i]);
        const unsigned char b = FoldedByte(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() < right.size() ? -1 : (left.size() > right.size() ? 1 : 0);
}

// The first sixteen folded bytes of a text as two numbers that order as those bytes do. A shorter text
// is padded with zero bytes: it is a prefix of any longer text with the same key, so it comes first or
// ties, never later, and a tie is settled by the rest of the texts.
struct FoldedPrefix {
    static constexpr std::size_t kBytes = 16;

    explicit FoldedPrefix(std::string_view text) : high(Pack(text, 0)), low(Pack(text, 8)) {}

    static std::uint64_t Pack(std::string_view text, std::size_t from) {
        std::uint64_t packed = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            packed = (packed << 8) | (i < text.size() ? FoldedByte(text[i]) : 0u);
        return packed;
    }

    std::uint64_t high;
    std::uint64_t low;
};

struct SortSlot {
    FoldedPrefix prefix;
    std::uint32_t position;
};

constexpr std::size_t kLongestListBytes = std::numeric_limits<std::uint32_t>::max();

// Whether any CR stands inside a line, not only in the run before its line break or the text's end.
// Files written here and by the Windows program have none, so reading them need not rewrite a line.
// Every byte pair is looked at, without stopping early and with a byte-wide result, which compilers
// turn into vector code: a tenth of the time of a loop that stops at the first find.
bool HasCarriageReturnInsideALine(const char* text, std::size_t length) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
    unsigned char found = 0;
    for (std::size_t i = 0; i + 1 < length; ++i)
        found |=
            static_cast<unsigned char>((bytes[i] == '\r') & (bytes[i + 1] != '\r') & (bytes[i + 1] != '\n'));
    return found != 0;
}

// The LFs of the text, counted in blocks of up to 255 bytes with a byte-wide counter, which compilers
// turn into vector code (five times as fast as std::count or memchr here).
std::size_t CountLineFeeds(const char* text, std::size_t length) {
    std::size_t total = 0;
    for (std::size_t blockStart = 0; blockStart < length;) {
        const std::size_t blockEnd = blockStart + std::min<std::size_t>(length - blockStart, 255);
        unsigned char inBlock = 0;
        for (std::size_t i = blockStart; i < blockEnd; ++i)
            inBlock = static_cast<unsigned char>(inBlock + (text[i] == '\n'));
        total += inBlock;
        blockStart = blockEnd;
    }
    return total;
}

LookupLines ReadLookupLines(const std::string& file) {
    try {
        return LookupLines::FromFileBytes(ReadWholeFile(file));
    } catch (const std::length_error&) {
        throw FileError(file, "read", "the file holds more than 4 GiB of text, more than a list can hold");
    }
}

} // namespace

LookupLines LookupLines::FromFileBytes(std::string bytes) {
    const std::size_t end = bytes.find(kEndOfText);
    const std::size_t length = end == std::string::npos ? bytes.size() : end;
    // The final start lies one past the last line's break.
    if (length >= kLongestListBytes)
        throw std::length_error("a list of more than 4 GiB");
    LookupLines lines;
    lines.m_text = std::move(bytes);
    char* const text = lines.m_text.data();
    // Counted first so the starts are allocated once: growing them by doubling touches fresh memory at
    // every step, which a long list pays for in page faults at every start.
    const std::size_t lineFeeds = CountLineFeeds(text, length);
    lines.m_starts.reserve(lineFeeds + 2);
    const bool rewrite = HasCarriageReturnInsideALine(text, length);
    std::size_t next = 0;
    while (next < length) {
        lines.m_starts.push_back(static_cast<std::uint32_t>(next));
        const char* const lineFeed = std::char_traits<char>::find(text + next, length - next, '\n');
        const std::size_t lineEnd = lineFeed == nullptr ? length : static_cast<std::size_t>(lineFeed - text);
        // The CRs of a line go to its end, where reading a line cuts them off with those of the line
        // break; the text keeps its length and every line its start.
        if (rewrite)
            std::fill(std::remove(text + next, text + lineEnd, '\r'), text + lineEnd, '\r');
        next = lineEnd + 1;
    }
    if (!lines.m_starts.empty())
        lines.m_starts.push_back(static_cast<std::uint32_t>(next));
    return lines;
}

void LookupLines::push_back(std::string_view line) {
    if (line.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument("a list line holds no line break");
    const std::size_t begin = m_starts.empty() ? 0 : m_starts.back();
    if (begin + line.size() >= kLongestListBytes)
        throw std::length_error("a list of more than 4 GiB");
    if (m_starts.empty()) {
        m_text.clear();
        m_starts.push_back(0);
    } else {
        // Whatever followed the last line (a Ctrl-Z and the bytes after it) goes; its break comes back.
        m_text.resize(begin - 1);
        m_text += '\n';
    }
    if (!m_order.empty())
        m_order.push_back(static_cast<std::uint32_t>(size()));
    m_text.append(line);
    // Like a last line without LF: the final start lies one past the text.
    m_starts.push_back(static_cast<std::uint32_t>(m_text.size() + 1));
}

std::vector<std::string> LookupLines::Strings() const {
    std::vector<std::string> strings;
    strings.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        strings.emplace_back((*this)[i]);
    return strings;
}

bool operator==(const LookupLines& list, const std::vector<std::string>& lines) {
    if (list.size() != lines.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (list[i] != lines[i])
            return false;
    }
    return true;
}

// Sorts small slots rather than the texts, and most comparisons of a long list end at the prefixes
// without touching the texts; equal texts keep their file order through the position.
void LookupLines::SortIgnoringCase() {
    std::vector<SortSlot> slots;
    slots.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        slots.push_back({FoldedPrefix((*this)[i]), static_cast<std::uint32_t>(i)});
    std::sort(slots.begin(), slots.end(), [this](const SortSlot& left, const SortSlot& right) {
        if (left.prefix.high != right.prefix.high)
            return left.prefix.high < right.prefix.high;
        if (left.prefix.low != right.prefix.low)
            return left.prefix.low < right.prefix.low;
        const std::string_view leftText = (*this)[left.position];
        const std::string_view rightText = (*this)[right.position];
        const std::size_t agreed = std::min({FoldedPrefix::kBytes, leftText.size(), rightText.size()});
        const int comparison = CompareIgnoringCase(leftText, rightText, agreed);
        return comparison != 0 ? comparison < 0 : left.position < right.position;
    });
    // The positions are of the current order, which may be a sorted one already.
    std::vector<std::uint32_t> order;
    order.reserve(slots.size());
    for (const SortSlot& slot : slots)
        order.push_back(m_order.empty() ? slot.position : m_order[slot.position]);
    m_order = std::move(order);
}

void SeedLookupList(const std::string& file, const std::string& defaultEntry) {
    // Whatever exists under the name is left alone, even when it cannot be read: loading reports it.
    CreateTextFileIfAbsent(file, {defaultEntry});
}

UnsortedLookupList ReadLookupList(const std::string& file) {
    UnsortedLookupList list;
    list.Lines = ReadLookupLines(file);
    if (list.Lines.empty())
        return list;
    // The first of the smallest, so of entries equal but for letter case the one earliest in the file.
    // Nothing comes before an empty line; most lines of a long list lose already at their first letter.
    std::string_view first = list.Lines[0];
    for (std::size_t i = 1; i < list.Lines.size() && !first.empty(); ++i) {
        const std::string_view line = list.Lines[i];
        if (!line.empty() && FoldedByte(line[0]) > FoldedByte(first[0]))
            continue;
        if (CompareIgnoringCase(line, first, 0) < 0)
            first = line;
    }
    list.Text = first;
    return list;
}

LookupLines SortLookupEntries(LookupLines lines) {
    lines.SortIgnoringCase();
    return lines;
}

LookupListContent LoadLookupList(const std::string& file) {
    LookupListContent content;
    content.Entries = SortLookupEntries(ReadLookupLines(file)).Strings();
    content.Text = LineOrEmpty(content.Entries, 0);
    return content;
}

void LearnLookupEntry(const std::string& file, const std::string& text) {
    // An entry written by the Windows program in its code page and the same name typed here show the
    // same characters: the list holds that entry already.
    const std::vector<std::string> lines = ReadTextLines(file);
    const bool known = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return ShowSameText(line, text); });
    if (!known)
        AppendTextLine(file, text);
}

} // namespace pimalorvesta
