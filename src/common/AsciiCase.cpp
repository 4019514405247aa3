/*
 * Builds changed copies of whole texts, or compares two, byte by byte with the header's
 * single-character helpers, so length never changes.
 */
#include "common/AsciiCase.h"

#include <algorithm>

namespace pimalorvesta {

std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

std::string AsciiUppered(std::string_view text) {
    std::string uppered(text);
    for (char& c : uppered)
        c = AsciiUpper(c);
    return uppered;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b for as long as a lasts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace pimalorvesta
