#pragma once

#include "LogbookFlights.h"
#include "ScenarioTest.h"
#include "forms/LogbookControls.h"

#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta::testing {

// The logbook's fixture: a folder of three reports written on other days and a file that is none, the
// program started on it and the logbook window made.
class LogbookWindowScenario : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        WriteBytes("pilot.dat", kPilotFile);
        WriteBytes("REP00001.TXT",
                   LogbookFileBytes(LogbookFlight("Cessna", "01"), "REP00001.TXT", {2024, 1, 15}));
        WriteBytes("REP00002.TXT",
                   LogbookFileBytes(LogbookFlight("Dash 8-300", "02"), "REP00002.TXT", {2024, 3, 2}));
        WriteBytes("REP00003.TXT",
                   LogbookFileBytes(LogbookFlight("Cessna", "00"), "REP00003.TXT", {2023, 11, 30}));
        WriteBytes("REP00004.TXT", "a note, not a report\r\n");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NE(MakeLogbook(), nullptr);
    }

    // Two of the folder's flights between airports the map knows: REP00001.TXT from Frankfurt to
    // Zurich, REP00002.TXT, the newest, from Auckland to Honolulu.
    void WriteFlightsBetweenAirportsOfTheMap() {
        ReportEntries hop = LogbookFlight("Cessna", "01");
        hop.Departure = "EDDF Frankfurt/Main";
        hop.Destination = "LSZH";
        WriteBytes("REP00001.TXT", LogbookFileBytes(hop, "REP00001.TXT", {2024, 1, 15}));
        hop.Departure = "NZAA";
        hop.Destination = "PHNL";
        WriteBytes("REP00002.TXT", LogbookFileBytes(hop, "REP00002.TXT", {2024, 3, 2}));
    }

    // The first line of the totals.
    std::string TotalsHeadline() {
        const std::string totals = Read(In(forms::LogbookControl::TotalsMemo));
        return totals.substr(0, totals.find("\r\n"));
    }
};

} // namespace pimalorvesta::testing
