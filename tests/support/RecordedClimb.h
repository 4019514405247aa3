#pragma once

#include "forms/Drawing.h"
#include "logbook/FlightGpx.h"

#include <gtest/gtest.h>
#include <variant>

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

// Checks a profile panel's pixels (at(x, y)) against the layout it drew: each step of the line in the
// marked ink and each axis in the text ink where the layout puts them. Gives the top of the plot (where
// the first axis starts), or -1 when the layout has no axis.
template <typename PixelAt, typename Colour>
int ExpectTheProfileDrawnAsLaidOut(const forms::Drawing& drawing, PixelAt at, Colour marked, Colour text) {
    int steps = 0;
    int plotTop = -1;
    for (const forms::Shape& shape : drawing.Shapes) {
        const auto* stroke = std::get_if<forms::Stroke>(&shape);
        if (stroke == nullptr)
            continue;
        if (stroke->Colour == forms::Ink::Marked) {
            ++steps;
            EXPECT_EQ(at(stroke->To.X, stroke->To.Y), marked) << "step to " << stroke->To.X;
        } else {
            if (plotTop < 0)
                plotTop = stroke->From.Y;
            EXPECT_EQ(at((stroke->From.X + stroke->To.X) / 2, (stroke->From.Y + stroke->To.Y) / 2), text);
        }
    }
    EXPECT_GT(steps, 50) << "a step for each column with points";
    return plotTop;
}

} // namespace pimalorvesta::testing
