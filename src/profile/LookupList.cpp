#include "profile/LookupList.h"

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
// Negative when left comes first, zero when the two differ at most in letter case.
int CompareIgnoringCase(const std::string& left, const std::string& right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char a = FoldCase(left[i]);
        const unsigned char b = FoldCase(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() < right.size() ? -1 : (left.size() > right.size() ? 1 : 0);
}

// The first eight folded bytes of a text as one number that orders as those bytes do. A shorter text
// is padded with zero bytes: it is a prefix of any longer text with the same key, and so comes first
// or ties, never later, and a tie is settled by the whole texts.
std::uint64_t FoldedPrefixKey(const std::string& text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < sizeof key; ++i)
        key = (key << 8) | (i < text.size() ? FoldCase(text[i]) : 0u);
    return key;
}

struct SortSlot {
    std::uint64_t key;
    std::uint32_t position;
};

// Sorts small slots rather than the texts themselves, and most comparisons of a long list end at the
// keys without touching the texts; equal texts keep their file order through the position tie-break.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> lines) {
    std::vector<SortSlot> slots(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        slots[i] = {FoldedPrefixKey(lines[i]), static_cast<std::uint32_t>(i)};
    std::sort(slots.begin(), slots.end(), [&lines](const SortSlot& left, const SortSlot& right) {
        if (left.key != right.key)
            return left.key < right.key;
        const int comparison = CompareIgnoringCase(lines[left.position], lines[right.position]);
        return comparison != 0 ? comparison < 0 : left.position < right.position;
    });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const SortSlot& slot : slots)
        sorted.push_back(std::move(lines[slot.position]));
    return sorted;
}

} // namespace

void SeedLookupList(const std::string& file, const std::string& defaultEntry) {
    // Whatever exists under the name is left alone, even when it cannot be read: loading reports it.
    CreateTextFileIfAbsent(file, {defaultEntry});
}

LookupListContent LoadLookupList(const std::string& file) {
    LookupListContent content;
    content.Entries = SortedIgnoringCase(ReadTextLines(file));
    content.Text = LineOrEmpty(content.Entries, 0);
    return content;
}

void LearnLookupEntry(const std::string& file, const std::string& text) {
    const std::vector<std::string> lines = ReadTextLines(file);
    if (std::find(lines.begin(), lines.end(), text) == lines.end())
        AppendTextLine(file, text);
}

} // namespace pimalorvesta
