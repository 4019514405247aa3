#include "LogbookFolder.h"

#include "logbook/FlightGpx.h"
#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace pimalorvesta::bench {

// Reports as pilots write them: a handful of airlines and aircraft, airports, a route, a few remarks.
std::vector<std::string> WriteReports(std::size_t count) {
    static const char* const kAirlines[] = {"Kormira Island Airways", "Kormira Executive Charter",
                                            "Kormira Inland Post", "KorMira Island Airways"};
    static const char* const kAircraft[] = {"Dash 8-300",  "Cessna 172", "Boeing 737-800", "Learjet 45",
                                            "Dornier 228", "ATR 72-600", "Piper PA-28",    "Beech 1900D"};
    static const char* const kAirports[] = {
        "Kormira Intl (KRM)", "Port Ysele (YSL)", "EDDF Frankfurt", "Orsel Field", "KJFK", "Laneth (LNT)"};
    static const char* const kRemarks[] = {"Smooth flight, light chop over the straits.",
                                           "Held twice over ORSEL for traffic.", "Crew: F. Mueller and Mira.",
                                           "Landed on runway 27 with a gusty crosswind."};
    std::mt19937 random(15);
    auto pick = [&random](auto& table) { return table[random() % std::size(table)]; };
    const PilotProfile profile{"Ana Lopez", "QVA214", "214", "ana.lopez@example.org", "reports@example.org"};
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ReportEntries entries;
        entries.Airline = pick(kAirlines);
        entries.FlightCode = std::to_string(random() % 10000);
        entries.Aboard = std::to_string(1 + random() % 200);
        entries.Rules = random() % 2 ? FlightRules::Vfr : FlightRules::Ifr;
        entries.Aircraft = pick(kAircraft);
        entries.Departure = pick(kAirports);
        entries.Destination = pick(kAirports);
        entries.DepartureHours = std::to_string(10 + random() % 14);
        entries.DepartureMinutes = std::to_string(10 + random() % 50);
        entries.EnrouteHours = "0" + std::to_string(random() % 10);
        entries.EnrouteMinutes = std::to_string(10 + random() % 50);
        entries.Fuel = std::to_string(random() % 5000);
        entries.RouteLines = {"KRM V12 ORSEL V4 YSL DCT LNT"};
        entries.Speed = std::to_string(100 + random() % 400);
        entries.Altitude = std::to_string(1000 * (1 + random() % 40));
        for (std::size_t remark = random() % 4; remark > 0; --remark)
            entries.RemarkLines.push_back(pick(kRemarks));
        entries.PilotName = profile.Name;
        char name[32];
        std::snprintf(name, sizeof name, "REP%05zu.TXT", i);
        const CalendarDate date{2023 + static_cast<int>(random() % 4), 1 + static_cast<int>(random() % 12),
                                1 + static_cast<int>(random() % 28)};
        std::ofstream out(name, std::ios::binary);
        for (const std::string& line :
             RenderReport(entries, profile, name, ReportLayout::FileLayout, [date] { return date; }))
            out << line << "\r\n";
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> WriteFlights(const std::vector<std::string>& reports, std::size_t fewest,
                                      std::size_t most) {
    std::mt19937 random(28);
    std::vector<std::string> names;
    names.reserve(reports.size());
    for (const std::string& report : reports) {
        const std::size_t points = fewest + random() % (most - fewest + 1);
        GpxFlight flight;
        GpxSummary& s = flight.Summary;
        const std::int64_t out = 1672531200 + static_cast<std::int64_t>(random() % (4 * 365)) * 86400;
        double lat = -60 + (random() % 12000) / 100.0;
        double lon = -180 + (random() % 36000) / 100.0;
        const double heading = (random() % 360) * 3.14159265358979 / 180;
        const double cruiseFt = 4000 + random() % 33000;
        // A point every 5 s away from the ground, every 1 s in the first and last tenth of the flight.
        const std::size_t nearGround = points / 10;
        std::int64_t utc = out;
        double fuel = 2000 + random() % 20000;
        for (std::size_t i = 0; i < points; ++i) {
            const bool low = i < nearGround || i >= points - nearGround;
            utc += low ? 1 : 5;
            const double part = static_cast<double>(i) / static_cast<double>(points - 1);
            const double height = part < 0.2   ? cruiseFt * part / 0.2
                                  : part > 0.8 ? cruiseFt * (1 - part) / 0.2
                                               : cruiseFt;
            const double knots = low ? 80 + 60 * part : 250 + height / 100;
            const double nm = knots * (low ? 1 : 5) / 3600;
            lat += nm / 60 * std::cos(heading);
            lon += nm / 60 * std::sin(heading) / std::max(0.2, std::cos(lat * 3.14159265358979 / 180));
            lat = std::max(-89.0, std::min(89.0, lat));
            if (lon > 180)
                lon -= 360;
            if (lon < -180)
                lon += 360;
            fuel -= 0.02;
            flight.Track.push_back({utc, lat, lon, height + 50, knots, fuel});
        }
        s.Out = out;
        s.Off = flight.Track[nearGround].Utc;
        s.On = flight.Track[points - nearGround].Utc;
        s.In = flight.Track.back().Utc;
        s.Landing = GpxLanding{-50.0 - random() % 600,        1.0 + (random() % 80) / 100.0, 3, 0, 120,
                               static_cast<int>(random() % 3)};
        s.FuelAtOutGallons = flight.Track.front().FuelGallons;
        s.FuelAtInGallons = flight.Track.back().FuelGallons;
        const std::string name = GpxNameFor(report);
        std::ofstream file(name, std::ios::binary);
        file << FlightGpxText(flight);
        names.push_back(name);
    }
    return names;
}

std::vector<LogbookEntryPointer> ReadAll(LogbookReader& reader) {
    std::vector<LogbookEntryPointer> rows;
    reader.Start();
    for (;;) {
        LogbookProgress progress = reader.Take();
        if (progress.Restarted)
            rows.clear();
        rows.insert(rows.end(), progress.Rows.begin(), progress.Rows.end());
        if (progress.Finished)
            return rows;
        // As the window's timer: the reading thread has the processor to itself in between.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace pimalorvesta::bench
