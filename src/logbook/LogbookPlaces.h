#pragma once

#include "logbook/LogbookEntry.h"
#include "places/Recognition.h"

#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// Where a flight of the logbook went: the airports its Departure and Destination texts name, and the
// great-circle distance between them when both are known.
struct FlightRoute {
    places::RecognisedPlace From;
    places::RecognisedPlace To;
    std::optional<double> DistanceNm;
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

// The flights whose two airports are known, for map tools: a route per flight from departure to
// destination, named by report and the two idents, each record ended by CR LF as the other exports.
// GPX 1.1 (routes), and KML 2.2 for Google Earth (a placemark per airport, a geodesic line per flight).
struct MapExport {
    std::vector<std::string> Records;
    std::size_t LeftOut = 0; // flights without both airports
};

MapExport LogbookGpxRecords(const std::vector<const LogbookEntry*>& rows);
MapExport LogbookKmlRecords(const std::vector<const LogbookEntry*>& rows);

} // namespace pimalorvesta
