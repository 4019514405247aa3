#pragma once

#include "LogbookFlights.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"
#include "places/GreatCircle.h"

namespace pimalorvesta::testing {

// The recorded hop both toolkits' map windows draw: Frankfurt to Zurich by way of a turn far west of
// the great circle, a point a second as the recorder keeps near the ground.
inline constexpr places::GeoPoint kHopFrom{50.0365, 8.5613};
inline constexpr places::GeoPoint kHopTurn{48.5, 6.5};
inline constexpr places::GeoPoint kHopTo{47.4581, 8.5481};

// In the working folder: REP00005.TXT, EDDF to LSZH, flown 1 April 2024 and recorded beside it
// (REP00005.gpx), and REP00006.TXT, EGLL to EDDF the day after, not recorded.
inline void WriteRecordedHop() {
    ReportEntries hop = LogbookFlight("Cessna", "01");
    hop.Departure = "EDDF";
    hop.Destination = "LSZH";
    ReplaceFileBytes("REP00005.TXT", LogbookFileBytes(hop, "REP00005.TXT", {2024, 4, 1}));
    hop.Departure = "EGLL";
    hop.Destination = "EDDF";
    ReplaceFileBytes("REP00006.TXT", LogbookFileBytes(hop, "REP00006.TXT", {2024, 4, 2}));
    GpxFlight flown;
    flown.Summary.Out = 1711962000;
    const places::GeoPoint legs[] = {kHopFrom, kHopTurn, kHopTo};
    for (int leg = 0; leg < 2; ++leg) {
        for (int step = 0; step <= 600; ++step) {
            if (leg == 0 && step == 600)
                continue; // the turn once
            GpxPoint point;
            point.Utc = 1711962000 + leg * 600 + step;
            point.LatitudeDeg =
                legs[leg].latitude + (legs[leg + 1].latitude - legs[leg].latitude) * step / 600;
            point.LongitudeDeg =
                legs[leg].longitude + (legs[leg + 1].longitude - legs[leg].longitude) * step / 600;
            flown.Track.push_back(point);
        }
    }
    WriteFlightGpx("REP00005.gpx", flown);
}

// Halfway along a and b, as a straight line on the map runs.
inline places::GeoPoint Halfway(places::GeoPoint a, places::GeoPoint b) {
    return {(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2};
}

} // namespace pimalorvesta::testing
