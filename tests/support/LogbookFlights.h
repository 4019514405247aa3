#pragma once

// The reports both toolkits' logbook window tests put in the folder: one flight of a pilot, by aircraft
// and hours en route, as the program writes it.
#include "common/TextFile.h"
#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"

#include <string>

namespace pimalorvesta::testing {

inline const PilotProfile kLogbookPilot{"Jane Doe", "KMA042", "4711", "jane@example.org",
                                        "office@example.org"};

inline ReportEntries LogbookFlight(const char* aircraft, const char* enrouteHours) {
    ReportEntries entries;
    entries.Airline = "Kormira Island Airways";
    entries.FlightCode = "0050";
    entries.Aboard = "3";
    entries.Rules = FlightRules::Ifr;
    entries.Aircraft = aircraft;
    entries.Departure = "Kormira Intl";
    entries.Destination = "Port Elvan";
    entries.DepartureHours = "08";
    entries.DepartureMinutes = "15";
    entries.EnrouteHours = enrouteHours;
    entries.EnrouteMinutes = "30";
    entries.Fuel = "12";
    entries.RouteLines = {"KMA VOR"};
    entries.Speed = "120";
    entries.Altitude = "4500";
    entries.RemarkLines = {"smooth"};
    entries.PilotName = "Jane Doe";
    return entries;
}

// The report file's bytes, dated date.
inline std::string LogbookFileBytes(const ReportEntries& entries, const std::string& name,
                                    const CalendarDate& date,
                                    ReportLayout layout = ReportLayout::FileLayout) {
    return JoinTextLines(RenderReport(entries, kLogbookPilot, name, layout, [date] { return date; }));
}

} // namespace pimalorvesta::testing
