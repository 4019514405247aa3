// A flight's .gpx as the map and the exports take it: any bytes that read as a flight give a thinned
// track that keeps its ends and order and never jumps round the world, a map laid out on the Earth
// with finite points, and exports that hold the track whole.
#include "FuzzSupport.h"
#include "forms/FlightMap.h"
#include "logbook/FlightGpx.h"
#include "logbook/LogbookPlaces.h"
#include "logbook/LogbookTracks.h"
#include "places/Airports.h"
#include "places/Recognition.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

namespace {

class FixedFont : public forms::flightmap::MapTextMeasure {
public:
    int LineHeight() const override { return 12; }
    int Width(const std::string& utf8) const override { return 7 * static_cast<int>(utf8.size()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto flight = ParseFlightGpx(bytes);
    if (!flight || flight->Track.empty())
        return 0;
    const std::vector<places::GeoPoint> kept = ThinTrack(flight->Track, kMapTrackToleranceDeg);
    Require(kept.size() >= std::min<std::size_t>(flight->Track.size(), 2) &&
                kept.size() <= flight->Track.size(),
            "the thinning keeps the ends and adds nothing");
    Require(kept.front().latitude == flight->Track.front().LatitudeDeg &&
                kept.front().longitude == flight->Track.front().LongitudeDeg,
            "the track begins where it began");
    Require(kept.back().latitude == flight->Track.back().LatitudeDeg &&
                std::fabs(std::remainder(kept.back().longitude - flight->Track.back().LongitudeDeg, 360.0)) <
                    1e-9,
            "and ends where it ended");
    for (std::size_t i = 1; i < kept.size(); ++i)
        Require(std::fabs(kept[i].longitude - kept[i - 1].longitude) <= 180 + 1e-9,
                "no step of the track goes the long way round");
    for (const GpxPoint& end : {flight->Track.front(), flight->Track.back()}) {
        if (const places::Airport* airport = places::AirportNear({end.LatitudeDeg, end.LongitudeDeg}))
            Require(places::GreatCircleNm({end.LatitudeDeg, end.LongitudeDeg},
                                          {airport->latitude, airport->longitude}) <=
                        places::kTrackAirportRadiusNm,
                    "an airport from the track lies within the radius");
    }

    const places::Airport* from = places::AirportByIdent("EDDF");
    const places::Airport* to = places::AirportByIdent("LSZH");
    Require(from != nullptr && to != nullptr, "the table holds Frankfurt and Zurich");
    forms::flightmap::MapFlight shown{{{from->latitude, from->longitude}, from->ident},
                                      {{to->latitude, to->longitude}, to->ident},
                                      true,
                                      std::make_shared<const std::vector<places::GeoPoint>>(kept)};
    const forms::flightmap::MapPicture picture =
        forms::flightmap::LayOutFlightMap({shown}, 300, 200, FixedFont());
    // Beyond the poles and past a whole turn the map is sea to keep the Earth's proportion; what
    // matters is that the zoom takes every point of the track in (a track of one point is no line: the
    // arc stands in for it).
    Require(picture.LongitudeSpan > 0 && picture.North > picture.South, "the map shows a part of the Earth");
    for (const places::GeoPoint& p : kept.size() >= 2 ? kept : std::vector<places::GeoPoint>{}) {
        const forms::flightmap::MapPoint at = forms::flightmap::Project(picture, p);
        Require(at.X >= -1e-6 && at.X <= picture.Width + 1e-6 && at.Y >= -1e-6 &&
                    at.Y <= picture.Height + 1e-6,
                "every point of the track lies in the picture");
    }
    for (const forms::flightmap::MapPolyline& line : picture.Routes())
        for (const forms::flightmap::MapPoint& p : line.Points)
            Require(std::isfinite(p.X) && std::isfinite(p.Y), "every point of the map is a pixel");

    ParsedReport report;
    report.ReportName = "REP00001";
    const LogbookEntry entry("REP00001.TXT", FileStamp{}, report);
    const RecordedFlightOf recorded = [&flight](const LogbookEntry&) { return flight; };
    const MapExport gpx = LogbookGpxRecords({&entry}, recorded);
    Require(gpx.Tracks == 1 && gpx.LeftOut == 0, "the recorded flight is exported");
    std::size_t points = 0;
    for (const std::string& line : gpx.Records)
        points += line.find("<trkpt ") != std::string::npos ? 1 : 0;
    Require(points == flight->Track.size(), "every point of the track is exported");
    return 0;
}
