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

// Sorts positions rather than the texts themselves, so a long list moves four bytes per step instead
// of a whole string; equal texts keep their file order through the position tie-break.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> lines) {
    std::vector<std::uint32_t> order(lines.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&lines](std::uint32_t left, std::uint32_t right) {
        const int comparison = CompareIgnoringCase(lines[left], lines[right]);
        return comparison != 0 ? comparison < 0 : left < right;
    });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const std::uint32_t position : order)
        sorted.push_back(std::move(lines[position]));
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
