/*
 * Pins down how a logbook entry becomes a row of the table: the text each cell shows, the value it
 * sorts by, the text the filter searches, and the order rows take. Most checks compare two entries
 * built in memory, a complete report with its recorded flight and a hand-typed one whose date and
 * times cannot be read. The helpers build these entries, and the tests pass them to ColumnFacts,
 * CellText, LogbookFilter and SortRows. Nothing is read from disk, and no test depends on another.
 */
#include "logbook/LogbookTable.h"

#include "LogbookFixtures.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::LogbookSampleEntries;
using testing::LogbookSampleProfile;

// The flight as flown beside the whole report: 1:47 in the air, 2:05 off the blocks, 118.3 nm.
GpxSummary Flown(std::int64_t air = 6420, double sinkFpm = -142.4, double nm = 118.3) {
    // Off and On move with air, but In stays 7500 s after Out, so the block time is 2:05 whatever
    // air is passed. The sorting test below relies on that tie.
    GpxSummary flight;
    flight.Out = 1772877600;
    flight.Off = *flight.Out + 330;
    flight.On = *flight.Off + air;
    flight.In = *flight.Out + 7500;
    flight.Landing = GpxLanding{sinkFpm, 1.18, 3, 0, 120, 1};
    flight.Flown = GpxTrackFigures{{37.6, -122.4}, {39.55, -122.01}, nm};
    return flight;
}

// A whole report as the program writes it, read back, with its flight.
LogbookEntry WholeFlight(const std::string& fileName = "REP04711.QVA", const GpxSummary& flight = Flown()) {
    ParsedReport report;
    report.Entries = LogbookSampleEntries();
    report.Profile = LogbookSampleProfile();
    // Stays the same when another fileName is passed, so two whole entries can hold the same
    // report and still differ by file name, which decides ties when rows are sorted.
    report.ReportName = "REP04711.QVA";
    report.DateText = "07.03.2026";
    report.Date = CalendarDate{2026, 3, 7};
    report.Rules = FlightRules::Ifr;
    report.Complete = true;
    // WithFlight gives a pointer to a new entry that has the flight; the star copies that entry
    // out before the temporary pointer is gone.
    return *LogbookEntry(fileName, FileStamp{}, report)
                .WithFlight(std::make_shared<const GpxSummary>(flight));
}

// A report typed by hand: a date and times that are no dates and times, a decimal comma in the
// fuel, no report number and no flight rules.
LogbookEntry TypedFlight(const std::string& fileName = "odd name.txt") {
    ParsedReport report;
    report.Entries = LogbookSampleEntries();
    // One byte, the o umlaut of Windows-1252, which is not valid UTF-8. The cell must turn it into
    // the two bytes C3 B6.
    report.Entries.Airline = "k\xf6nig air";
    report.Entries.DepartureHours = "9";
    // Empty minutes are not taken as zero: the cell reads "9:" and the departure has no sort
    // value.
    report.Entries.DepartureMinutes = "";
    // The minus stands on the hours alone, so the cell reads "-4:47". A negative time counts as no
    // time and gives no sort value.
    report.Entries.EnrouteHours = "-4";
    report.Entries.EnrouteMinutes = "47";
    report.Entries.Fuel = "1000,5";
    report.DateText = "the 9th";
    return LogbookEntry(fileName, FileStamp{}, report);
}

