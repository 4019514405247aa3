#include "logbook/ReportParser.h"

#include "LogbookFixtures.h"
#include "common/AsciiCase.h"
#include "report/ReportLabels.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ExpectSameReport;
using testing::LogbookSampleEntries;
using testing::LogbookSampleProfile;
using testing::RenderedFile;

const CalendarDate kDate{2026, 3, 7};
const char* const kName = "REP04711.QVA";

// What parsing the sample report gives: the entries as rendered, the name, the date, the profile lines.
ParsedReport SampleParsed() {
    ParsedReport report;
    report.Layout = ReportLayout::FileLayout;
    report.Entries = AsRendered(LogbookSampleEntries());
    report.Rules = FlightRules::Ifr;
    report.ReportName = kName;
    report.DateText = "2026/3/7";
    report.Date = kDate;
    report.Profile.Callsign = "QVA214";
    report.Profile.MemberNumber = "214";
    report.Profile.EMail = "ana.lopez@example.org";
    report.Complete = true;
    return report;
}

std::string SampleFile() {
    return RenderedFile(LogbookSampleEntries(), kName, kDate);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("the sample holds no " + from);
    return text.replace(at, from.size(), to);
}

std::string EveryLineEnd(const std::string& text, const std::string& lineEnd) {
    std::string changed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            changed += lineEnd;
            ++i;
        } else {
            changed += text[i];
        }
    }
    return changed;
}

// -------------------------------------------------------------------------------------------------
// The round trip: any entries rendered and parsed come back, and render again to the same bytes.

// Texts the report window can hold: no line break and no end-of-text mark, but everything that could
// be taken for part of the layout.
std::string RandomText(std::mt19937& random, bool mayHoldColon = true) {
    static const std::vector<std::string> kPieces = {
        "",
        " ",
        "  ",
        "a",
        "Z",
        "0",
        "42",
        "-",
        "------------------------------------------------------------------",
        "N.A.",
        "Remark 1: ",
        "Fuel    : ",
        "Qva#      ",
        "Virtual Airline Fligh Report",
        "VFR",
        "IFR",
        "\t",
        "\xe9",
        "\xc3\xa9",
        "\xe2\x82\xac",
        "\x80",
        "\xff",
        "\x01",
        ",",
        "\"",
        ":",
        "REP00001.TXT",
        "Date    : 2020/1/1",
        "\xef\xbb\xbf",
        "Remark",
        "#",
    };
    std::uniform_int_distribution<std::size_t> count(0, 4);
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    std::string text;
    for (std::size_t i = count(random); i > 0; --i) {
        const std::string& chosen = kPieces[piece(random)];
        if (!mayHoldColon && chosen.find(':') != std::string::npos)
            continue;
        text += chosen;
    }
    return text;
}

std::vector<std::string> RandomLines(std::mt19937& random, std::size_t most) {
    std::uniform_int_distribution<std::size_t> count(0, most);
    std::vector<std::string> lines(count(random));
    for (std::string& line : lines)
        line = RandomText(random);
    return lines;
}

