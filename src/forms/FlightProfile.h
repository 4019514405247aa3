#pragma once

#include "forms/Drawing.h"
#include "logbook/FlightGpx.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta::forms {

// The logbook's panel for the selected flight: its altitude over time from the track kept beside its
// report, and its landing, laid out once here as shapes that each toolkit draws.

struct ProfilePoint {
    std::int64_t Utc = 0; // seconds since 1970
    double AltitudeFt = 0;
};

struct FlightProfile {
    std::vector<ProfilePoint> Points; // oldest first
    // "Landed −142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05"; empty when nothing was recorded of it.
    std::string Landing;
    // Shown in place of the chart: no flight selected, none recorded, or why its track cannot be read.
    std::string Message;
};

// The landing and the times as the report window's line says them at IN.
std::string LandingText(const GpxSummary& summary);

// The profile of a flight read whole.
FlightProfile ProfileOf(const GpxFlight& flight);

// A profile that is only a message.
FlightProfile ProfileMessage(std::string message);

// The chart in an area of width by height pixels: the landing line on top (in two lines where one is
// too wide), the altitude scale's top and 0 on the left, the first and last times (UTC) below the
// time axis, and the altitude as a line in the Marked ink, one step per pixel column at the highest
// altitude in it. A message draws its text alone; a track of fewer than two points its landing line and
// a word that there is no profile; an area too small for the scale only the text lines that fit.
Drawing LayOutFlightProfile(const FlightProfile& profile, int width, int height, const TextMeasure& font);

// The chart as a screen reader reads it: "Altitude from 10:01 to 12:06 UTC, highest 17,000 ft at
// 10:40 UTC. Landed ...", or the message.
std::string FlightProfileText(const FlightProfile& profile);

} // namespace pimalorvesta::forms