TEST(LogbookTableTest, EachColumnsTitleWidthAlignmentAndFirstOrder) {
    const struct {
        LogbookColumn column;
        const char* title;
        int width;
        CellAlignment alignment;
        // True where the largest value comes first. The landing needs false to start with the
        // firmest, since sink rates are negative: -142.4 is smaller than -60.6.
        bool largestFirst;
    } cases[] = {
        {LogbookColumn::Date, "Date", 86, CellAlignment::Left, true},
        {LogbookColumn::ReportNumber, "Report #", 108, CellAlignment::Left, false},
        {LogbookColumn::Airline, "Airline", 162, CellAlignment::Left, false},
        {LogbookColumn::Flight, "Flight", 74, CellAlignment::Left, false},
        {LogbookColumn::Aircraft, "Aircraft", 112, CellAlignment::Left, false},
        {LogbookColumn::From, "From", 140, CellAlignment::Left, false},
        {LogbookColumn::To, "To", 140, CellAlignment::Left, false},
        {LogbookColumn::DepartureTime, "Departure", 88, CellAlignment::Right, false},
        {LogbookColumn::TimeEnroute, "En route", 78, CellAlignment::Right, true},
        {LogbookColumn::Fuel, "Fuel", 56, CellAlignment::Right, false},
        {LogbookColumn::Rules, "VFR/IFR", 76, CellAlignment::Left, false},
        {LogbookColumn::Distance, "Distance", 80, CellAlignment::Right, true},
        {LogbookColumn::AirTime, "Air", 48, CellAlignment::Right, true},
        {LogbookColumn::BlockTime, "Block", 58, CellAlignment::Right, true},
        // The firmest landing first.
        {LogbookColumn::Landing, "Landing", 82, CellAlignment::Right, false},
        {LogbookColumn::Flown, "Flown", 66, CellAlignment::Right, true},
    };
    // Must stop the test on a mismatch, as the loop below indexes cases up to the column count and
    // would read past the end of a shorter table.
    ASSERT_EQ(std::size(cases), kLogbookColumnCount);
    for (std::size_t i = 0; i < kLogbookColumnCount; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        const LogbookColumnFacts& facts = ColumnFacts(c.column);
        // The rows stand in the order of the enumerators, so moving a column within the enum fails
        // here even if its title and width are unchanged.
        EXPECT_EQ(static_cast<std::size_t>(c.column), i);
        EXPECT_EQ(facts.Column, c.column);
        EXPECT_STREQ(facts.Title, c.title);
        EXPECT_STREQ(ColumnTitle(c.column), c.title);
        EXPECT_EQ(facts.Width, c.width);
        EXPECT_EQ(facts.Alignment, c.alignment);
        EXPECT_EQ(facts.LargestFirst, c.largestFirst);
    }
}

