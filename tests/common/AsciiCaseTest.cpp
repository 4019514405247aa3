/*
 * Checks that the case functions change and compare the 26 ASCII letters and leave other bytes
 * alone, first byte by byte, then over whole texts, then in comparisons. Tables of cases carry the
 * expected results.
 */
#include "common/AsciiCase.h"

#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta {
namespace {

TEST(AsciiCaseTest, ChangesOnlyTheAsciiLetters) {
    // The counter is an int because a char could not reach 256. Where char is signed, bytes from
    // 128 up turn negative and fall outside both letter ranges, so they must come back unchanged.
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        // The two cases lie 32 apart: 'A' is 65 and 'a' is 97. The sum is an int, hence the cast
        // back.
        EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(c + 32) : c) << i;
        EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(c - 32) : c) << i;
    }
}

TEST(AsciiCaseTest, FoldsWholeTextsByteByByte) {
    struct Case {
        std::string text;
        std::string lowered;
        std::string uppered;
    };
    // The text with an inner zero is built with its length of 3; from the literal alone the string
    // would end after the A.
    const Case cases[] = {
        {"", "", ""},
        {"REP00001.TXT", "rep00001.txt", "REP00001.TXT"},
        {"Pilot.Dat", "pilot.dat", "PILOT.DAT"},
        {"FL 350", "fl 350", "FL 350"},
        {"@[`{", "@[`{", "@[`{"}, // the neighbours of the letters
        {"\xC3\x84rger \xC3\xA4", "\xC3\x84rger \xC3\xA4", "\xC3\x84RGER \xC3\xA4"}, // UTF-8 "Ä", "ä"
        {"\xC4\xE4", "\xC4\xE4", "\xC4\xE4"}, // Windows-1252 "Ä", "ä"
        {std::string("A\0b", 3), std::string("a\0b", 3), std::string("A\0B", 3)},
        {"line\r\n", "line\r\n", "LINE\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiLowered(c.text), c.lowered) << "[" << c.text << "]";
        EXPECT_EQ(AsciiUppered(c.text), c.uppered) << "[" << c.text << "]";
    }
}

TEST(AsciiCaseTest, ComparesIgnoringAsciiCaseOnly) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"version", "VERSION", true},
        {"Virtual Airline Fligh Report", "virtual airline fligh report", true},
        {"qva#", "QVA#", true},
        {"version", "version ", false},
        {"versio", "version", false},
        {"@", "`", false}, // 0x40 and 0x60 differ by the case bit but are no letters
        {"[", "{", false},
        {"\xC3\xA4", "\xC3\x84", false}, // "ä" and "Ä" in UTF-8
        {"\xE4", "\xC4", false},         // and in Windows-1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << "[" << c.a << "] [" << c.b << "]";
        // Asked in both orders, so that a shorter text is tried on either side, as with "versio"
        // and "version".
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal) << "[" << c.b << "] [" << c.a << "]";
    }
}

} // namespace
} // namespace pimalorvesta
