#include "profile/LookupList.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pimalorvesta {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LookupListTest : public testing::TempWorkingDirTest {};

TEST_F(LookupListTest, FirstStartCreatesBothListsWithTheirDefaults) {
    SeedLookupList(kAircraftListFileName, kDefaultAircraft);
    SeedLookupList(kAirlineListFileName, kDefaultAirline);

    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    const LookupListContent planes = LoadLookupList(kAircraftListFileName);
    EXPECT_EQ(planes.Entries, Lines{"Cessna"});
    EXPECT_EQ(planes.Text, "Cessna");
    const LookupListContent airlines = LoadLookupList(kAirlineListFileName);
    EXPECT_EQ(airlines.Entries, Lines{"KorMira Island Airways"});
    EXPECT_EQ(airlines.Text, "KorMira Island Airways");
}

TEST_F(LookupListTest, SeedingNeverTouchesWhatExistsUnderTheName) {
    WriteBytes("kept.dat", "Piper\r\nBeech");
    WriteBytes("empty.dat", "");
    WriteBytes("locked.dat", "Piper\r\n");
    fs::permissions("locked.dat", fs::perms::none);
    fs::create_directory("folder.dat");
#ifdef _WIN32
    // Windows data folders hold no symbolic links (making one needs a privilege); a hidden file is
    // Windows' own way for a name to be taken unseen.
    WriteBytes("dangling.dat", "Piper\r\n");
    ASSERT_TRUE(SetFileAttributesA("dangling.dat", FILE_ATTRIBUTE_HIDDEN));
#else
    fs::create_symlink("elsewhere.dat", "dangling.dat"); // cannot be opened for reading
#endif

    for (const char* file : {"kept.dat", "empty.dat", "locked.dat", "folder.dat", "dangling.dat"})
        EXPECT_NO_THROW(SeedLookupList(file, "Cessna")) << file;

    EXPECT_EQ(ReadBytes("kept.dat"), "Piper\r\nBeech");
    EXPECT_EQ(ReadBytes("empty.dat"), "");
    fs::permissions("locked.dat", fs::perms::owner_read);
    EXPECT_EQ(ReadBytes("locked.dat"), "Piper\r\n");
    EXPECT_TRUE(fs::is_empty("folder.dat"));
    EXPECT_THROW(LoadLookupList("folder.dat"), FileError);
#ifdef _WIN32
    EXPECT_EQ(ReadBytes("dangling.dat"), "Piper\r\n");
#else
    EXPECT_TRUE(fs::is_symlink("dangling.dat"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("elsewhere.dat"))) << "written through the link";

    // What cannot be read shows up once the list is loaded.
    EXPECT_THROW(LoadLookupList("dangling.dat"), FileError);
#endif
}

TEST_F(LookupListTest, EntriesAreSortedIgnoringCaseAndTheFirstIsPreselected) {
    const struct {
        std::string bytes;
        Lines lines; // in file order
        Lines entries;
    } cases[] = {
        {"Piper\r\nBeech\r\nCessna\r\n", {"Piper", "Beech", "Cessna"}, {"Beech", "Cessna", "Piper"}},
        {"Cessna\r\nbeech\r\n", {"Cessna", "beech"}, {"beech", "Cessna"}},
        {"cessna\r\nBeech\r\nCESSNA\r\nCessna\r\n",
         {"cessna", "Beech", "CESSNA", "Cessna"},
         {"Beech", "cessna", "CESSNA", "Cessna"}},
        {"Piper\r\nBEECH\r\nbeech\r\nBeech\r\n",
         {"Piper", "BEECH", "beech", "Beech"},
         {"BEECH", "beech", "Beech", "Piper"}},
        {"Piper Seneca\r\nPiper\r\n", {"Piper Seneca", "Piper"}, {"Piper", "Piper Seneca"}},
        {"Cessna\r\n\r\nBeech\r\n", {"Cessna", "", "Beech"}, {"", "Beech", "Cessna"}},
        {"beech\r\n_Ultralight\r\nAirbus\r\n",
         {"beech", "_Ultralight", "Airbus"},
         {"_Ultralight", "Airbus", "beech"}},
        {"Z\xfcrich Air\r\nZz Air\r\nzA\r\n",
         {"Z\xfcrich Air", "Zz Air", "zA"},
         {"zA", "Zz Air", "Z\xfcrich Air"}},
        {"Beech\r\nAirbus", {"Beech", "Airbus"}, {"Airbus", "Beech"}},
        // Alike in the first eight letters, or more, and apart only after them.
        {"boeing 737-800\r\nBoeing 737-700\r\nBOEING 737\r\nBoeing 737-800\r\nBoeing 7\r\n",
         {"boeing 737-800", "Boeing 737-700", "BOEING 737", "Boeing 737-800", "Boeing 7"},
         {"Boeing 7", "BOEING 737", "Boeing 737-700", "boeing 737-800", "Boeing 737-800"}},
        {std::string("ab\0\r\nab\r\nab\0\0x\r\nAB\0\r\n", 21),
         {std::string("ab\0", 3), "ab", std::string("ab\0\0x", 5), std::string("AB\0", 3)},
         {"ab", std::string("ab\0", 3), std::string("AB\0", 3), std::string("ab\0\0x", 5)}},
        {"Beech\r\nAirbus\r\n\x1a"
         "Aardvark\r\n",
         {"Beech", "Airbus"},
         {"Airbus", "Beech"}},
    };
    for (const auto& c : cases) {
        WriteBytes("planes.dat", c.bytes);
        const LookupListContent content = LoadLookupList("planes.dat");
        EXPECT_EQ(content.Entries, c.entries) << "[" << c.bytes << "]";
        EXPECT_EQ(content.Text, c.entries.front()) << "[" << c.bytes << "]";
        // Read without sorting: the lines in file order, the same entry preselected.
        const UnsortedLookupList unsorted = ReadLookupList("planes.dat");
        EXPECT_EQ(unsorted.Lines.Strings(), c.lines) << "[" << c.bytes << "]";
        EXPECT_EQ(unsorted.Text, c.entries.front()) << "[" << c.bytes << "]";
        EXPECT_EQ(SortLookupEntries(unsorted.Lines).Strings(), c.entries) << "[" << c.bytes << "]";
    }
}

