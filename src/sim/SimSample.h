#pragma once

#include <cstdint>
#include <string>

namespace pimalorvesta {

// One look at the simulated aircraft, whichever simulator it came from, in the units the report uses.
struct SimSample {
    std::int64_t ComputerUtc = 0; // seconds since 1970 by this computer's clock, when it arrived
    std::int64_t SimUtc = 0;      // seconds since 1970 by the simulator's clock
    bool Paused = false;
    bool OnGround = true; // weight on any wheel
    bool EnginesRunning = false;
    double GroundSpeedKt = 0;
    double TrueAirspeedKt = 0;
    double AltitudeFt = 0; // above mean sea level
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
    double FuelGallons = 0;     // US gallons on board
    std::string NearestAirport; // an airport's identifier, empty when the simulator does not say
};

// Keeps what can be an airport identifier: letters and digits, at most eight of them. Anything else
// from the wire gives the empty text, so no bytes of a peer's choosing reach the form.
std::string CleanAirportId(const std::string& text);

// Days since 1970-01-01 for a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);

// "HH:MM" of the UTC day that seconds since 1970 fall in.
std::string UtcClockText(std::int64_t utcSeconds);

} // namespace pimalorvesta