TEST(ReportParserTest, RenderedReportsParseBackToTheirEntriesAndRenderToTheSameBytes) {
    std::mt19937 random(20260307);
    std::uniform_int_distribution<int> year(1990, 2099);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 28);
    std::bernoulli_distribution coin;
    std::uniform_int_distribution<std::size_t> remarkCount(0, 8);
    for (int round = 0; round < 3000; ++round) {
        ReportEntries entries;
        entries.Airline = RandomText(random);
        entries.FlightCode = RandomText(random);
        entries.Aboard = RandomText(random);
        entries.Rules = coin(random) ? FlightRules::Vfr : FlightRules::Ifr;
        entries.Aircraft = RandomText(random);
        entries.Departure = RandomText(random);
        entries.Destination = RandomText(random);
        entries.DepartureHours = RandomText(random, false);
        entries.DepartureMinutes = RandomText(random);
        entries.EnrouteHours = RandomText(random, false);
        entries.EnrouteMinutes = RandomText(random);
        entries.Fuel = RandomText(random);
        entries.RouteLines = RandomLines(random, 4);
        entries.Speed = RandomText(random);
        entries.Altitude = RandomText(random);
        // Now and then more remark lines than a report holds.
        entries.RemarkLines = RandomLines(random, round % 50 == 0 ? 120 : remarkCount(random));
        entries.PilotName = RandomText(random);
        const PilotProfile profile{RandomText(random), RandomText(random), RandomText(random),
                                   RandomText(random), RandomText(random)};
        const std::string name = RandomText(random);
        const CalendarDate date{year(random), month(random), day(random)};
        const ReportLayout layout = coin(random) ? ReportLayout::FileLayout : ReportLayout::ClipboardLayout;

        const std::string text = RenderedFile(entries, name, date, profile, layout);
        const std::optional<ParsedReport> parsed = ParseReport(text);
        ASSERT_TRUE(parsed) << "round " << round << " is not taken for a report:\n" << text;
        ParsedReport expected;
        expected.Layout = layout;
        expected.Entries = AsRendered(entries);
        expected.Rules = entries.Rules;
        expected.ReportName = name;
        expected.DateText =
            std::to_string(date.Year) + "/" + std::to_string(date.Month) + "/" + std::to_string(date.Day);
        expected.Date = date;
        expected.Profile.Callsign = profile.Callsign;
        expected.Profile.MemberNumber = profile.MemberNumber;
        expected.Profile.EMail = profile.EMail;
        expected.Complete = true;
        SCOPED_TRACE("round " + std::to_string(round) + ":\n" + text);
        ExpectSameReport(*parsed, expected);
        EXPECT_EQ(
            RenderedFile(parsed->Entries, parsed->ReportName, *parsed->Date, parsed->Profile, parsed->Layout),
            text);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(ReportParserTest, RouteAndRemarksComeBackAsTheReportHoldsThem) {
    const struct {
        const char* name;
        std::vector<std::string> route;
        std::vector<std::string> expected;
    } cases[] = {
        {"no route", {}, {}},
        {"one line", {"KRM DCT YSL"}, {"KRM DCT YSL"}},
        {"empty first line", {"", "DCT YSL"}, {"", "DCT YSL"}},
        {"empty second line", {"KRM", ""}, {"KRM"}},
        {"three lines join in the second", {"KRM", "V12", "YSL"}, {"KRM", "V12 YSL"}},
        {"a route that reads N.A.", {"N.A.", "YSL"}, {"", "YSL"}},
    };
    for (const auto& c : cases) {
        ReportEntries entries = LogbookSampleEntries();
        entries.RouteLines = c.route;
        const std::optional<ParsedReport> parsed = ParseReport(RenderedFile(entries, kName, kDate));
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->Entries.RouteLines, c.expected) << c.name;
    }

    ReportEntries many = LogbookSampleEntries();
    many.RemarkLines.clear();
    for (int i = 1; i <= 120; ++i)
        many.RemarkLines.push_back("line " + std::to_string(i));
    const std::optional<ParsedReport> parsed = ParseReport(RenderedFile(many, kName, kDate));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->Entries.RemarkLines.size(), 100u);
    EXPECT_EQ(parsed->Entries.RemarkLines[9], "line 10");
    EXPECT_EQ(parsed->Entries.RemarkLines[99], "line 100");
}

// -------------------------------------------------------------------------------------------------
// Files a pilot edited by hand still give what they hold.

