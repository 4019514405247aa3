#pragma once

#include "common/FieldText.h"
#include "plan/FlightPlan.h"

#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The most characters each entry field of the report window takes, as its form says, and the most
// people its aboard control counts. The window hands them in: a plan's rules follow the form, they do
// not keep a copy of it.
struct ReportFieldLimits {
    std::size_t FlightCode;
    std::size_t Aboard;
    std::size_t Aircraft;
    std::size_t Departure;
    std::size_t Destination;
    std::size_t Route;
    std::size_t Speed;
    std::size_t Altitude;
    std::size_t Fuel;
    int MostAboard;
};

// A time of day as the report window's clock fields show it: two digits each.
struct ClockTime {
    std::string Hours;
    std::string Minutes;

    friend bool operator==(const ClockTime& left, const ClockTime& right) {
        return left.Hours == right.Hours && left.Minutes == right.Minutes;
    }
};

// What a plan puts into the report window. A field without a value is one the plan lacks, or whose
// value the field cannot take whole: the window leaves it as it is. Nothing here is saved; the pilot
// saves the report as always.
// The flight rules a plan files under, where the report's VFR/IFR choice can take them.
enum class PlanRules { Ifr, Vfr };

// The pilot's own airline, whose lines the form asks for in a form of their own: the flight as the
// line's four digits ("0050" for line0050) and the route with the departure and arrival airports' IDs.
// Empty texts: no airline is treated so.
struct OwnLines {
    std::string Airline; // its entry in the airline box, as the report naming knows it
    std::string Code;    // the code of its lines, which a plan gives as its airline
};

struct PlanFill {
    std::optional<std::string> Airline; // an entry of airline.dat, byte for byte as the list holds it
    std::optional<std::string> FlightCode;
    std::optional<std::string> Aboard;
    std::optional<std::string> Aircraft;
    std::optional<std::string> Departure;
    std::optional<std::string> Destination;
    std::optional<std::string> Route; // one line; the route box wraps it
    std::optional<std::string> Speed;
    std::optional<std::string> Altitude;
    std::optional<std::string> Fuel;        // US gallons, converted at the density FuelNote states
    std::optional<ClockTime> DepartureTime; // UTC
    std::optional<ClockTime> ArrivalTime;   // UTC
    std::optional<int> TimeZoneChange;      // 0 when both times came from the plan, as both are UTC
    std::optional<PlanRules> Rules;

    std::string FuelNote;           // the plan's figure and the density that made it gallons
    std::vector<std::string> Notes; // each value of the plan that the window did not take, and why
};

// The report window's entries for a plan. airlineEntries are the lines of airline.dat: the airline box
// takes the plan's airline only as one of them, matched by the ICAO code (the whole entry, letter case
// aside, or a word of it such as "Lufthansa (DLH)") or by name; when none or several match, it stays.
// A plan for one of ownLines' lines (its code as the plan's airline, or its entry matched) fills the
// flight and the route as the form asks for those lines; any other keeps the airline code with the
// number and the route between the airports.
//
// Values are never cut to fit a field (limits, from the report window's form), for a cut number or name
// would be a wrong one: a value longer than its field is left out and named in the notes, by
// ValueForField's rule. The route alone is shortened, at the last whole
// waypoint that fits, since its beginning is still the route flown. The fuel used is the burn en route
// and the taxi fuel, in US gallons at the density of jet fuel, or of avgas for a piston aircraft.
PlanFill FillFromPlan(const FlightPlanFacts& facts, const std::vector<std::string>& airlineEntries,
                      const ReportFieldLimits& limits, const OwnLines& ownLines = {});

// What the report window shows after filling, in lines: which fields came from which file, what
// stayed and why, and the figure and density behind the fuel. One line when nothing stayed and no
// fuel was converted. fileName is shown without its folder.
std::string DescribePlanFill(const PlanFill& fill, const std::string& fileName);

} // namespace pimalorvesta