// A date sorts as one number, 2026 * 10000 + 3 * 100 + 7 = 20260307, so later days are larger. A
// departure sorts by minutes from midnight, 9 * 60 + 5 = 545. Air and block times sort by seconds
// although their cells show minutes.
TEST(LogbookTableTest, EachColumnsCellSortValueAndFilterText) {
    const LogbookEntry whole = WholeFlight();
    const LogbookEntry typed = TypedFlight();
    const struct {
        LogbookColumn column;
        const char* wholeCell;
        // In a column that sorts by value, nullopt means that this entry has none. In a text
        // column SortValue itself is null, and neither expected value is looked at.
        std::optional<double> wholeValue;
        const char* typedCell;
        std::optional<double> typedValue;
        bool sortsByValue;
    } cases[] = {
        {LogbookColumn::Date, "2026-03-07", 20260307, "the 9th", std::nullopt, true},
        {LogbookColumn::ReportNumber, "REP04711.QVA", std::nullopt, "odd name.txt", std::nullopt, false},
        {LogbookColumn::Airline, "Kormira Island Airways", std::nullopt, "k\xc3\xb6nig air", std::nullopt,
         false},
        {LogbookColumn::Flight, "QVA0117", std::nullopt, "QVA0117", std::nullopt, false},
        {LogbookColumn::Aircraft, "Dash 8-300", std::nullopt, "Dash 8-300", std::nullopt, false},
        {LogbookColumn::From, "Kormira Intl (KRM)", std::nullopt, "Kormira Intl (KRM)", std::nullopt, false},
        {LogbookColumn::To, "Port Ys\xc3\xa8le", std::nullopt, "Port Ys\xc3\xa8le", std::nullopt, false},
        {LogbookColumn::DepartureTime, "09:05", 9 * 60 + 5, "9:", std::nullopt, true},
        {LogbookColumn::TimeEnroute, "01:47", 107, "-4:47", std::nullopt, true},
        {LogbookColumn::Fuel, "820", 820, "1000,5", 1000.5, true},
        {LogbookColumn::Rules, "IFR", std::nullopt, "", std::nullopt, false},
        // Port Ysele is no airport of the table: no distance.
        {LogbookColumn::Distance, "", std::nullopt, "", std::nullopt, true},
        // The typed report has no .gpx beside it.
        {LogbookColumn::AirTime, "1:47", 6420, "", std::nullopt, true},
        {LogbookColumn::BlockTime, "2:05", 7500, "", std::nullopt, true},
        {LogbookColumn::Landing,
         "\xE2\x88\x92"
         "142 fpm",
         -142.4, "", std::nullopt, true},
        {LogbookColumn::Flown, "118 nm", 118.3, "", std::nullopt, true},
    };
    ASSERT_EQ(std::size(cases), kLogbookColumnCount);
    for (const auto& c : cases) {
        const LogbookColumnFacts& facts = ColumnFacts(c.column);
        SCOPED_TRACE(facts.Title);
        EXPECT_EQ(facts.Cell(whole), c.wholeCell);
        EXPECT_EQ(CellText(whole, c.column), c.wholeCell);
        EXPECT_EQ(facts.Cell(typed), c.typedCell);
        // Whether SortValue is set tells a column sorted by value from one sorted by its text, so
        // callers have to test it for null before the call, as is done here.
        ASSERT_EQ(facts.SortValue != nullptr, c.sortsByValue);
        if (facts.SortValue != nullptr) {
            EXPECT_EQ(facts.SortValue(whole), c.wholeValue);
            EXPECT_EQ(facts.SortValue(typed), c.typedValue);
        }
        // The filter box looks for what the cell shows, not the report's bytes.
        EXPECT_EQ(facts.FilterText(whole), c.wholeCell);
        EXPECT_EQ(facts.FilterText(typed), c.typedCell);
    }
}

TEST(LogbookTableTest, TheFilterFindsTheCellsAsShownAndTheSortTheirValues) {
    const LogbookEntry whole = WholeFlight();
    const LogbookEntry typed = TypedFlight();
    // The file says 07.03.2026 and Windows-1252's "\xf6"; the cells say 2026-03-07 and UTF-8's.
    EXPECT_TRUE(LogbookFilter("2026-03").Matches(whole));
    EXPECT_FALSE(LogbookFilter("2026-03").Matches(typed));
    EXPECT_TRUE(LogbookFilter("IFR").Matches(whole));
    EXPECT_FALSE(LogbookFilter("IFR").Matches(typed));
    EXPECT_TRUE(LogbookFilter("K\xc3\x96NIG").Matches(typed));
    EXPECT_TRUE(LogbookFilter("konig").Matches(typed));

    // 820 before 1000,5 by value, where a text's order would put "1000,5" first; the time that is no
    // time stays last either way round.
    for (const bool ascending : {true, false}) {
        std::vector<const LogbookEntry*> rows{&whole, &typed};
        SortRows(rows, LogbookColumn::Fuel, ascending);
        EXPECT_EQ(rows.front(), ascending ? &whole : &typed);
        SortRows(rows, LogbookColumn::TimeEnroute, ascending);
        EXPECT_EQ(rows.back(), &typed);
    }
}

