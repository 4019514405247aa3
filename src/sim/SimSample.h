#pragma once

#include <cstdint>
#include <optional>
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
    double FuelGallons = 0;            // US gallons on board
    std::string NearestAirport;        // an airport's identifier, empty when the simulator does not say
    double VerticalSpeedFpm = 0;       // climbing above zero
    std::optional<double> NormalLoadG; // along the aircraft's vertical axis, 1 in level flight
    double PitchDeg = 0;               // nose up above zero
    double BankDeg = 0;                // right wing down above zero
    std::optional<double> HeightAglFt; // above the ground below
};

// Below this height, or rolling fast on the ground, the link samples more often: a touchdown lasts
// a fraction of a second.
inline constexpr double kNearGroundFt = 500;
inline constexpr double kRollingKt = 30;
bool NearGround(const SimSample& sample);

// Keeps what can be an airport identifier: letters and digits, at most eight of them. Anything else
// from the wire gives the empty text, so no bytes of a peer's choosing reach the form.
std::string CleanAirportId(const std::string& text);

// Days since 1970-01-01 for a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);

// "HH:MM" of the UTC day that seconds since 1970 fall in.
std::string UtcClockText(std::int64_t utcSeconds);

} // namespace pimalorvesta
