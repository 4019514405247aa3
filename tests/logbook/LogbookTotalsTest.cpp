#include "logbook/LogbookTotals.h"

#include "LogbookFixtures.h"
#include "TempWorkingDir.h"
#include "logbook/LogbookReader.h"
#include "logbook/LogbookTable.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::LogbookSampleEntries;
using testing::Pointers;
using testing::ReadingResult;
using testing::ReadToTheEnd;
using testing::RenderedFile;
using testing::TempWorkingDirTest;

struct Flight {
    const char* file;
    CalendarDate date; // a year of 0 leaves the date line unreadable
    const char* airline;
    const char* aircraft;
    const char* departure; // hh:mm
    const char* enroute;   // hh:mm
};

// The fixture folder: a flight of 23:59 en route, flights across midnight at the end of a month and
// of a year, one without a readable date, one with a negative time en route, the same aircraft written
// by the Windows program and by this one, and with a trailing blank.
const Flight kFlights[] = {
    {"REP00001.QVA", {2026, 3, 7}, "Kormira Island Airways", "Dash 8-300", "09:05", "01:47"},
    {"REP00002.QVA", {2026, 3, 31}, "Kormira Island Airways", "Dash 8-300", "23:30", "01:00"},
    {"REP00003.QVE", {2026, 2, 14}, "Kormira Executive Charter", "Learjet 45", "00:00", "23:59"},
    {"REP00004.TXT", {2025, 12, 31}, "KorMira Island Airways", "Cessna", "23:50", "00:45"},
    {"REP00005.TXT", {0, 0, 0}, "KorMira Island Airways", "Cessna ", "10:00", "02:00"},
    {"REP00006.QVP",
     {2025, 6, 1},
     "Kormira Inland Post",
     "Dornier D\xfc"
     "228",
     "08:00",
     "-4:30"},
    {"REP00007.QVP",
     {2024, 4, 1},
     "Kormira Inland Post",
     "Dornier D\xc3\xbc"
     "228",
     "08:00",
     "00:30"},
    {"REP00008.QVP", {2024, 3, 31}, "Kormira Inland Post", "Cessna", "08:00", "00:10"},
};

class LogbookTotalsTest : public TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        for (const Flight& flight : kFlights) {
            ReportEntries entries = LogbookSampleEntries();
            entries.Airline = flight.airline;
            entries.Aircraft = flight.aircraft;
            const std::string departure = flight.departure;
            const std::string enroute = flight.enroute;
            entries.DepartureHours = departure.substr(0, departure.find(':'));
            entries.DepartureMinutes = departure.substr(departure.find(':') + 1);
            entries.EnrouteHours = enroute.substr(0, enroute.find(':'));
            entries.EnrouteMinutes = enroute.substr(enroute.find(':') + 1);
            std::string text = RenderedFile(entries, flight.file,
                                            flight.date.Year == 0 ? CalendarDate{2026, 3, 9} : flight.date);
            if (flight.date.Year == 0)
                text.replace(text.find("2026/3/9"), 8, "9th March");
            WriteBytes(flight.file, text);
        }
        LogbookReader reader(".");
        m_result = ReadToTheEnd(reader);
        ASSERT_EQ(m_result.Rows.size(), std::size(kFlights));
    }

    std::vector<const LogbookEntry*> Rows() const { return Pointers(m_result.Rows); }

    ReadingResult m_result;
};

std::string Shown(const FlightHours& hours) {
    return std::to_string(hours.Flights) + " flights, " + FormatHours(hours.Minutes) + " h, " +
           std::to_string(hours.FlightsWithoutTime) + " without time";
}

template <typename Key, typename Describe>
std::map<std::string, std::string> ByKey(const std::vector<std::pair<Key, FlightHours>>& groups,
                                         Describe describe) {
    std::map<std::string, std::string> shown;
    for (const auto& [key, hours] : groups)
        shown[describe(key)] = Shown(hours);
    return shown;
}

