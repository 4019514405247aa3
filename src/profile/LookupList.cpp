#include "profile/LookupList.h"

#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <algorithm>
#include <cstdint>

namespace pimalorvesta {

namespace {

unsigned char FoldCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Folding to lower case puts punctuation such as "_" before the letters, as a list box shows them.
// Compares from byte from on, where the texts are known to agree before it. Negative when left comes
// first, zero when the two differ at most in letter case.
int CompareIgnoringCase(const std::string& left, const std::string& right, std::size_t from) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = from; i < common; ++i) {
        const unsigned char a = FoldCase(left[i]);
        const unsigned char b = FoldCase(right[i]);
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

    explicit FoldedPrefix(const std::string& text) : high(Pack(text, 0)), low(Pack(text, 8)) {}

    static std::uint64_t Pack(const std::string& text, std::size_t from) {
        std::uint64_t packed = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            packed = (packed << 8) | (i < text.size() ? FoldCase(text[i]) : 0u);
        return packed;
    }

    std::uint64_t high;
    std::uint64_t low;
};

struct SortSlot {
    FoldedPrefix prefix;
    std::uint32_t position;
};

// Sorts small slots rather than the texts themselves, and most comparisons of a long list end at the
// prefixes without touching the texts; equal texts keep their file order through the position.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> lines) {
    std::vector<SortSlot> slots;
    slots.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        slots.push_back({FoldedPrefix(lines[i]), static_cast<std::uint32_t>(i)});
    std::sort(slots.begin(), slots.end(), [&lines](const SortSlot& left, const SortSlot& right) {
        if (left.prefix.high != right.prefix.high)
            return left.prefix.high < right.prefix.high;
        if (left.prefix.low != right.prefix.low)
            return left.prefix.low < right.prefix.low;
        const std::string& leftText = lines[left.position];
        const std::string& rightText = lines[right.position];
        const std::size_t agreed = std::min({FoldedPrefix::kBytes, leftText.size(), rightText.size()});
        const int comparison = CompareIgnoringCase(leftText, rightText, agreed);
        return comparison != 0 ? comparison < 0 : left.position < right.position;
    });
    // Moves each text to its place along the cycles of the order, so no second list of a long file's
    // size is made; a slot whose position equals its index is done.
    for (std::size_t first = 0; first < slots.size(); ++first) {
        if (slots[first].position == first)
            continue;
        std::string held = std::move(lines[first]);
        std::size_t place = first;
        while (slots[place].position != first) {
            const std::size_t source = slots[place].position;
            lines[place] = std::move(lines[source]);
            slots[place].position = static_cast<std::uint32_t>(place);
            place = source;
        }
        lines[place] = std::move(held);
        slots[place].position = static_cast<std::uint32_t>(place);
    }
    return lines;
}

} // namespace

void SeedLookupList(const std::string& file, const std::string& defaultEntry) {
    // Whatever exists under the name is left alone, even when it cannot be read: loading reports it.
    CreateTextFileIfAbsent(file, {defaultEntry});
}

UnsortedLookupList ReadLookupList(const std::string& file) {
    UnsortedLookupList list;
    list.Lines = ReadTextLines(file);
    // The first of the smallest, so of entries equal but for letter case the one earliest in the file.
    const auto first = std::min_element(list.Lines.begin(), list.Lines.end(),
                                        [](const std::string& left, const std::string& right) {
                                            return CompareIgnoringCase(left, right, 0) < 0;
                                        });
    if (first != list.Lines.end())
        list.Text = *first;
    return list;
}

std::vector<std::string> SortLookupEntries(std::vector<std::string> lines) {
    return SortedIgnoringCase(std::move(lines));
}

LookupListContent LoadLookupList(const std::string& file) {
    LookupListContent content;
    content.Entries = SortLookupEntries(ReadTextLines(file));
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
