#pragma once

#include "LogbookWindowScenario.h"
#include "RecordedHop.h"
#include "forms/FlightMap.h"
#include "forms/LogbookControls.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pimalorvesta::testing {

// The logbook's folder with a recorded hop beside it (RecordedHop.h: REP00005.TXT flown with a turn,
// REP00006.TXT, the newest, not recorded).
class FlightMapTrackScenario : public LogbookWindowScenario {
protected:
    void SetUp() override {
        LogbookWindowScenario::SetUp();
        WriteRecordedHop();
    }

    // The map window opened and the recorded flight selected, until its track, which comes in on the
    // logbook's timer, has taken the place of the arc the map shows first.
    void ShowTheRecordedFlightOnTheMap() {
        ASSERT_NO_FATAL_FAILURE(OpenLogbook());
        ClickOn(In(forms::LogbookControl::MapButton));
        ASSERT_TRUE(MapWindowIsShown());
        ClickRow(1); // newest first: REP00006, then the recorded REP00005
        const auto turnDrawn = [this] {
            const forms::flightmap::MapPicture layout = MapLayout();
            if (layout.Routes().empty())
                return false;
            const forms::flightmap::MapPoint turn = Project(layout, kHopTurn);
            const forms::flightmap::MapPolyline track = layout.Routes().back();
            for (const forms::flightmap::MapPoint& p : track.Points)
                if (std::hypot(p.X - turn.X, p.Y - turn.Y) < 1)
                    return true;
            return false;
        };
        ASSERT_TRUE(RunUntil(turnDrawn)) << "the recorded track never reached the map";
    }
};

} // namespace pimalorvesta::testing
