#pragma once

#include "logbook/FlightGpx.h"

namespace pimalorvesta::testing {

// The flight both toolkits' profile panels draw: an hour out and back at 20,000 ft, a track point a
// minute, landed at -142 fpm and 1.18 g with one bounce.
inline GpxFlight ClimbAndDescent() {
    GpxFlight flight;
    GpxSummary& s = flight.Summary;
    s.Out = 1709370000;
    s.Off = *s.Out + 300;
    s.On = *s.Out + 3300;
    s.In = *s.Out + 3600;
    s.Landing = GpxLanding{-142.4, 1.18, 3, 0, 120, 1};
    for (int i = 0; i <= 60; ++i) {
        const double feet = i < 5    ? 0
                            : i < 25 ? (i - 5) * 1000.0
                            : i < 40 ? 20000
                            : i < 57 ? (57 - i) * 1176.0
                                     : 0;
        flight.Track.push_back({*s.Out + i * 60, 50 + i * 0.01, 8, feet, 200, 500});
    }
    return flight;
}

} // namespace pimalorvesta::testing