TEST_F(LogbookTotalsTest, TotalsCountEveryFlightAndItsHoursOverallPerAircraftAirlineMonthAndYear) {
    const LogbookTotals totals = ComputeTotals(Rows());
    // 107 + 60 + 1439 + 45 + 120 + 30 + 10 minutes; the negative time en route adds nothing.
    EXPECT_EQ(Shown(totals.All), "8 flights, 30:11 h, 1 without time");
    EXPECT_EQ(totals.FlightsWithoutDate, 1u);

    auto same = [](const std::string& key) { return key; };
    EXPECT_EQ(ByKey(totals.ByAircraft, same), (std::map<std::string, std::string>{
                                                  {"Cessna", "3 flights, 2:55 h, 0 without time"},
                                                  {"Dash 8-300", "2 flights, 2:47 h, 0 without time"},
                                                  {"Dornier D\xc3\xbc"
                                                   "228",
                                                   "2 flights, 0:30 h, 1 without time"},
                                                  {"Learjet 45", "1 flights, 23:59 h, 0 without time"},
                                              }));
    EXPECT_EQ(ByKey(totals.ByAirline, same),
              (std::map<std::string, std::string>{
                  // Two spellings of one airline, two flights each: the first in byte order names it.
                  {"KorMira Island Airways", "4 flights, 5:32 h, 0 without time"},
                  {"Kormira Executive Charter", "1 flights, 23:59 h, 0 without time"},
                  {"Kormira Inland Post", "3 flights, 0:40 h, 1 without time"},
              }));
    // A flight counts wholly in the month and year it began, across midnight too.
    EXPECT_EQ(ByKey(totals.ByMonth, MonthName), (std::map<std::string, std::string>{
                                                    {"March 2024", "1 flights, 0:10 h, 0 without time"},
                                                    {"April 2024", "1 flights, 0:30 h, 0 without time"},
                                                    {"June 2025", "1 flights, 0:00 h, 1 without time"},
                                                    {"December 2025", "1 flights, 0:45 h, 0 without time"},
                                                    {"February 2026", "1 flights, 23:59 h, 0 without time"},
                                                    {"March 2026", "2 flights, 2:47 h, 0 without time"},
                                                }));
    auto year = [](int value) { return std::to_string(value); };
    EXPECT_EQ(ByKey(totals.ByYear, year), (std::map<std::string, std::string>{
                                              {"2024", "2 flights, 0:40 h, 0 without time"},
                                              {"2025", "2 flights, 0:45 h, 1 without time"},
                                              {"2026", "3 flights, 26:46 h, 0 without time"},
                                          }));

    // Listed in the order the window shows them: months and years oldest first, names ignoring case.
    ASSERT_EQ(totals.ByMonth.size(), 6u);
    EXPECT_EQ(MonthName(totals.ByMonth.front().first), "March 2024");
    EXPECT_EQ(MonthName(totals.ByMonth.back().first), "March 2026");
    std::vector<std::string> airlines;
    for (const auto& group : totals.ByAirline)
        airlines.push_back(group.first);
    EXPECT_EQ(airlines, (std::vector<std::string>{"Kormira Executive Charter", "Kormira Inland Post",
                                                  "KorMira Island Airways"}));
}

// Flights of one aircraft, spelt by hand in many ways, with their totals.
class LogbookSpellingsTest : public TempWorkingDirTest {
protected:
    std::vector<std::pair<std::string, FlightHours>>
    AircraftTotals(const std::vector<const char*>& aircraft) {
        for (std::size_t i = 0; i < aircraft.size(); ++i) {
            ReportEntries entries = LogbookSampleEntries();
            entries.Aircraft = aircraft[i];
            const std::string name = "REP1000" + std::to_string(i) + ".TXT";
            WriteBytes(name, RenderedFile(entries, name, CalendarDate{2026, 3, 9}));
        }
        LogbookReader reader(".");
        m_result = ReadToTheEnd(reader);
        return ComputeTotals(Pointers(m_result.Rows)).ByAircraft;
    }

    ReadingResult m_result;
};

TEST_F(LogbookSpellingsTest, BlanksAndLetterCaseMakeNoNewAircraft) {
    const struct {
        std::vector<const char*> aircraft;
        std::vector<std::string> groups; // name: flights
    } cases[] = {
        {{"Learjet 45", " learjet 45"}, {"Learjet 45: 2"}},
        {{"learjet 45", "LEARJET 45 ", "learjet  45", "Learjet\t45"}, {"learjet 45: 4"}},
        // The spelling of most flights names the group, whichever comes first.
        {{"LEARJET 45", "Learjet 45", "Learjet 45", "Cessna"}, {"Cessna: 1", "Learjet 45: 3"}},
        {{"Dornier D\xfc"
          "228",
          "dornier d\xc3\x9c"
          "228",
          "Dornier Du228"},
         {"Dornier Du228: 1", "Dornier D\xc3\xbc"
                              "228: 2"}},
        {{"", "  ", "Cessna"}, {": 2", "Cessna: 1"}},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups.front());
        const std::string sub = "case" + std::to_string(folder++);
        std::vector<std::string> groups;
        // Each case in a folder of its own.
        std::filesystem::create_directory(sub);
        std::filesystem::current_path(sub);
        for (const auto& [name, hours] : AircraftTotals(c.aircraft))
            groups.push_back(name + ": " + std::to_string(hours.Flights));
        std::filesystem::current_path("..");
        EXPECT_EQ(groups, c.groups);
    }
}