// A list keeps the file's bytes in one buffer and cuts the lines out of it by position; every rule of
// reading a text file has to come out as SplitTextLines gives it.
TEST(LookupLinesTest, CutsTheLinesAsTheTextFileRulesSplitThem) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"Cessna", {"Cessna"}},
        {"Cessna\r\nPiper\r\n", {"Cessna", "Piper"}},
        {"Cessna\nPiper\n", {"Cessna", "Piper"}},
        {"Cessna\r\nPiper", {"Cessna", "Piper"}},
        // CRs go wherever they are: at a line's end, inside it, alone, several in a row.
        {"Cessna\r\r\nPiper\r\n", {"Cessna", "Piper"}},
        {"Ces\rsna\r\nPi\r\rper\r\n", {"Cessna", "Piper"}},
        {"\rCessna\r\n", {"Cessna"}},
        {"Cessna\rPiper", {"CessnaPiper"}},
        {"\r", {""}},
        {"\r\r\r", {""}},
        {"\r\n\r\n", {"", ""}},
        // Empty lines are entries; a text ending in LF has no empty last line.
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"Cessna\r\n\r\nPiper\r\n\r\n", {"Cessna", "", "Piper", ""}},
        // Ctrl-Z ends the text wherever it stands.
        {"\x1a", {}},
        {"\x1a"
         "Cessna\r\n",
         {}},
        {"Cessna\r\n\x1a"
         "Piper\r\n",
         {"Cessna"}},
        {"Cessna\x1a\r\nPiper", {"Cessna"}},
        {"Cess\r\x1a"
         "na",
         {"Cess"}},
        // Bytes of every kind stay as they are: Windows-1252 and UTF-8 letters, NULs, the high bytes.
        {"Z\xfcrich Air\r\nD\xc3\xbcsseldorf\r\n", {"Z\xfcrich Air", "D\xc3\xbcsseldorf"}},
        {std::string("a\0b\r\n\0\r\n", 7), {std::string("a\0b", 3), std::string("\0", 1)}},
        {"\x80\x81\x8d\x8f\x90\x9d\xff\r\n\xe9\r", {"\x80\x81\x8d\x8f\x90\x9d\xff", "\xe9"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SplitTextLines(c.bytes), c.lines)
            << "the table disagrees with the text file rules: [" << c.bytes << "]";
        const LookupLines lines = LookupLines::FromFileBytes(c.bytes);
        EXPECT_EQ(lines.Strings(), c.lines) << "[" << c.bytes << "]";
        ASSERT_EQ(lines.size(), c.lines.size()) << "[" << c.bytes << "]";
        EXPECT_EQ(lines.empty(), c.lines.empty()) << "[" << c.bytes << "]";
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << "line " << i << " of [" << c.bytes << "]";
        EXPECT_TRUE(lines == c.lines && c.lines == lines) << "[" << c.bytes << "]";
        Lines longer = c.lines;
        longer.push_back("");
        EXPECT_TRUE(lines != longer && longer != lines) << "[" << c.bytes << "]";
        if (!c.lines.empty()) {
            Lines changed = c.lines;
            changed.back() += "x";
            EXPECT_FALSE(lines == changed) << "[" << c.bytes << "]";
        }
    }
}

