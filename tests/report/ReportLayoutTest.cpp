#include "report/ReportLayout.h"

#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "fixtures/SampleReport.h"

#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using Lines = std::vector<std::string>;
using testing::FixturePath;
using testing::kSampleReportName;
using testing::SampleEntries;
using testing::SampleProfile;
using testing::SampleToday;

const std::string kRule(66, '-');

std::string LayoutName(ReportLayout layout) {
    return layout == ReportLayout::FileLayout ? "file layout" : "clipboard layout";
}

// Reading an expected report needs no working directory, but TempWorkingDirTest gives ReadBytes.
class ReportLayoutTest : public testing::TempWorkingDirTest {};

TEST_F(ReportLayoutTest, FullReportMatchesTheExpectedFileByteForByte) {
    const struct {
        ReportLayout layout;
        const char* fixture;
    } cases[] = {
        {ReportLayout::FileLayout, "file_layout.txt"},
        {ReportLayout::ClipboardLayout, "clipboard_layout.txt"},
    };
    for (const auto& c : cases) {
        const Lines lines =
            RenderReport(SampleEntries(), SampleProfile(), kSampleReportName, c.layout, SampleToday);
        EXPECT_EQ(JoinTextLines(lines), ReadBytes(FixturePath(c.fixture))) << LayoutName(c.layout);
    }
}

TEST(RenderReportTest, EmptyEntriesStillWriteEveryLine) {
    ReportEntries entries;
    entries.DepartureHours = "00";
    entries.DepartureMinutes = "00";
    entries.EnrouteHours = "00";
    entries.EnrouteMinutes = "00";
    const PilotProfile profile{"", "QVA9", "9", "p@example.org", "office@example.org"};
    const auto today = [] { return CalendarDate{2031, 12, 31}; };

    const Lines common{
        "Flight  : ", "Report #: REP00000.TXT", "Date    : 2031/12/31", "Name    : ", "Callsign: QVA9",
    };
    const Lines tail{
        "EMail   : p@example.org",
        "# Aboard: ",
        "VFR/IFR : IFR",
        "Aircraft: ",
        "Depart. : ",
        "Destin. : ",
        "Dep.time: 00:00",
        "Enroute : 00:00",
        "Fuel    : ",
        "Route1  : N.A.",
        "Route2  : N.A.",
        "Speed   : ",
        "Altitude: ",
        kRule,
    };
    const struct {
        ReportLayout layout;
        Lines header;
        std::string memberLine;
    } cases[] = {
        {ReportLayout::FileLayout, {kRule, "", "Virtual Airline Fligh Report", kRule}, "Qva#      9"},
        {ReportLayout::ClipboardLayout,
         {kRule, "   ", "   Virtual Airline Flight Report", kRule},
         "QVA#    : 9"},
    };
    for (const auto& c : cases) {
        Lines expected = c.header;
        expected.insert(expected.end(), common.begin(), common.end());
        expected.push_back(c.memberLine);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(RenderReport(entries, profile, "REP00000.TXT", c.layout, today), expected)
            << LayoutName(c.layout);
    }
}

TEST(RenderReportTest, FlightRulesLineFollowsTheChoice) {
    for (const ReportLayout layout : {ReportLayout::FileLayout, ReportLayout::ClipboardLayout}) {
        ReportEntries entries = SampleEntries();
        entries.Rules = FlightRules::Vfr;
        EXPECT_EQ(RenderReport(entries, SampleProfile(), "R", layout, SampleToday).at(12), "VFR/IFR : VFR");
        entries.Rules = FlightRules::Ifr;
        EXPECT_EQ(RenderReport(entries, SampleProfile(), "R", layout, SampleToday).at(12), "VFR/IFR : IFR");
    }
}

TEST(RenderReportTest, RouteKeepsItsFirstLineAndPutsEverythingAfterItIntoTheSecond) {
    const struct {
        Lines route;
        std::string first;
        std::string second;
    } cases[] = {
        {{}, "Route1  : N.A.", "Route2  : N.A."},
        {{"KRM DCT YSL"}, "Route1  : KRM DCT YSL", "Route2  : N.A."},
        {{"", "V4 YSL"}, "Route1  : N.A.", "Route2  : V4 YSL"},
        {{"KRM", ""}, "Route1  : KRM", "Route2  : N.A."},
        {{" "}, "Route1  :  ", "Route2  : N.A."},
        // Wrapped beyond two lines: nothing is lost, each break stands as one blank.
        {{"KRM V12", "ORSEL V4", "YSL DCT", "LFPG"}, "Route1  : KRM V12", "Route2  : ORSEL V4 YSL DCT LFPG"},
        // A blank the text has at a break is that blank; blanks inside stay as typed.
        {{"KRM V12 ", "ORSEL V4 ", "YSL  DCT", " LFPG"},
         "Route1  : KRM V12 ",
         "Route2  : ORSEL V4 YSL  DCT LFPG"},
        // Empty lines carry no characters.
        {{"KRM", "", "", "YSL"}, "Route1  : KRM", "Route2  : YSL"},
        {{"KRM", "", ""}, "Route1  : KRM", "Route2  : N.A."},
        {{"", "", "V4", "YSL"}, "Route1  : N.A.", "Route2  : V4 YSL"},
    };
    for (const auto& c : cases) {
        ReportEntries entries;
        entries.RouteLines = c.route;
        const Lines lines =
            RenderReport(entries, SampleProfile(), "R", ReportLayout::FileLayout, SampleToday);
        ASSERT_EQ(lines.size(), 24u) << "a route line must never add or drop a report line";
        EXPECT_EQ(lines[19], c.first);
        EXPECT_EQ(lines[20], c.second);
        EXPECT_EQ(lines[21], "Speed   : ");
    }
}