// A folder where the pilot copied reports in a file manager, and edited one copy.
class LogbookCopiesTest : public TempWorkingDirTest {
protected:
    void Write(const std::string& file, const std::string& reportName, const char* fuel = "820") {
        ReportEntries entries = LogbookSampleEntries();
        entries.Fuel = fuel;
        WriteBytes(file, RenderedFile(entries, reportName, CalendarDate{2026, 3, 9}));
    }

    std::vector<std::string> Copies() {
        LogbookReader reader(".");
        m_result = ReadToTheEnd(reader);
        std::vector<std::string> copies;
        for (const ReportCopy& copy : FindCopies(Pointers(m_result.Rows)))
            copies.push_back(copy.Copy->FileName() + " of " + copy.Original->FileName());
        return copies;
    }

    ReadingResult m_result;
};

TEST_F(LogbookCopiesTest, AFileHoldingAnotherFilesReportIsACopyOfTheFileNamedAfterIt) {
    Write("REP61236 - Kopie.TXT", "REP61236.TXT");
    Write("REP61236.TXT", "REP61236.TXT");
    Write("REP61236 - Kopie (2).TXT", "REP61236.TXT");
    Write("Copy of REP61236.TXT", "REP61236.TXT");
    // The same flight under another report number: a flight of its own.
    Write("REP61237.TXT", "REP61237.TXT");
    // A copy edited afterwards is a report of its own.
    Write("REP61236 - edited.TXT", "REP61236.TXT", "900");
    // Without the file named after them, the copy of the shortest name counts.
    Write("REP61240 - Kopie (2).TXT", "REP61240.TXT");
    Write("REP61240 - Kopie.TXT", "REP61240.TXT");
    EXPECT_EQ(Copies(), (std::vector<std::string>{
                            "Copy of REP61236.TXT of REP61236.TXT",
                            "REP61236 - Kopie (2).TXT of REP61236.TXT",
                            "REP61236 - Kopie.TXT of REP61236.TXT",
                            "REP61240 - Kopie (2).TXT of REP61240 - Kopie.TXT",
                        }));
}

TEST_F(LogbookCopiesTest, AFolderWithoutCopiesHasNone) {
    Write("REP61236.TXT", "REP61236.TXT");
    Write("REP61237.TXT", "REP61237.TXT");
    EXPECT_EQ(Copies(), std::vector<std::string>{});
}

TEST(FoldForSearchTest, LetterCaseAndAccentsOfWindows1252LettersFoldAway) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Z\xc3\xbcrich", "zurich"},
        {"Z\xc3\x9cRICH", "zurich"},
        {"\xc3\x80\xc3\x81\xc3\x82\xc3\x83\xc3\x84\xc3\x85", "aaaaaa"},
        {"\xc3\x87"
         "a \xc3\xa7"
         "a",
         "ca ca"},
        {"Stra\xc3\x9f"
         "e",
         "strasse"},
        {"\xc3\x86r\xc3\xb8 \xc3\x98", "aero o"},
        {"\xc3\x9e\xc3\xb3r", "thor"},
        {"\xc5\xa0koda \xc5\xbd\xc3\xa1r \xc5\x92uvre \xc5\xb8", "skoda zar oeuvre y"},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         "lodz"},
        {"\xc4\xb2ssel", "ijssel"},
        // Signs, other scripts and bytes that are no UTF-8 stay as they are.
        {"2\xc3\x97"
         "3 \xc3\xb7",
         "2\xc3\x97"
         "3 \xc3\xb7"},
        {"\xd0\x9c\xd0\xb8\xd1\x80", "\xd0\x9c\xd0\xb8\xd1\x80"},
        {"\xc3", "\xc3"},
        {"a\xc3(", "a\xc3("},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST_F(LogbookTotalsTest, TheChartHasABarForEachOfTheLast24MonthsEmptyOnesIncluded) {
    const std::vector<MonthBar> bars = HoursPerMonth(Rows(), CalendarDate{2026, 3, 15});
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(MonthName(bars.front().Month), "April 2024") << "March 2024 is the 25th month back";
    EXPECT_EQ(MonthName(bars.back().Month), "March 2026");
    std::map<std::string, std::string> filled;
    std::int64_t minutes = 0;
    for (const MonthBar& bar : bars) {
        minutes += bar.Minutes;
        if (bar.Flights > 0)
            filled[MonthName(bar.Month)] = std::to_string(bar.Flights) + " / " + FormatHours(bar.Minutes);
    }
    EXPECT_EQ(filled, (std::map<std::string, std::string>{
                          {"April 2024", "1 / 0:30"},
                          {"June 2025", "1 / 0:00"},
                          {"December 2025", "1 / 0:45"},
                          {"February 2026", "1 / 23:59"},
                          {"March 2026", "2 / 2:47"},
                      }));
    EXPECT_EQ(minutes, 30 + 45 + 1439 + 167);

    const std::vector<MonthBar> january = HoursPerMonth(Rows(), CalendarDate{2026, 1, 1}, 3);
    ASSERT_EQ(january.size(), 3u);
    EXPECT_EQ(MonthName(january[0].Month), "November 2025");
    EXPECT_EQ(MonthName(january[1].Month), "December 2025");
    EXPECT_EQ(january[1].Minutes, 45);
    EXPECT_EQ(MonthName(january[2].Month), "January 2026");
}

