#include "report/ReportNaming.h"

#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pimalorvesta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing::RecordingNameHolder;
using testing::ScriptedNumbers;

TEST(ReportFileNameTest, PadsToFiveDigitsAndTakesTheAirlinesSuffix) {
    const struct {
        std::uint32_t number;
        std::string airline;
        std::string suffix;
        std::string name;
    } cases[] = {
        {7, "Kormira Island Airways", ".QVA", "REP00007.QVA"},
        {65534, "Kormira Executive Charter", ".QVE", "REP65534.QVE"},
        {0, "Kormira Inland Post", ".QVP", "REP00000.QVP"},
        {4711, "KorMira Island Airways", "", "REP04711.TXT"},
        {123, "kormira inland post", "", "REP00123.TXT"},
        {10000, "Kormira Island Airways ", "", "REP10000.TXT"},
        {99, "", "", "REP00099.TXT"},
        {5, "Air Ys\xe8le", "", "REP00005.TXT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuffixForAirline(c.airline), c.suffix) << "[" << c.airline << "]";
        EXPECT_EQ(ReportFileName(c.number, c.airline), c.name) << c.number << " [" << c.airline << "]";
    }
}

TEST(ClockSeededReportNumbersTest, DrawsEveryNumberFrom0To65534AndNothingElse) {
    // A fixed seed makes the draws the same on every run; so many draws reach every number of the range
    // (for this seed, whatever the standard library), and a range one number short or long shows.
    ClockSeededReportNumbers numbers([] { return 20240309u; }); // never seeded again: usable as it is
    std::vector<bool> drawn(kReportNumberCount + 1, false);
    std::uint32_t lowest = kReportNumberCount;
    std::uint32_t highest = 0;
    for (int i = 0; i < 2000000; ++i) {
        const std::uint32_t n = numbers.Draw();
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        drawn[std::min(n, kReportNumberCount)] = true;
    }
    EXPECT_EQ(lowest, 0u);
    EXPECT_EQ(highest, 65534u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 65535);
}

TEST(ClockSeededReportNumbersTest, EverySeedComesFromTheSeedSource) {
    std::vector<std::uint32_t> seeds{7, 7, 8};
    std::size_t asked = 0;
    const auto script = [&] { return seeds.at(asked++); };
    ClockSeededReportNumbers numbers(script);
    ClockSeededReportNumbers sameSeed(script);
    ClockSeededReportNumbers otherSeed(script);
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::vector<std::uint32_t> other;
    for (int i = 0; i < 8; ++i) {
        first.push_back(numbers.Draw());
        second.push_back(sameSeed.Draw());
        other.push_back(otherSeed.Draw());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);

    // Seeding again asks the source and starts over from what it gives.
    seeds.push_back(7);
    numbers.SeedFromClock();
    EXPECT_EQ(asked, 4u);
    std::vector<std::uint32_t> again;
    for (int i = 0; i < 8; ++i)
        again.push_back(numbers.Draw());
    EXPECT_EQ(again, first);
}

TEST(ClockSeededReportNumbersTest, GeneratorsMadeAtDifferentMomentsDrawDifferently) {
    ClockSeededReportNumbers first;
    ClockSeededReportNumbers second;
    std::vector<std::uint32_t> a;
    std::vector<std::uint32_t> b;
    for (int i = 0; i < 8; ++i) {
        a.push_back(first.Draw());
        b.push_back(second.Draw());
    }
    EXPECT_NE(a, b);
}

class GenerateReportNameTest : public testing::TempWorkingDirTest {};

TEST_F(GenerateReportNameTest, NeverProposesANameThatAnythingUses) {
    WriteBytes("REP00001.TXT", "a report");
    fs::create_directory("REP00002.TXT");
#ifdef _WIN32
    // Windows data folders hold no symbolic links (making one needs a privilege); a hidden file is
    // Windows' own way for a name to be in use unseen.
    WriteBytes("REP00003.TXT", "hidden");
    ASSERT_TRUE(SetFileAttributesA("REP00003.TXT", FILE_ATTRIBUTE_HIDDEN));
#else
    fs::create_symlink("gone.txt", "REP00003.TXT"); // cannot be opened, yet the name is in use
#endif
    WriteBytes("REP00004.TXT", "");
    fs::permissions("REP00004.TXT", fs::perms::none);
    WriteBytes("REP00005.QVA", "another airline's report");
    const Names before = DirectoryNames();

    ScriptedNumbers numbers;
    for (std::uint32_t n : {1, 2, 3, 4, 5})
        numbers.Add(n);
    RecordingNameHolder holder;
    EXPECT_EQ(GenerateReportName("Mira Air", numbers, holder), "REP00005.TXT");
    EXPECT_EQ(holder.Shown(),
              (Names{"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT", "REP00005.TXT"}));
    EXPECT_EQ(holder.ReportName(), "REP00005.TXT");
    EXPECT_EQ(DirectoryNames(), before);
#ifndef _WIN32
    EXPECT_FALSE(fs::exists(fs::symlink_status("gone.txt")));
#endif

    numbers.Add(5);
    numbers.Add(6);
    EXPECT_EQ(GenerateReportName("Kormira Island Airways", numbers, holder), "REP00006.QVA");
    EXPECT_EQ(numbers.Draws(), 7u);
}

TEST_F(GenerateReportNameTest, AfterTooManyTakenDrawsWalksTheNumbersFromARandomStart) {
    for (const char* name : {"REP00007.QVP", "REP65533.QVP", "REP65534.QVP", "REP00000.QVP"})
        WriteBytes(name, "");
    ScriptedNumbers numbers;
    numbers.Add(7, kTakenDrawsBeforeScan);
    numbers.Add(65533); // where the walk starts; it wraps from 65534 to 0
    RecordingNameHolder holder;

    EXPECT_EQ(GenerateReportName("Kormira Inland Post", numbers, holder), "REP00001.QVP");
    EXPECT_EQ(numbers.Draws(), kTakenDrawsBeforeScan + 1);
    ASSERT_EQ(holder.Shown().size(), kTakenDrawsBeforeScan + 1);
    EXPECT_EQ(std::count(holder.Shown().begin(), holder.Shown().end(), "REP00007.QVP"),
              kTakenDrawsBeforeScan);
    EXPECT_EQ(holder.ReportName(), "REP00001.QVP");
    EXPECT_EQ(DirectoryNames().size(), 4u);
}

} // namespace
} // namespace pimalorvesta
