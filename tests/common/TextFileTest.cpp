#include "common/TextFile.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using Lines = std::vector<std::string>;
using testing::TempWorkingDirTest;

TEST(SplitTextLinesTest, FollowsTheLineRules) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb\r\n", {"ab"}},
        {"a\r\nb\r", {"a", "b"}},
        {"a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"a\x1a\r\nb", {"a"}},
        {"\x1a", {}},
        {"caf\xe9 \xc3\xa9\t\r\n", {"caf\xe9 \xc3\xa9\t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << "bytes: [" << c.bytes << "]";
}

TEST(LineOrEmptyTest, PastTheLastLineIsEmpty) {
    const Lines lines{"one", "two"};
    EXPECT_EQ(LineOrEmpty(lines, 1), "two");
    EXPECT_EQ(LineOrEmpty(lines, 2), "");
    EXPECT_EQ(LineOrEmpty({}, 0), "");
}

class TextFileTest : public TempWorkingDirTest {};

TEST_F(TextFileTest, WritesEveryLineWithCrLfAndReadsItBack) {
    ReplaceTextFile("out.txt", {"first", "", "caf\xe9", "last"});
    EXPECT_EQ(ReadBytes("out.txt"), "first\r\n\r\ncaf\xe9\r\nlast\r\n");
    EXPECT_EQ(ReadTextLines("out.txt"), (Lines{"first", "", "caf\xe9", "last"}));
}

TEST_F(TextFileTest, ReplaceLeavesNoTemporaryFileAndOverwritesWhole) {
    WriteBytes("out.txt", std::string(5000, 'x'));
    ReplaceTextFile("out.txt", {"short"});
    EXPECT_EQ(ReadBytes("out.txt"), "short\r\n");
    EXPECT_EQ(DirectoryNames(), Lines{"out.txt"});
}

TEST_F(TextFileTest, ReplaceIntoAMissingFolderFailsNamingTheFile) {
    try {
        ReplaceTextFile("nowhere/out.txt", {"x"});
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.FileName(), "nowhere/out.txt");
        EXPECT_NE(std::string(error.what()).find("nowhere/out.txt"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(TextFileTest, ReplaceOverAFolderKeepsItAndLeavesNothingBehind) {
    std::filesystem::create_directory("REP00001.TXT");
    WriteBytes("REP00001.TXT/inside", "keep");
    EXPECT_THROW(ReplaceTextFile("REP00001.TXT", {"x"}), FileError);
    EXPECT_EQ(DirectoryNames(), Lines{"REP00001.TXT"});
    EXPECT_EQ(ReadBytes("REP00001.TXT/inside"), "keep");
}

TEST_F(TextFileTest, ReadingAMissingFileReportsIt) {
    try {
        ReadTextLines("absent.dat");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Cannot open \"absent.dat\": No such file or directory");
    }
}

TEST_F(TextFileTest, PresenceAndTakenNames) {
    WriteBytes("file.dat", "");
    std::filesystem::create_directory("folder");
    EXPECT_TRUE(FileIsPresent("file.dat"));
    EXPECT_FALSE(FileIsPresent(""));
    EXPECT_FALSE(FileIsPresent("absent.dat"));
    EXPECT_FALSE(FileIsPresent("folder"));

    EXPECT_TRUE(NameIsTaken("file.dat"));
    EXPECT_TRUE(NameIsTaken("folder"));
    EXPECT_FALSE(NameIsTaken("absent.dat"));
    std::filesystem::create_symlink("absent.dat", "dangling");
    EXPECT_TRUE(NameIsTaken("dangling"));
    EXPECT_FALSE(FileIsPresent("dangling"));
}

TEST_F(TextFileTest, CreateIfAbsentNeverTouchesWhatExists) {
    EXPECT_TRUE(CreateTextFileIfAbsent("list.dat", {"Cessna"}));
    EXPECT_EQ(ReadBytes("list.dat"), "Cessna\r\n");
    EXPECT_FALSE(CreateTextFileIfAbsent("list.dat", {"Other"}));
    EXPECT_EQ(ReadBytes("list.dat"), "Cessna\r\n");
    std::filesystem::create_directory("folder.dat");
    EXPECT_FALSE(CreateTextFileIfAbsent("folder.dat", {"x"}));
}

TEST_F(TextFileTest, AppendKeepsEveryEntryOnALineOfItsOwn) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"", "new\r\n"},
        {"Cessna\r\n", "Cessna\r\nnew\r\n"},
        {"Cessna", "Cessna\r\nnew\r\n"},
        {"Cessna\n", "Cessna\nnew\r\n"},
        {"Cessna\r", "Cessna\r\r\nnew\r\n"},
        {"Cessna\r\n\x1a", "Cessna\r\nnew\r\n"},
        {"Cessna\x1a\r\nhidden\r\n", "Cessna\r\nnew\r\n"},
        {"\x1a", "new\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes("list.dat", c.before);
        AppendTextLine("list.dat", "new");
        EXPECT_EQ(ReadBytes("list.dat"), c.after) << "before: [" << c.before << "]";
        EXPECT_EQ(ReadTextLines("list.dat").back(), "new");
    }
}

TEST_F(TextFileTest, AppendToAMissingFileIsAnError) {
    EXPECT_THROW(AppendTextLine("absent.dat", "x"), FileError);
    EXPECT_TRUE(DirectoryNames().empty());
}

} // namespace
} // namespace pimalorvesta