// Texts made of the bytes the rules treat specially, against the text file's own splitting.
TEST(LookupLinesTest, AgreesWithTheTextFileSplittingOnRandomTexts) {
    const char alphabet[] = {'a', 'B', '\r', '\n', '\x1a', '\xe9', ' ', '\0'};
    std::mt19937 generator(19);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
    // Ctrl-Z, which ends the text, is rare, so most texts run on past several lines.
    std::bernoulli_distribution endOfText(0.05);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int n = length(generator); n > 0; --n) {
            const char c = alphabet[pick(generator)];
            bytes += c == '\x1a' && !endOfText(generator) ? '\n' : c;
        }
        ASSERT_EQ(LookupLines::FromFileBytes(bytes).Strings(), SplitTextLines(bytes)) << "[" << bytes << "]";
    }
}

TEST(LookupLinesTest, SortingMovesTheLinesNotTheirTexts) {
    LookupLines lines = LookupLines::FromFileBytes("Piper\r\nbeech\r\n\r\nBeech\r\nAir\rbus");
    lines.SortIgnoringCase();
    EXPECT_EQ(lines.Strings(), (Lines{"", "Airbus", "beech", "Beech", "Piper"}));
    // Sorting again changes nothing, and a sorted copy leaves the original as it was.
    const LookupLines copy = lines;
    lines.SortIgnoringCase();
    EXPECT_EQ(lines.Strings(), copy.Strings());
    const LookupLines unsorted = LookupLines::FromFileBytes("b\r\nA\r\n");
    EXPECT_EQ(SortLookupEntries(unsorted).Strings(), (Lines{"A", "b"}));
    EXPECT_EQ(unsorted.Strings(), (Lines{"b", "A"}));
}

TEST(LookupLinesTest, LinesAddedAtTheEndFollowWhatTheFileHeld) {
    const struct {
        std::string bytes;
        Lines before;
    } cases[] = {
        {"", {}},
        {"Cessna\r\n", {"Cessna"}},
        {"Cessna", {"Cessna"}},
        {"Cessna\r", {"Cessna"}},
        {"Cessna\r\n\x1a"
         "Piper\r\n",
         {"Cessna"}},
        {"Cessna\x1a", {"Cessna"}},
        {"\x1a"
         "Piper",
         {}},
        {"Ces\rsna\r\n\r\n", {"Cessna", ""}},
    };
    for (const auto& c : cases) {
        LookupLines lines = LookupLines::FromFileBytes(c.bytes);
        lines.push_back("Beech");
        lines.push_back("");
        lines.push_back("airbus");
        Lines expected = c.before;
        expected.insert(expected.end(), {"Beech", "", "airbus"});
        EXPECT_EQ(lines.Strings(), expected) << "[" << c.bytes << "]";
        ASSERT_EQ(lines.size(), expected.size());
        EXPECT_EQ(lines[lines.size() - 1], "airbus");
    }
    // Added to a sorted list, a line comes last until the list is sorted again.
    LookupLines sorted = LookupLines::FromFileBytes("Piper\r\nBeech\r\n");
    sorted.SortIgnoringCase();
    sorted.push_back("Airbus");
    EXPECT_EQ(sorted.Strings(), (Lines{"Beech", "Piper", "Airbus"}));
    sorted.SortIgnoringCase();
    EXPECT_EQ(sorted.Strings(), (Lines{"Airbus", "Beech", "Piper"}));
    for (const char* broken : {"Pi\rper", "Piper\n", "\r"})
        EXPECT_THROW(sorted.push_back(broken), std::invalid_argument) << broken;
    EXPECT_EQ(sorted.size(), 3u);
}

TEST_F(LookupListTest, EntriesEqualIgnoringCaseKeepTheirFileOrder) {
    // All 32 spellings of "beech", enough of them that an unstable sort would shuffle them.
    Lines spellings;
    for (unsigned mask = 32; mask-- > 0;) {
        std::string word = "beech";
        for (unsigned i = 0; i < word.size(); ++i) {
            if ((mask >> i) & 1u)
                word[i] = static_cast<char>(word[i] - 'a' + 'A');
        }
        spellings.push_back(word);
    }
    Lines file = spellings;
    file.insert(file.begin() + 16, "Airbus");
    file.insert(file.begin() + 8, "Piper");
    WriteBytes("planes.dat", JoinTextLines(file));

    Lines expected{"Airbus"};
    expected.insert(expected.end(), spellings.begin(), spellings.end());
    expected.push_back("Piper");
    const LookupListContent content = LoadLookupList("planes.dat");
    EXPECT_EQ(content.Entries, expected);
    EXPECT_EQ(content.Text, "Airbus");
}