TEST(ReportParserTest, HandEditedFilesYieldWhatTheyHold) {
    const std::string file = SampleFile();
    const struct {
        const char* name;
        std::string text;
        std::function<void(ParsedReport&)> expect;
    } cases[] = {
        {"as written", file, [](ParsedReport&) {}},
        {"LF line ends", EveryLineEnd(file, "\n"), [](ParsedReport&) {}},
        {"CR line ends", EveryLineEnd(file, "\r"), [](ParsedReport&) {}},
        {"no line end after the last rule", file.substr(0, file.size() - 2), [](ParsedReport&) {}},
        {"byte order mark of an editor", "\xEF\xBB\xBF" + file, [](ParsedReport&) {}},
        {"end-of-text mark and what follows it", file + "\x1a" + "garbage\r\n", [](ParsedReport&) {}},
        {"blank lines around and between",
         "\r\n  \r\n" +
             Replaced(Replaced(file, "Fuel    : 820\r\n", "\r\nFuel    : 820\r\n\t\r\n"),
                      "Virtual Airline Fligh Report\r\n", "Virtual Airline Fligh Report\r\n\r\n") +
             "\r\n\r\n",
         [](ParsedReport& r) { r.Complete = false; }},
        {"blanks around labels and values",
         Replaced(Replaced(file, "Fuel    : 820", "  Fuel :   830  "), "Aircraft: Dash 8-300",
                  "Aircraft:Dash 8"),
         [](ParsedReport& r) {
             r.Entries.Fuel = "830";
             r.Entries.Aircraft = "Dash 8";
         }},
        {"labels in other letter case",
         Replaced(Replaced(file, "Fuel    : 820", "FUEL    : 830"), "VFR/IFR : IFR", "vfr/ifr : vfr"),
         [](ParsedReport& r) {
             r.Entries.Fuel = "830";
             r.Entries.Rules = FlightRules::Vfr;
             r.Rules = FlightRules::Vfr;
         }},
        {"a missing line", Replaced(file, "Fuel    : 820\r\n", ""),
         [](ParsedReport& r) {
             r.Entries.Fuel.clear();
             r.Complete = false;
         }},
        {"no airline line", Replaced(file, "Kormira Island Airways\r\n", ""),
         [](ParsedReport& r) {
             r.Entries.Airline.clear();
             r.Complete = false;
         }},
        {"no second rule",
         Replaced(file, "Fligh Report\r\n" + std::string(66, '-') + "\r\n", "Fligh Report\r\n"),
         [](ParsedReport& r) { r.Complete = false; }},
        {"a shorter rule", Replaced(file, std::string(66, '-'), std::string(30, '-')), [](ParsedReport&) {}},
        {"cut off in a line", file.substr(0, file.find("Aircraft: Dash") + 14),
         [](ParsedReport& r) {
             ReportEntries& e = r.Entries;
             e.Aircraft = "Dash";
             e.Departure = e.Destination = e.DepartureHours = e.DepartureMinutes = "";
             e.EnrouteHours = e.EnrouteMinutes = e.Fuel = e.Speed = e.Altitude = "";
             e.RouteLines.clear();
             e.RemarkLines.clear();
             r.Complete = false;
         }},
        {"a remark line that lost its number",
         Replaced(file, "Remark 2: \r\n", "Remark 2: \r\n  continued by hand\r\n"),
         [](ParsedReport& r) {
             r.Entries.RemarkLines.insert(r.Entries.RemarkLines.begin() + 2, "  continued by hand");
             r.Complete = false;
         }},
        {"remark numbers typed loosely", Replaced(file, "Remark 1: Light", "remark 1 :Light"),
         [](ParsedReport&) {}},
        {"a flight-rules line that says neither", Replaced(file, "VFR/IFR : IFR", "VFR/IFR : both"),
         [](ParsedReport& r) { r.Rules.reset(); }},
        {"a date with leading zeros", Replaced(file, "2026/3/7", "2026/03/07"),
         [](ParsedReport& r) { r.DateText = "2026/03/07"; }},
        {"a date in another order", Replaced(file, "2026/3/7", "7.3.2026"),
         [](ParsedReport& r) {
             r.DateText = "7.3.2026";
             r.Date.reset();
         }},
        {"the clipboard layout pasted into a file",
         RenderedFile(LogbookSampleEntries(), kName, kDate, LogbookSampleProfile(),
                      ReportLayout::ClipboardLayout),
         [](ParsedReport& r) { r.Layout = ReportLayout::ClipboardLayout; }},
        {"a Windows-1252 value changed by hand", Replaced(file, "Port Ys\xe8le", "P\xf4rt Ys\xe8le"),
         [](ParsedReport& r) { r.Entries.Destination = "P\xf4rt Ys\xe8le"; }},
        {"a line the report never writes, above the last field",
         Replaced(file, "Fuel    : 820\r\n", "Fuel    : 820\r\nNote\r\n"),
         [](ParsedReport& r) { r.Complete = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ParsedReport> parsed = ParseReport(c.text);
        ASSERT_TRUE(parsed) << "not taken for a report";
        ParsedReport expected = SampleParsed();
        c.expect(expected);
        ExpectSameReport(*parsed, expected);
    }
}

TEST(ReportParserTest, TextsThatAreNotReportsAreNotTakenForOne) {
    const std::string file = SampleFile();
    const std::string rule(66, '-');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank lines", "\r\n \r\n\t\r\n"},
        {"a list file", "Cessna\r\nPiper\r\nDash 8-300\r\n"},
        {"a pilot file", "Ana\r\nQVA214\r\n214\r\nana@example.org\r\nreports@example.org\r\n"},
        {"binary bytes", std::string("\x7f"
                                     "ELF\x02\x01\x01\0\0\0",
                                     10) +
                             std::string(200, '\0')},
        {"the heading without a rule above it", "Virtual Airline Fligh Report\r\nFlight  : 1\r\n"},
        {"a rule without the heading", rule + "\r\nKormira\r\nSomething else\r\n" + rule + "\r\n"},
        {"a rule alone", rule + "\r\n"},
        {"two lines of text above the heading",
         rule + "\r\nKormira\r\nIsland\r\n\r\nVirtual Airline Fligh Report\r\n"},
        {"a report below other text", "Dear office,\r\n" + file},
        {"a CSV export of the logbook", "Date,Report #,Airline\r\n2026-03-07,REP04711.QVA,Kormira\r\n"},
        {"hyphens that are too few for a rule", "-----\r\nKormira\r\nVirtual Airline Fligh Report\r\n"},
        {"the heading far below the rule", rule + std::string(20, '\n') + "Virtual Airline Fligh Report\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseReport(c.text)) << c.name;
}

TEST(ReportParserTest, DateLinesReadAsDaysOfTheCalendarOrNotAtAll) {
    const struct {
        const char* text;
        bool valid;
        CalendarDate date;
    } cases[] = {
        {"2026/3/7", true, {2026, 3, 7}},
        {"2026/12/31", true, {2026, 12, 31}},
        {"2026/03/07", true, {2026, 3, 7}},
        {" 2026-3-7 ", true, {2026, 3, 7}},
        {"2026.3.7", true, {2026, 3, 7}},
        {"2024/2/29", true, {2024, 2, 29}},
        {"2025/2/29", false, {}},
        {"2000/2/29", true, {2000, 2, 29}},
        {"1900/2/29", false, {}},
        {"2026/13/1", false, {}},
        {"2026/0/1", false, {}},
        {"2026/4/31", false, {}},
        {"2026/4/0", false, {}},
        {"7.3.2026", false, {}},
        {"26/3/7", false, {}},
        {"2026/3", false, {}},
        {"2026/3/7/1", false, {}},
        {"2026-3/7", false, {}},
        {"", false, {}},
        {"today", false, {}},
        {"2026/+3/7", false, {}},
    };
    for (const auto& c : cases) {
        const std::optional<CalendarDate> date = ParseReportDate(c.text);
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(date->Year, c.date.Year) << c.text;
            EXPECT_EQ(date->Month, c.date.Month) << c.text;
            EXPECT_EQ(date->Day, c.date.Day) << c.text;
        }
    }
}

// The parser reads the labels from the table the report is written with: each label of the table, typed
// by hand in capitals with its blanks moved, is still read by its key, and its value with it.
TEST(ReportParserTest, EveryLabelOfTheTableIsReadByItsKeyToo) {
    const std::string file = SampleFile();
    int edited = 0;
    for (const ReportLabel& label : kReportLabels) {
        const std::string exact(label.Text);
        if (file.find("\r\n" + exact) == std::string::npos) {
            // Only the clipboard's member number label is missing from a file.
            EXPECT_EQ(label.Text, ReportLabelText(ReportField::MemberNumber, ReportLayout::ClipboardLayout));
            continue;
        }
        std::string key;
        for (const char c : exact.substr(0, exact.find(':')))
            if (c != ' ')
                key += c;
        SCOPED_TRACE(exact);
        const std::optional<ParsedReport> parsed =
            ParseReport(Replaced(file, "\r\n" + exact, "\r\n  " + AsciiUppered(key) + " :  "));
        ASSERT_TRUE(parsed.has_value());
        ExpectSameReport(*parsed, SampleParsed());
        ++edited;
    }
    EXPECT_EQ(edited, static_cast<int>(ReportField::Count));
}

} // namespace
} // namespace pimalorvesta
