#pragma once

#include "logbook/LogbookEntry.h"
#include "logbook/LogbookReader.h"
#include "logbook/ReportParser.h"
#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pimalorvesta::testing {

// A report as the report window fills it in, with bytes of both code pages.
inline ReportEntries LogbookSampleEntries() {
    ReportEntries entries;
    entries.Airline = "Kormira Island Airways";
    entries.FlightCode = "QVA0117";
    entries.Aboard = "142";
    entries.Rules = FlightRules::Ifr;
    entries.Aircraft = "Dash 8-300";
    entries.Departure = "Kormira Intl (KRM)";
    entries.Destination = "Port Ys\xe8le";
    entries.DepartureHours = "09";
    entries.DepartureMinutes = "05";
    entries.EnrouteHours = "01";
    entries.EnrouteMinutes = "47";
    entries.Fuel = "820";
    entries.RouteLines = {"KRM V12 ORSEL V4 YSL", "DCT YSL"};
    entries.Speed = "270";
    entries.Altitude = "17000";
    entries.RemarkLines = {"Light chop over the straits,", "", "crew F. M\xc3\xbcller."};
    entries.PilotName = "Ana L\xf3pez";
    return entries;
}

inline PilotProfile LogbookSampleProfile() {
    return PilotProfile{"Ana L\xf3pez", "QVA214", "214", "ana.lopez@example.org", "reports@example.org"};
}

// The report file's bytes as the program writes them.
inline std::string RenderedFile(const ReportEntries& entries, const std::string& name,
                                const CalendarDate& date,
                                const PilotProfile& profile = LogbookSampleProfile(),
                                ReportLayout layout = ReportLayout::FileLayout) {
    std::string text;
    for (const std::string& line : RenderReport(entries, profile, name, layout, [date] { return date; })) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline std::vector<const LogbookEntry*>
Pointers(const std::vector<std::shared_ptr<const LogbookEntry>>& entries) {
    std::vector<const LogbookEntry*> rows;
    for (const auto& entry : entries)
        rows.push_back(entry.get());
    return rows;
}

// Every field of two parsed reports, each difference named.
inline void ExpectSameReport(const ParsedReport& actual, const ParsedReport& expected) {
    const ReportEntries& a = actual.Entries;
    const ReportEntries& e = expected.Entries;
    EXPECT_EQ(actual.Layout, expected.Layout);
    EXPECT_EQ(a.Airline, e.Airline);
    EXPECT_EQ(a.FlightCode, e.FlightCode);
    EXPECT_EQ(a.Aboard, e.Aboard);
    EXPECT_EQ(a.Rules, e.Rules);
    EXPECT_EQ(actual.Rules, expected.Rules);
    EXPECT_EQ(a.Aircraft, e.Aircraft);
    EXPECT_EQ(a.Departure, e.Departure);
    EXPECT_EQ(a.Destination, e.Destination);
    EXPECT_EQ(a.DepartureHours, e.DepartureHours);
    EXPECT_EQ(a.DepartureMinutes, e.DepartureMinutes);
    EXPECT_EQ(a.EnrouteHours, e.EnrouteHours);
    EXPECT_EQ(a.EnrouteMinutes, e.EnrouteMinutes);
    EXPECT_EQ(a.Fuel, e.Fuel);
    EXPECT_EQ(a.RouteLines, e.RouteLines);
    EXPECT_EQ(a.Speed, e.Speed);
    EXPECT_EQ(a.Altitude, e.Altitude);
    EXPECT_EQ(a.RemarkLines, e.RemarkLines);
    EXPECT_EQ(a.PilotName, e.PilotName);
    EXPECT_EQ(actual.ReportName, expected.ReportName);
    EXPECT_EQ(actual.DateText, expected.DateText);
    EXPECT_EQ(actual.Date.has_value(), expected.Date.has_value());
    if (actual.Date && expected.Date) {
        EXPECT_EQ(actual.Date->Year, expected.Date->Year);
        EXPECT_EQ(actual.Date->Month, expected.Date->Month);
        EXPECT_EQ(actual.Date->Day, expected.Date->Day);
    }
    EXPECT_EQ(actual.Profile.Callsign, expected.Profile.Callsign);
    EXPECT_EQ(actual.Profile.MemberNumber, expected.Profile.MemberNumber);
    EXPECT_EQ(actual.Profile.EMail, expected.Profile.EMail);
    EXPECT_EQ(actual.Complete, expected.Complete);
}

// Everything one reading of the folder brought, batch by batch.
struct ReadingResult {
    std::vector<LogbookEntryPointer> Rows;
    std::vector<NotAReport> NotReports;
    std::size_t OtherFiles = 0;
    std::string Error;
    std::size_t Batches = 0;
    bool Restarted = false;
};

// Starts a reading and takes its progress as a window would, until it has finished. A reading that
// never finishes fails the test after a minute instead of hanging it.
inline ReadingResult ReadToTheEnd(LogbookReader& reader) {
    reader.Start();
    ReadingResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        LogbookProgress progress = reader.Take();
        if (progress.Restarted) {
            result.Restarted = true;
            result.Rows.clear();
        }
        if (!progress.Rows.empty())
            ++result.Batches;
        result.Rows.insert(result.Rows.end(), progress.Rows.begin(), progress.Rows.end());
        if (progress.Finished) {
            result.NotReports = progress.NotReports;
            result.OtherFiles = progress.OtherFiles;
            result.Error = progress.Error;
            return result;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the reading did not finish within a minute";
            reader.Cancel();
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline std::vector<std::string> FileNames(const std::vector<LogbookEntryPointer>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row->FileName());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pimalorvesta::testing