TEST_F(LogbookTotalsTest, SortingByAnyColumnKeepsRowsWithoutAValueLast) {
    auto sorted = [this](LogbookColumn column, bool ascending) {
        std::vector<const LogbookEntry*> rows = Rows();
        SortRows(rows, column, ascending);
        std::vector<std::string> names;
        for (const LogbookEntry* row : rows)
            names.push_back(row->FileName().substr(3, 5));
        return names;
    };
    using Order = std::vector<std::string>;
    EXPECT_EQ(sorted(LogbookColumn::Date, true),
              (Order{"00008", "00007", "00006", "00004", "00003", "00001", "00002", "00005"}));
    EXPECT_EQ(sorted(LogbookColumn::Date, false),
              (Order{"00002", "00001", "00003", "00004", "00006", "00007", "00008", "00005"}));
    EXPECT_EQ(sorted(LogbookColumn::TimeEnroute, true),
              (Order{"00008", "00007", "00004", "00002", "00001", "00005", "00003", "00006"}));
    EXPECT_EQ(sorted(LogbookColumn::DepartureTime, false),
              (Order{"00004", "00002", "00005", "00001", "00006", "00007", "00008", "00003"}));
    // Texts ignore letter case; equal texts stay in file-name order, either way round.
    EXPECT_EQ(sorted(LogbookColumn::Airline, true),
              (Order{"00003", "00006", "00007", "00008", "00001", "00002", "00004", "00005"}));
    EXPECT_EQ(sorted(LogbookColumn::Aircraft, false),
              (Order{"00003", "00006", "00007", "00001", "00002", "00005", "00004", "00008"}));
    EXPECT_EQ(sorted(LogbookColumn::ReportNumber, false),
              (Order{"00008", "00007", "00006", "00005", "00004", "00003", "00002", "00001"}));
}