TEST_F(LookupListTest, ALongListIsInTheOrderOfAStableSortIgnoringCase) {
    // Few letters and long shared beginnings, so texts tie in their first bytes, in letter case only,
    // or as a whole, in every combination.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> letter(0, 5);
    const char alphabet[] = {'a', 'B', 'b', 'A', ' ', '\xe9'};
    Lines file;
    for (int i = 0; i < 5000; ++i) {
        std::string text = i % 3 == 0 ? "Boeing 7" : "";
        for (int n = length(generator); n > 0; --n)
            text += alphabet[letter(generator)];
        file.push_back(text);
    }
    WriteBytes("planes.dat", JoinTextLines(file));

    Lines expected = file;
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& left, const std::string& right) {
        return std::lexicographical_compare(
            left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
                const auto fold = [](char c) {
                    const auto byte = static_cast<unsigned char>(c);
                    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
                };
                return fold(a) < fold(b);
            });
    });
    EXPECT_EQ(LoadLookupList("planes.dat").Entries, expected);
}

TEST_F(LookupListTest, AListWithoutLinesGivesNoEntriesAndNoText) {
    for (const std::string bytes : {"", "\x1a"}) {
        WriteBytes("airline.dat", bytes);
        const LookupListContent content = LoadLookupList("airline.dat");
        EXPECT_TRUE(content.Entries.empty());
        EXPECT_EQ(content.Text, "");
        const UnsortedLookupList unsorted = ReadLookupList("airline.dat");
        EXPECT_TRUE(unsorted.Lines.empty());
        EXPECT_EQ(unsorted.Lines.size(), 0u);
        EXPECT_EQ(unsorted.Text, "");
    }
    EXPECT_THROW(LoadLookupList("absent.dat"), FileError);
    EXPECT_THROW(ReadLookupList("absent.dat"), FileError);
}

TEST_F(LookupListTest, LearningAppendsOnlyWhatNoLineShowsAlready) {
    const struct {
        std::string before;
        std::string text;
        std::string after;
    } cases[] = {
        {"Cessna\r\n", "cessna", "Cessna\r\ncessna\r\n"},
        {"Cessna\r\nPiper\r\n", "Piper", "Cessna\r\nPiper\r\n"},
        {"Cessna\r\n", "Cessna ", "Cessna\r\nCessna \r\n"},
        {"Cessna\r\r\n", "Cessna", "Cessna\r\r\n"},
        {"", "Cessna", "Cessna\r\n"},
        {"Cessna\r\n", "", "Cessna\r\n\r\n"},
        {"Cessna\r\n\r\nPiper\r\n", "", "Cessna\r\n\r\nPiper\r\n"},
        {"Cessna\r\n", "Ys\xe8le Air", "Cessna\r\nYs\xe8le Air\r\n"},
        // An entry the Windows program wrote in its code page is the same entry as the name typed here
        // in UTF-8, and the other way round; another letter case is still another entry.
        {"D\xfcsseldorf Air\r\n", "D\xc3\xbcsseldorf Air", "D\xfcsseldorf Air\r\n"},
        {"D\xc3\xbcsseldorf Air\r\n", "D\xfcsseldorf Air", "D\xc3\xbcsseldorf Air\r\n"},
        {"D\xfcsseldorf Air\r\n", "D\xc3\x9csseldorf Air", "D\xfcsseldorf Air\r\nD\xc3\x9csseldorf Air\r\n"},
        {"D\xfcsseldorf Air\r\n", "Dusseldorf Air", "D\xfcsseldorf Air\r\nDusseldorf Air\r\n"},
        // The last line lacks its line break, or a Ctrl-Z ends the text: the entry still gets a line of
        // its own, and what follows the Ctrl-Z is no entry.
        {"Cessna", "Piper", "Cessna\r\nPiper\r\n"},
        {"Cessna\r\n\x1a", "Piper", "Cessna\r\nPiper\r\n"},
        {"Cessna\x1a"
         "Piper\r\n",
         "Piper", "Cessna\r\nPiper\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes("planes.dat", c.before);
        LearnLookupEntry("planes.dat", c.text);
        EXPECT_EQ(ReadBytes("planes.dat"), c.after) << "[" << c.before << "] + [" << c.text << "]";
        EXPECT_EQ(ReadTextLines("planes.dat"), SplitTextLines(c.after));
    }
}

TEST_F(LookupListTest, LearningTheSameTextTwiceAppendsItOnce) {
    WriteBytes("airline.dat", "KorMira Island Airways\r\n");
    LearnLookupEntry("airline.dat", "Kormira Inland Post");
    LearnLookupEntry("airline.dat", "Kormira Inland Post");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nKormira Inland Post\r\n");
}

TEST_F(LookupListTest, LearningIntoAMissingListIsAnErrorAndCreatesNothing) {
    try {
        LearnLookupEntry("planes.dat", "Cessna");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.FileName(), "planes.dat");
    }
    EXPECT_TRUE(DirectoryNames().empty());
}

} // namespace
} // namespace pimalorvesta
