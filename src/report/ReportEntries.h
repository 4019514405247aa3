#pragma once

#include <string>
#include <vector>

namespace pimalorvesta {

enum class FlightRules { Vfr, Ifr };

// The entries of one report exactly as the report window shows them; nothing is trimmed or checked.
struct ReportEntries {
    std::string Airline;
    std::string FlightCode;
    std::string Aboard;
    FlightRules Rules = FlightRules::Ifr;
    std::string Aircraft;
    std::string Departure;
    std::string Destination;
    std::string DepartureHours;
    std::string DepartureMinutes;
    std::string EnrouteHours;
    std::string EnrouteMinutes;
    std::string Fuel;
    std::vector<std::string> RouteLines; // as displayed, wrapped at the box's width
    std::string Speed;
    std::string Altitude;
    std::vector<std::string> RemarkLines; // as displayed, wrapped at the box's width
    std::string PilotName;
};

} // namespace pimalorvesta