TEST_F(LogbookTotalsTest, TheFilterFindsEveryWordInAnyCellRouteRemarkOrFileName) {
    auto matching = [this](const std::string& filter) {
        const LogbookFilter chosen(filter);
        std::vector<std::string> names;
        for (const LogbookEntry* row : Rows()) {
            if (chosen.Matches(*row))
                names.push_back(row->FileName().substr(3, 5));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    using Found = std::vector<std::string>;
    EXPECT_EQ(matching("").size(), 8u);
    EXPECT_EQ(matching("   ").size(), 8u);
    EXPECT_EQ(matching("cessna"), (Found{"00004", "00005", "00008"}));
    EXPECT_EQ(matching("CESSNA 2024"), (Found{"00008"}));
    EXPECT_EQ(matching("inland post"), (Found{"00006", "00007", "00008"}));
    // One letter typed in UTF-8 finds it in either code page, in either case.
    EXPECT_EQ(matching("D\xc3\xbc"), (Found{"00006", "00007"}));
    EXPECT_EQ(matching("D\xc3\x9c"), (Found{"00006", "00007"}));
    // Accents are ignored too, whichever side has them.
    EXPECT_EQ(matching("dornier du228"), (Found{"00006", "00007"}));
    EXPECT_EQ(matching("port ysele"), matching(""));
    EXPECT_EQ(matching("m\xc3\xbcller"), matching("MULLER"));
    EXPECT_EQ(matching("ORSEL"),
              (Found{"00001", "00002", "00003", "00004", "00005", "00006", "00007", "00008"}));
    EXPECT_EQ(matching("straits qve"), (Found{"00003"}));
    EXPECT_EQ(matching("9th"), (Found{"00005"}));
    EXPECT_EQ(matching("Learjet Cessna"), Found{});
}

// Flights with their .gpx: two whole ones, one whose recording began after OFF (no air time, no track),
// and the flights without one, which add nothing; filtered rows add only their own.
TEST(FlownTotalsTest, AirAndBlockTimesAndTheDistanceFlownOfTheFlightsWithTheirGpx) {
    auto entry = [](const std::string& name, std::optional<std::int64_t> air, std::int64_t block,
                    std::optional<double> nm) {
        ParsedReport report;
        report.Entries = LogbookSampleEntries();
        const LogbookEntry plain(name, FileStamp{}, report);
        GpxSummary flight;
        flight.Out = 1772877600;
        flight.In = *flight.Out + block;
        if (air) {
            flight.Off = *flight.Out + 300;
            flight.On = *flight.Off + *air;
        }
        if (nm)
            flight.Flown = GpxTrackFigures{{0, 0}, {1, 1}, *nm};
        return plain.WithFlight(std::make_shared<const GpxSummary>(flight));
    };
    ParsedReport report;
    report.Entries = LogbookSampleEntries();
    const LogbookEntry without("REP00009.TXT", FileStamp{}, report);
    const LogbookEntryPointer one = entry("REP00001.TXT", 6420, 7500, 118.3);  // 1:47, 2:05
    const LogbookEntryPointer two = entry("REP00002.TXT", 3629, 4229, 250.45); // 1:00 29 s, 1:10 29 s
    const LogbookEntryPointer late = entry("REP00003.TXT", std::nullopt, 1830, std::nullopt);

    const FlownTotals all = ComputeTotals({one.get(), &without, two.get(), late.get()}).Flown;
    EXPECT_EQ(all.Flights, 3u);
    EXPECT_EQ(all.AirSeconds, 6420 + 3629);
    EXPECT_EQ(all.BlockSeconds, 7500 + 4229 + 1830);
    EXPECT_DOUBLE_EQ(all.DistanceNm, 118.3 + 250.45);
    EXPECT_EQ(FormatSecondsAsHours(all.AirSeconds), "2:47") << "the sum rounds, not each flight";
    EXPECT_EQ(FormatSecondsAsHours(all.BlockSeconds), "3:46");

    const FlownTotals shown = ComputeTotals({&without, late.get()}).Flown;
    EXPECT_EQ(shown.Flights, 1u);
    EXPECT_EQ(shown.AirSeconds, 0);
    EXPECT_EQ(shown.BlockSeconds, 1830);
    EXPECT_EQ(shown.DistanceNm, 0);
    EXPECT_EQ(ComputeTotals({&without}).Flown.Flights, 0u);
    // The hours en route are the reports' own, whatever the .gpx says.
    EXPECT_EQ(ComputeTotals({one.get()}).All.Minutes, 107);

    const std::pair<std::int64_t, const char*> cases[] = {{0, "0:00"},    {29, "0:00"},       {30, "0:01"},
                                                          {3599, "1:00"}, {360000, "100:00"}, {-90, "-0:02"},
                                                          {-29, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatSecondsAsHours(seconds), text) << seconds;
}

TEST(ChartTopTest, TheScaleEndsAtRoundHoursAboveTheLongestBar) {
    const struct {
        std::int64_t longest;
        std::int64_t top;
    } cases[] = {{0, 60},    {1, 60},     {60, 60},     {61, 120},     {121, 300},
                 {301, 600}, {601, 1200}, {3001, 6000}, {30001, 60000}};
    for (const auto& c : cases) {
        std::vector<MonthBar> bars(3);
        bars[1].Minutes = c.longest;
        EXPECT_EQ(ChartTopMinutes(bars), c.top) << c.longest;
    }
    EXPECT_EQ(ChartTopMinutes({}), 60);
}

TEST(FormatHoursTest, HoursRunPastADay) {
    const struct {
        std::int64_t minutes;
        const char* text;
    } cases[] = {{0, "0:00"},     {59, "0:59"},        {60, "1:00"},  {1439, "23:59"},
                 {1440, "24:00"}, {100000, "1666:40"}, {-90, "-1:30"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatHours(c.minutes), c.text);
}

} // namespace
} // namespace pimalorvesta
