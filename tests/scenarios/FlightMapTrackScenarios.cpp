// The recorded flight's track on the logbook's map, the same on every toolkit: the selected flight's
// track takes the place of its great circle, thinned to what the map shows, the map's frame reaches to
// it, and a flight that was not recorded keeps its arc.
#include "FlightMapTrackScenario.h"
#include "RecordedHop.h"
#include "forms/FlightMap.h"

#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

using testing::FlightMapTrackScenario;
using testing::kHopTurn;

TEST_F(FlightMapTrackScenario, TheSelectedRecordedTrackTakesThePlaceOfItsArc) {
    ASSERT_NO_FATAL_FAILURE(ShowTheRecordedFlightOnTheMap());
    const forms::flightmap::MapPicture layout = MapLayout();
    ASSERT_EQ(layout.Routes().size(), 2u);
    EXPECT_EQ(layout.Routes().back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.Routes().back().Points.size(), 1201u) << "thinned to what the map can show";
    EXPECT_GE(layout.North, kHopTurn.latitude) << "the map reaches to the turn";
    EXPECT_EQ(layout.Routes().front().Colour, forms::flightmap::MapInk::Route)
        << "the unrecorded flight's arc";
}

} // namespace
} // namespace pimalorvesta
