#include "profile/LookupList.h"

#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <algorithm>

namespace pimalorvesta {

namespace {

unsigned char FoldCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Folding to lower case puts punctuation such as "_" before the letters, as a list box shows them.
bool PrecedesIgnoringCase(const std::string& left, const std::string& right) {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return FoldCase(a) < FoldCase(b); });
}

} // namespace

void SeedLookupList(const std::string& file, const std::string& defaultEntry) {
    // Whatever exists under the name is left alone, even when it cannot be read: loading reports it.
    CreateTextFileIfAbsent(file, {defaultEntry});
}

LookupListContent LoadLookupList(const std::string& file) {
    LookupListContent content;
    content.Entries = ReadTextLines(file);
    std::stable_sort(content.Entries.begin(), content.Entries.end(), PrecedesIgnoringCase);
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
