#include "common/TextEncoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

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

// A box's wrapped lines of a file's text go back out as the bytes they came from while the text is
// unchanged; a changed text or a piece that is not the original's is told apart.
TEST(TextEncodingTest, ShownPiecesOfAFileTextAreItsOwnBytesAgain) {
    const FileText mixed{"Z\xFCrich \xE9t\xE9\r\n\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\r\n\r\nlast"};
    EXPECT_EQ(ShownText(mixed).Utf8,
              "Z\xC3\xBCrich \xC3\xA9t\xC3\xA9\r\n\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\r\n\r\nlast");
    EXPECT_EQ(AsFileText(Utf8Text{"\xD0\x9F"}).Bytes, "\xD0\x9F");
    const struct {
        const char* name;
        FileText original;
        std::vector<std::string> shown;
        std::optional<std::vector<std::string>> expected;
    } cases[] = {
        {"lines as they were",
         mixed,
         {"Z\xC3\xBCrich \xC3\xA9t\xC3\xA9", "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82", "", "last"},
         std::vector<std::string>{"Z\xFCrich \xE9t\xE9", "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82", "",
                                  "last"}},
        {"a line wrapped in two",
         FileText{"Z\xFCrich \xE9t\xE9"},
         {"Z\xC3\xBCrich ", "\xC3\xA9t\xC3\xA9"},
         std::vector<std::string>{"Z\xFCrich ", "\xE9t\xE9"}},
        {"the euro sign and the bytes Windows leaves undefined",
         FileText{"\x80\x81\x9D\x9F"},
         {"\xE2\x82\xAC\xC2\x81\xC2\x9D\xC5\xB8"},
         std::vector<std::string>{"\x80\x81\x9D\x9F"}},
        {"a final line break", FileText{"a\n"}, {"a"}, std::vector<std::string>{"a"}},
        {"nothing", FileText{""}, {}, std::vector<std::string>{}},
        {"a character changed", FileText{"Z\xFCrich"}, {"Zurich"}, std::nullopt},
        {"a line left out", mixed, {"Z\xC3\xBCrich \xC3\xA9t\xC3\xA9"}, std::nullopt},
        {"a line added", FileText{"a"}, {"a", "b"}, std::nullopt},
        {"a character Windows-1252 lacks in its line", FileText{"\xFC"}, {"\xD0\x9F"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OriginalPieces(c.original, c.shown), c.expected);
    }
}

// What the pilot types on Windows is written as the Windows program always wrote it, line by line:
// Windows-1252 while it has the characters, UTF-8 for a line it would have lost characters of.
TEST(TextEncodingTest, TypedTextIsWrittenForWindowsInWindows1252WhereItHasEveryCharacterOfTheLine) {
    const struct {
        const char* name;
        std::string typed; // UTF-8
        std::string written;
    } cases[] = {
        {"nothing", "", ""},
        {"ASCII", "EDDF-LSZH via TRA", "EDDF-LSZH via TRA"},
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich", "Z\xFCrich"},
        {"the euro sign and the other letters of 80-9F", "12 \xE2\x82\xAC \xC5\x93\xC5\xB8\xE2\x80\x9E",
         "12 \x80 \x9C\x9F\x84"},
        {"the last Latin-1 letter", "\xC3\xBF", "\xFF"},
        {"a Cyrillic line stays UTF-8", "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82",
         "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82"},
        {"one character it lacks keeps the whole line UTF-8", "Z\xC3\xBCrich \xD0\x9F",
         "Z\xC3\xBCrich \xD0\x9F"},
        {"a character beyond the Basic Multilingual Plane", "ok \xF0\x9F\x98\x80", "ok \xF0\x9F\x98\x80"},
        {"mixed lines, each by its own characters", "Z\xC3\xBCrich\n\xD0\x9F\n\xC3\xA9t\xC3\xA9",
         "Z\xFCrich\n\xD0\x9F\n\xE9t\xE9"},
        {"CR LF kept", "Z\xC3\xBCrich\r\n\xD0\x9F\r\n", "Z\xFCrich\r\n\xD0\x9F\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileText written = AsWindowsFileText(Utf8Text{c.typed});
        EXPECT_EQ(written.Bytes, c.written);
        EXPECT_EQ(ShownText(written).Utf8, c.typed) << "read back, it shows as typed";
    }
}

} // namespace
} // namespace pimalorvesta