TEST(LogbookTableTest, TheFlightsTimesAreHoursAndMinutesToTheNearestMinute) {
    // The seconds are rounded to minutes before the hours are split off: 3570 s is 59.5 minutes,
    // which becomes 60 and so 1:00, not 0:60. A negative span shows as 0:00.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"},    {29, "0:00"},     {30, "0:01"},  {6420, "1:47"},     {3599, "1:00"},
        {3570, "1:00"}, {54000, "15:00"}, {-60, "0:00"}, {360000, "100:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FlownHoursMinutes(seconds), text) << seconds;
}

// A flight without its .gpx, one without a landing (a journal from before landings were kept), one
// whose .gpx has no track: their cells are empty and they sort after the flights that have the figure.
TEST(LogbookTableTest, TheFlightsColumnsSortByTheirFiguresAndFlightsWithoutThemLast) {
    const LogbookEntry firm = WholeFlight();
    const LogbookEntry soft = WholeFlight("REP04712.QVA", Flown(9000, -60.6, 2000));
    const LogbookEntry none = TypedFlight();
    // Out, On and In stay set. The air time needs Off as well as On, so its cell goes empty, while
    // the block time, from Out to In, still reads 2:05.
    GpxSummary bare = Flown();
    bare.Landing.reset();
    bare.Flown.reset();
    bare.Off.reset();
    const LogbookEntry partly =
        *TypedFlight("a flight.txt").WithFlight(std::make_shared<const GpxSummary>(bare));
    EXPECT_EQ(CellText(partly, LogbookColumn::AirTime), "");
    EXPECT_EQ(CellText(partly, LogbookColumn::BlockTime), "2:05");
    EXPECT_EQ(CellText(partly, LogbookColumn::Landing), "");
    EXPECT_EQ(CellText(partly, LogbookColumn::Flown), "");
    // The literal is in two parts because a hex escape takes in each hex digit that follows it:
    // \x92 written directly before 61 would be read as one longer escape.
    EXPECT_EQ(CellText(soft, LogbookColumn::Landing), "\xE2\x88\x92"
                                                      "61 fpm");
    EXPECT_EQ(CellText(soft, LogbookColumn::Flown), "2000 nm");
    EXPECT_EQ(CellText(soft, LogbookColumn::AirTime), "2:30");
    const struct {
        LogbookColumn column;
        bool ascending;
        std::vector<const LogbookEntry*> order;
    } cases[] = {
        {LogbookColumn::Landing, true, {&firm, &soft, &partly, &none}},
        {LogbookColumn::Landing, false, {&soft, &firm, &partly, &none}},
        {LogbookColumn::AirTime, false, {&soft, &firm, &partly, &none}},
        // Equal times keep their file names' order; the flight without a .gpx is last.
        {LogbookColumn::BlockTime, true, {&firm, &soft, &partly, &none}},
        {LogbookColumn::BlockTime, false, {&firm, &soft, &partly, &none}},
        {LogbookColumn::Flown, false, {&soft, &firm, &partly, &none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ColumnTitle(c.column) + std::string(c.ascending ? " ascending" : " descending"));
        // Starts with ties in the reverse of their expected order, so a sort that merely kept
        // equal rows as given would fail. On block time firm, soft and partly all have 7500 s and
        // fall back to their file names, where the capital R of REP04711.QVA goes before the small
        // a of "a flight.txt".
        std::vector<const LogbookEntry*> rows{&none, &partly, &soft, &firm};
        SortRows(rows, c.column, c.ascending);
        EXPECT_EQ(rows, c.order);
    }
    EXPECT_TRUE(LogbookFilter("\xE2\x88\x92"
                              "142 fpm")
                    .Matches(firm));
    EXPECT_TRUE(LogbookFilter("-142").Matches(firm)) << "the hyphen finds the minus sign";
    // The filter sees the rounded figure of the cell, so the soft landing of -60.6 is found as
    // -61.
    EXPECT_FALSE(LogbookFilter("-61").Matches(firm));
    EXPECT_TRUE(LogbookFilter("-61").Matches(soft));
    EXPECT_TRUE(LogbookFilter("2000 nm").Matches(soft));
    EXPECT_FALSE(LogbookFilter("fpm").Matches(none));
}

} // namespace
} // namespace pimalorvesta
