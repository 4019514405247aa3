#pragma once

#include "plan/FlightPlan.h"

#include <string>

namespace pimalorvesta {

// An X-Plane flight plan (.fms), plain text: a line "I" (or "A"), a line "1100 Version" (X-Plane 11 and
// 12) or "3 version" (the legacy format of X-Plane 8 to 10, which X-Plane still loads), then for 1100
// keyword lines such as "ADEP KGSO", "ADES KORF", "SID BOWIE1" and "NUMENR 5" followed by one line per
// waypoint: type (1 airport, 2 NDB, 3 VOR, 11 fix, 28 latitude/longitude), identifier, the airway or
// DRCT that leads to it (ADEP and ADES on the airports' own rows), altitude in feet, latitude,
// longitude. The legacy format has a count line and lists its waypoints without the airway column; its
// writers pad it with type-0 rows that are unused slots, and a plan may start at a parking position
// before its first airport.
//
// Yields the departure and destination (the keyword lines or rows, else the first and last airport
// rows), the waypoints between them as the route and, where any of those has one, the highest altitude
// as the cruise altitude: an airport's row carries its elevation, never a cruise level. Throws FileError
// naming fileName for text that does not start as an .fms file does.
FlightPlanFacts ParseXPlanePlan(const std::string& content, const std::string& fileName);

} // namespace pimalorvesta
