// The flight as flown in the logbook window, the same on every toolkit: the .gpx kept beside a report
// gives its row the air and block times, the landing and the distance flown, and the totals a line.
#include "LogbookWindowScenario.h"
#include "logbook/FlightGpx.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::In;
using testing::LogbookWindowScenario;
using Names = std::vector<std::string>;
using Logbook = forms::LogbookControl;

const std::string kMinus = "\xE2\x88\x92";

// A recorded flight: air and block seconds, the landing's sink, and a track north along a meridian of
// degrees' length (60.04 nm each on the FAI sphere).
GpxFlight Recorded(std::int64_t air, std::int64_t block, double sinkFpm, double degrees) {
    GpxFlight flight;
    GpxSummary& s = flight.Summary;
    s.Out = 1709370000; // 2 March 2024
    s.Off = *s.Out + 300;
    s.On = *s.Off + air;
    s.In = *s.Out + block;
    s.Landing = GpxLanding{sinkFpm, 1.2, 3, 0, 110, 0};
    flight.Track = {
        {*s.Out, 50, 8, 300, 0, 500}, {*s.Off, 50, 8, 300, 80, 490}, {*s.In, 50 + degrees, 8, 300, 0, 400}};
    return flight;
}

using FlownLogbookScenario = LogbookWindowScenario;

TEST_F(FlownLogbookScenario, ARecordedFlightShowsItsTimesLandingAndDistanceSortsByThemAndIsTotalled) {
    // The newest report (2024-03-02) and the oldest (2023-11-30) were recorded; the middle one was not.
    WriteFlightGpx(GpxNameFor("REP00002.TXT"), Recorded(6420, 7500, -142.4, 2));
    WriteFlightGpx(GpxNameFor("REP00003.TXT"), Recorded(1500, 2100, -388, 0.5));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(CellsOf(LogbookColumn::Date), (Names{"2024-03-02", "2024-01-15", "2023-11-30"}));
    EXPECT_EQ(CellsOf(LogbookColumn::AirTime), (Names{"1:47", "", "0:25"}));
    EXPECT_EQ(CellsOf(LogbookColumn::BlockTime), (Names{"2:05", "", "0:35"}));
    EXPECT_EQ(CellsOf(LogbookColumn::Landing), (Names{kMinus + "142 fpm", "", kMinus + "388 fpm"}));
    EXPECT_EQ(CellsOf(LogbookColumn::Flown), (Names{"120 nm", "", "30 nm"}));
    const std::string totals = Read(In(Logbook::TotalsMemo));
    EXPECT_EQ(
        totals.substr(0, totals.find("\r\n", totals.find("\r\n") + 2)),
        "All 3 flights, 4:30 h en route\r\nRecorded: 2 flights, air 2:12 h, block 2:40 h, 150 nm flown");

    // The first click shows the firmest landing first; the flight without a .gpx stays last.
    ClickHeaderOf(LogbookColumn::Landing);
    EXPECT_EQ(CellsOf(LogbookColumn::Landing), (Names{kMinus + "388 fpm", kMinus + "142 fpm", ""}));
    ClickHeaderOf(LogbookColumn::AirTime);
    EXPECT_EQ(CellsOf(LogbookColumn::AirTime), (Names{"1:47", "0:25", ""})) << "the longest first";
    ClickHeaderOf(LogbookColumn::AirTime);
    EXPECT_EQ(CellsOf(LogbookColumn::AirTime), (Names{"0:25", "1:47", ""}));

    // The filter finds a landing typed with the keyboard's hyphen.
    TypeInto(In(Logbook::FilterEdit), "-388");
    EXPECT_EQ(CellsOf(LogbookColumn::Date), (Names{"2023-11-30"}));
    EXPECT_EQ(TotalsHeadline(), "Shown: 1 flight, 0:30 h en route");
    TypeInto(In(Logbook::FilterEdit), "");

    // A .gpx removed, or replaced by a later save, is seen when the logbook is active again.
    std::filesystem::remove(GpxNameFor("REP00003.TXT"));
    WriteFlightGpx(GpxNameFor("REP00001.TXT"), Recorded(3540, 4000, -95.6, 1));
    ASSERT_NO_FATAL_FAILURE(ActivateLogbook());
    ClickHeaderOf(LogbookColumn::Date); // the newest first again
    EXPECT_EQ(CellsOf(LogbookColumn::Date), (Names{"2024-03-02", "2024-01-15", "2023-11-30"}));
    EXPECT_EQ(CellsOf(LogbookColumn::Landing), (Names{kMinus + "142 fpm", kMinus + "96 fpm", ""}));
    EXPECT_EQ(CellsOf(LogbookColumn::AirTime), (Names{"1:47", "0:59", ""}));
}

} // namespace
} // namespace pimalorvesta
