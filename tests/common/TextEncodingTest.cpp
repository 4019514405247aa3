#include "common/TextEncoding.h"

#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta {
namespace {

TEST(TextEncodingTest, EachLineIsUtf8WhenValidAndWindows1252Otherwise) {
    struct Case {
        const char* what;
        std::string line;
        LineEncoding encoding;
        std::string shown; // UTF-8
    };
    const Case cases[] = {
        {"empty", "", LineEncoding::Utf8, ""},
        {"ASCII", "Cessna 172", LineEncoding::Utf8, "Cessna 172"},
        {"control bytes and NUL", std::string("a\0b\x1f", 4), LineEncoding::Utf8, std::string("a\0b\x1f", 4)},
        {"UTF-8 two-byte", "D\xc3\xbcsseldorf Air", LineEncoding::Utf8, "D\xc3\xbcsseldorf Air"},
        {"UTF-8 three- and four-byte", "\xe2\x82\xac 5 \xf0\x9f\x9b\xab", LineEncoding::Utf8,
         "\xe2\x82\xac 5 \xf0\x9f\x9b\xab"},
        {"Windows-1252 umlauts", "J\xfcrgen M\xfcller", LineEncoding::Windows1252,
         "J\xc3\xbcrgen M\xc3\xbcller"},
        {"Windows-1252 euro, quotes, dash", "\x80 \x84x\x93 \x96", LineEncoding::Windows1252,
         "\xe2\x82\xac \xe2\x80\x9ex\xe2\x80\x9c \xe2\x80\x93"},
        {"undefined Windows-1252 bytes keep their number", "\x81\x8d\x8f\x90\x9d", LineEncoding::Windows1252,
         "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
        {"last byte", "\xff", LineEncoding::Windows1252, "\xc3\xbf"},
        {"cut-off sequence", "caf\xc3", LineEncoding::Windows1252, "caf\xc3\x83"},
        {"stray continuation byte", "\xa9 2024", LineEncoding::Windows1252, "\xc2\xa9 2024"},
        {"overlong slash", "\xc0\xaf", LineEncoding::Windows1252, "\xc3\x80\xc2\xaf"},
        {"surrogate", "\xed\xa0\x80", LineEncoding::Windows1252, "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", LineEncoding::Windows1252,
         "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
        {"mixed in one line: taken as Windows-1252 as a whole", "M\xfcnchen \xc3\xa9",
         LineEncoding::Windows1252, "M\xc3\xbcnchen \xc3\x83\xc2\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DetectLineEncoding(c.line), c.encoding);
        EXPECT_EQ(IsValidUtf8(c.line), c.encoding == LineEncoding::Utf8);
        EXPECT_EQ(DecodeToUtf8(c.line), c.shown);
        EXPECT_TRUE(IsValidUtf8(DecodeToUtf8(c.line)));
    }
}

TEST(TextEncodingTest, LinesOfATextAreDecodedEachByItsOwnEncoding) {
    // A report: a name from a Windows pilot.dat, a route typed here, an ASCII rule.
    const std::string text = "Name    : J\xfcrgen\r\nRoute1  : \xc3\x9c"
                             "ber ZRH\r\n-----\r\n\xe9";
    EXPECT_EQ(DecodeToUtf8(text), "Name    : J\xc3\xbcrgen\r\nRoute1  : \xc3\x9c"
                                  "ber ZRH\r\n-----\r\n\xc3\xa9");
    EXPECT_EQ(DecodeToUtf8("\n\xfc\n"), "\n\xc3\xbc\n");
}

TEST(TextEncodingTest, EveryWindows1252ByteDecodesToOneDistinctCharacter) {
    std::string all;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string decoded = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_TRUE(IsValidUtf8(decoded)) << byte;
        EXPECT_NE(decoded, "\xef\xbf\xbd") << "replacement character for " << byte;
        EXPECT_EQ(all.find(decoded), std::string::npos) << "two bytes decode alike: " << byte;
        all += decoded;
    }
}

TEST(TextEncodingTest, SameTextComparesTheShownCharactersCaseSensitively) {
    EXPECT_TRUE(ShowSameText("D\xfcsseldorf Air", "D\xfcsseldorf Air"));
    EXPECT_TRUE(ShowSameText("D\xfcsseldorf Air", "D\xc3\xbcsseldorf Air"));
    EXPECT_TRUE(ShowSameText("", ""));
    EXPECT_FALSE(ShowSameText("D\xfcsseldorf Air", "d\xc3\xbcsseldorf Air"));
    EXPECT_FALSE(ShowSameText("D\xfcsseldorf Air", "Dusseldorf Air"));
    EXPECT_FALSE(ShowSameText("Cessna", "Cessna "));
}

} // namespace
} // namespace pimalorvesta
