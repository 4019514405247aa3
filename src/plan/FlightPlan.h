#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pimalorvesta {

// A flight plan file as the planners write them: the operational flight plan that SimBrief offers as an
// XML download, or an X-Plane 11/12 .fms file. Reading one yields what the plan says about the flight,
// each item only where the file has it; turning that into the report's entries is PlanFill's work.

enum class PlanFormat { SimBrief, XPlane };

// Texts are the file's own bytes (UTF-8 for XML) with every run of blanks, tabs and line breaks made
// one blank and none at either end; an item that would be empty is absent.
struct FlightPlanFacts {
    PlanFormat Format = PlanFormat::SimBrief;
    std::optional<std::string> AirlineCode; // the ICAO airline designator
    std::optional<std::string> FlightNumber;
    std::optional<std::string> AircraftName;
    std::optional<std::string> AircraftType; // the ICAO type designator
    std::optional<std::string> DepartureCode;
    std::optional<std::string> DepartureName;
    std::optional<std::string> DestinationCode;
    std::optional<std::string> DestinationName;
    std::optional<std::string> Route;
    std::optional<std::string> CruiseAltitude; // feet
    std::optional<std::string> CruiseSpeed;    // knots, true airspeed
    std::optional<std::string> EnrouteBurn;
    std::optional<std::string> TaxiFuel;
    std::optional<std::string> WeightUnit; // of the fuel figures, as the plan names it ("kgs", "lbs")
    std::optional<std::string> PassengerCount;
    std::optional<std::string> ScheduledOut; // off-block, UTC, seconds since 1970
    std::optional<std::string> ScheduledIn;  // on-block, UTC, seconds since 1970
    std::optional<std::string> FlightRules;  // the ICAO flight plan's letter: I, V, Y or Z
};

// Larger files are refused unread: a real plan is a few hundred kilobytes at most.
inline constexpr std::uint64_t kMaxPlanFileBytes = 20u * 1024u * 1024u;

// Reads the plan file name, whichever of the two formats it is in. Throws FileError, with a message
// naming the file, for a file that cannot be read, one that is larger than kMaxPlanFileBytes, that is
// not a regular file, that is neither format, that is malformed (with the line where it is known) or
// that holds nothing a report could take.
FlightPlanFacts ReadFlightPlan(const std::string& fileName);

// The same for content already read; fileName only names the file in messages.
FlightPlanFacts ParseFlightPlan(const std::string& content, const std::string& fileName);

// What a plan says inside a text item, as FlightPlanFacts keeps it: blanks, tabs, line breaks and
// other control characters collapsed to single blanks, none at either end; nothing for an empty text.
std::optional<std::string> PlanText(const std::string& raw);

// The message's reason for a plan that cannot be used; throws FileError naming the file.
[[noreturn]] void ThrowUnusablePlan(const std::string& fileName, const std::string& reason);

} // namespace pimalorvesta
