#pragma once

#include "plan/FlightPlan.h"

#include <string>

namespace pimalorvesta {

// An X-Plane flight plan (.fms), plain text: a line "I" (or "A"), a line "1100 Version" (X-Plane 11 and
// 12) or "3 version" (the legacy format X-Plane still loads), then for 1100 keyword lines such as
// "ADEP KGSO", "ADES KORF" and "NUMENR 5" followed by one line per waypoint: type, identifier, the
// airway or DRCT that leads to it, altitude in feet, latitude, longitude. The legacy format lists its
// waypoints the same way without the airway column, the first and last being the airports.
//
// Yields the departure, the destination, the waypoints between them as the route and, where any
// waypoint has one, the highest altitude as the cruise altitude. Throws FileError naming fileName for
// text that does not start as an .fms file does.
FlightPlanFacts ParseXPlanePlan(const std::string& content, const std::string& fileName);

} // namespace pimalorvesta
