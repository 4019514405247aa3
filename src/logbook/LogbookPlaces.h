#pragma once

#include "logbook/FlightGpx.h"
#include "logbook/LogbookEntry.h"
#include "places/Recognition.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// Where a flight of the logbook went: the airports its Departure and Destination texts name, and the
// great-circle distance between them when both are known. Where a text names no airport for certain
// (unknown, ambiguous or empty) and the flight was recorded, the airport within
// places::kTrackAirportRadiusNm of where its track began or ended stands in for it; a text that names
// an airport is never overridden by the track.
struct FlightRoute {
    places::RecognisedPlace From;
    places::RecognisedPlace To;
    std::optional<double> DistanceNm;
    bool FromByTrack = false; // From is the airport where the track began, not what the text names
    bool ToByTrack = false;
};

FlightRoute RouteOf(const LogbookEntry& entry);

// The totals beyond hours. A text that names no airport for certain (unknown or ambiguous) is counted
// and left as it is; a flight without both airports adds no distance.
struct PlaceTotals {
    double DistanceNm = 0;
    std::size_t FlightsWithDistance = 0;
    std::size_t AirportsVisited = 0;   // departures and destinations, each airport once
    std::size_t Countries = 0;         // the countries those airports lie in
    std::size_t UnrecognisedTexts = 0; // Departure and Destination texts, empty ones aside
    const LogbookEntry* Longest = nullptr;
    double LongestNm = 0;
};

PlaceTotals ComputePlaceTotals(const std::vector<const LogbookEntry*>& rows);

// The flights for map tools: a route from departure to destination for each flight whose two airports
// are known, named by report and the two idents, and the track of each flight recorded beside its
// report, with its times and elevations; each record ended by CR LF as the other exports. GPX 1.1
// (routes, then tracks), and KML 2.2 for Google Earth (a placemark per airport, a geodesic line per
// route, a line at its altitudes per track). A flight's recorded track is read only while its part is
// written, so that a logbook of long tracks never lies in memory whole.
struct MapExport {
    std::vector<std::string> Records;
    std::size_t LeftOut = 0; // flights with neither both airports nor a recorded track
    std::size_t Tracks = 0;  // the flights whose recorded track is in the export
};

// The flight recorded beside a row's report; nothing when it was not recorded. Throws FileError when
// its file cannot be read (ReadRecordedFlight).
using RecordedFlightOf = std::function<std::optional<GpxFlight>(const LogbookEntry&)>;

MapExport LogbookGpxRecords(const std::vector<const LogbookEntry*>& rows,
                            const RecordedFlightOf& recorded = {});
MapExport LogbookKmlRecords(const std::vector<const LogbookEntry*>& rows,
                            const RecordedFlightOf& recorded = {});

} // namespace pimalorvesta