TEST(RenderReportTest, RouteRuleKeepsEveryCharacterOfTheDisplayedLines) {
    const Lines displayed = {"EDDF SID MARUN DCT", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                             "WWW then south at FL350 ", "LFPG"};
    const Lines route = ReportRouteLines(displayed);
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0], displayed[0]);
    std::string all;
    for (std::size_t i = 1; i < displayed.size(); ++i)
        all += displayed[i];
    std::string second = route[1];
    // Taking out the blanks put in at the two breaks without one gives every character back.
    EXPECT_EQ(second, displayed[1] + " " + displayed[2] + displayed[3]);
    EXPECT_EQ(second.erase(displayed[1].size(), 1), all);
    EXPECT_EQ(ReportRouteLines({"A"}), Lines{"A"});
    EXPECT_EQ(ReportRouteLines({"A", "B"}), (Lines{"A", "B"}));
}

TEST(RenderReportTest, RemarksAreNumberedAndCappedAtOneHundred) {
    const std::size_t counts[] = {0, 1, 9, 10, 100, 101, 120};
    for (const std::size_t count : counts) {
        ReportEntries entries;
        for (std::size_t i = 0; i < count; ++i)
            entries.RemarkLines.push_back(i == 4 ? "" : "note " + std::to_string(i));
        for (const ReportLayout layout : {ReportLayout::FileLayout, ReportLayout::ClipboardLayout}) {
            const Lines lines = RenderReport(entries, SampleProfile(), "R", layout, SampleToday);
            const std::size_t shown = count < 100 ? count : 100;
            ASSERT_EQ(lines.size(), 24 + shown) << count << " remark lines, " << LayoutName(layout);
            EXPECT_EQ(lines[22], "Altitude: ");
            EXPECT_EQ(lines.back(), kRule);
            for (std::size_t i = 0; i < shown; ++i) {
                char label[16];
                std::snprintf(label, sizeof label, "Remark%2zu: ", i + 1);
                EXPECT_EQ(lines[23 + i], label + entries.RemarkLines[i]);
            }
        }
    }

    ReportEntries many;
    for (int i = 1; i <= 120; ++i)
        many.RemarkLines.push_back("r" + std::to_string(i));
    const Lines lines = RenderReport(many, SampleProfile(), "R", ReportLayout::FileLayout, SampleToday);
    EXPECT_EQ(lines[23], "Remark 1: r1");
    EXPECT_EQ(lines[31], "Remark 9: r9");
    EXPECT_EQ(lines[32], "Remark10: r10");
    EXPECT_EQ(lines[122], "Remark100: r100");
    EXPECT_EQ(lines[123], kRule);
}

TEST(RenderReportTest, DateIsReadAtEachRenderingWithoutPadding) {
    CalendarDate date{2026, 3, 7};
    const TodayFunction today = [&date] { return date; };
    const ReportEntries entries = SampleEntries();
    EXPECT_EQ(RenderReport(entries, SampleProfile(), "R", ReportLayout::FileLayout, today).at(6),
              "Date    : 2026/3/7");
    date = CalendarDate{2027, 10, 31};
    EXPECT_EQ(RenderReport(entries, SampleProfile(), "R", ReportLayout::ClipboardLayout, today).at(6),
              "Date    : 2027/10/31");
}

TEST(SystemTodayTest, IsTheLocalCalendarDate) {
    // Formatted by the C library itself, so a month counted from 0 or a year from 1900 shows up.
    const auto localDate = [] {
        const std::time_t now = std::time(nullptr);
        char text[32];
        std::strftime(text, sizeof text, "%Y %m %d", std::localtime(&now));
        CalendarDate date;
        std::sscanf(text, "%d %d %d", &date.Year, &date.Month, &date.Day);
        return date;
    };
    const CalendarDate before = localDate();
    const CalendarDate today = SystemToday();
    const CalendarDate after = localDate();
    const auto same = [](const CalendarDate& a, const CalendarDate& b) {
        return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
    };
    EXPECT_TRUE(same(today, before) || same(today, after))
        << today.Year << "/" << today.Month << "/" << today.Day;
}

} // namespace
} // namespace pimalorvesta
