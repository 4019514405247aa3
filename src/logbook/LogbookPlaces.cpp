/*
 * Finds the airports and great-circle distance of logbook flights, sums them up, and writes the
 * flights as GPX or KML. RouteOf is the base for both the totals and the exports. An export first
 * resolves its routes with ExportFlights and writes them, then lets ForEachTrack read and write
 * the recorded tracks, and calls Count last, because Count reads the flags that ForEachTrack sets.
 * The XML is made of small pugixml documents that Lines prints between hand-written opening and
 * closing tags.
 */
#include "logbook/LogbookPlaces.h"

#include "common/Decimal.h"
#include "common/TextEncoding.h"
#include "places/GreatCircle.h"

#include <cstdio>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>

namespace pimalorvesta {

namespace {

places::GeoPoint PointOf(const places::Airport& airport) {
    return {airport.latitude, airport.longitude};
}

// With a point whatever the desktop's locale: map tools read coordinates so.
std::string Coordinate(double degrees) {
    // Six decimals of a degree are about 0.11 m on the ground at the equator.
    return FixedDecimal(degrees, 6);
}

std::string Utf8(std::string_view bytes) {
    return DecodeToUtf8(std::string(bytes));
}

// GPX and KML give heights in metres, while the airports and tracks here hold feet: 35000 ft
// becomes 10668 m.
constexpr double kMetresPerFoot = 0.3048;

// A flight of the export: its airports when both are known, whether it was recorded.
struct ExportFlight {
    // Borrowed from the caller's rows, which have to outlive the export.
    const LogbookEntry* Entry;
    const places::Airport* From = nullptr; // both or neither
    const places::Airport* To = nullptr;
    // Set by ForEachTrack once a track with at least one point was found; false until then.
    bool Tracked = false;
};

// Gives nothing when there is no lookup function, no recording or a recording without points, so
// the writers can count on at least one point.
std::optional<GpxFlight> Recorded(const RecordedFlightOf& recorded, const LogbookEntry& row) {
    if (!recorded)
        return std::nullopt;
    std::optional<GpxFlight> flight = recorded(row);
    if (flight && flight->Track.empty())
        flight.reset();
    return flight;
}

std::vector<ExportFlight> ExportFlights(const std::vector<const LogbookEntry*>& rows) {
    std::vector<ExportFlight> flights;
    flights.reserve(rows.size());
    for (const LogbookEntry* row : rows) {
        const FlightRoute route = RouteOf(*row);
        // RouteOf sets the distance exactly when it has both airports. A flight with one known
        // airport gets neither pointer here, which is why testing From alone is enough further
        // down.
        const bool known = route.DistanceNm.has_value();
        flights.push_back({row, known ? route.From.airport : nullptr, known ? route.To.airport : nullptr});
    }
    return flights;
}

// Each recorded track in turn, read while its part is written and let go after it.
template <typename WritePart>
void ForEachTrack(std::vector<ExportFlight>& flights, const RecordedFlightOf& recorded, WritePart write) {
    for (ExportFlight& flight : flights) {
        if (const std::optional<GpxFlight> flown = Recorded(recorded, *flight.Entry)) {
            flight.Tracked = true;
            write(flight, *flown);
        }
    }
}

// Has to run after ForEachTrack: before it no flight is marked as tracked, and flights that have
// only a track would count as left out. A flight is left out when it gave neither a route nor a
// track.
void Count(const std::vector<ExportFlight>& flights, MapExport& result) {
    for (const ExportFlight& flight : flights) {
        result.Tracks += flight.Tracked ? 1 : 0;
        result.LeftOut += flight.From == nullptr && !flight.Tracked ? 1 : 0;
    }
}

// "REP00005 EDDF-LSZH", or the report alone when its airports are not known.
std::string FlightName(const ExportFlight& flight) {
    std::string name = Utf8(flight.Entry->ReportNumber());
    if (flight.From != nullptr)
        name += std::string(" ") + flight.From->ident + "-" + flight.To->ident;
    return name;
}

// The export's lines: each part printed as pugixml prints it inside a document, depth levels in, and
// split at its line ends; the parts are made one at a time so that only one lies in memory.
class Lines {
public:
    void Add(std::string line) { m_records.push_back(std::move(line)); }
    void Add(const pugi::xml_node& part, unsigned depth) {
        std::ostringstream out;
        part.print(out, "  ", pugi::format_default, pugi::encoding_utf8, depth);
        // The file layer ends each record itself, so the printed part is cut into lines without
        // their line feeds.
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line))
            m_records.push_back(line);
    }
    // Moves the lines out, so it belongs at the very end, after the last Add.
    std::vector<std::string> Take() { return std::move(m_records); }

private:
    std::vector<std::string> m_records;
};

} // namespace

// The typed texts are looked up first, and the recorded flight's first and last positions fill in
// only an end whose text gave no airport. A typed airport therefore wins over the track, even
// where the two differ.
FlightRoute RouteOf(const LogbookEntry& entry) {
    FlightRoute route;
    route.From = places::RecognisePlace(entry.Text(LogbookField::Departure));
    route.To = places::RecognisePlace(entry.Text(LogbookField::Destination));
    if (const GpxSummary* flight = entry.Flight(); flight != nullptr && flight->Flown) {
        const auto byTrack = [](places::RecognisedPlace& place, const GpxPosition& at) {
            if (place.airport != nullptr)
                return false;
            const places::Airport* airport = places::AirportNear({at.LatitudeDeg, at.LongitudeDeg});
            if (airport == nullptr)
                return false;
            // Match and airport change together, so an end whose text was empty or unknown is from
            // here on an ordinary recognised airport, and ComputePlaceTotals doesn't count it as
            // unrecognised.
            place = {places::PlaceMatch::Airport, airport};
            return true;
        };
        route.FromByTrack = byTrack(route.From, flight->Flown->First);
        route.ToByTrack = byTrack(route.To, flight->Flown->Last);
    }
    // A flight back to the airport it left has a distance too, so test DistanceNm for a value and
    // not for being above zero.
    if (route.From.airport != nullptr && route.To.airport != nullptr) {
        route.DistanceNm = places::GreatCircleNm(PointOf(*route.From.airport), PointOf(*route.To.airport));
    }
    return route;
}

PlaceTotals ComputePlaceTotals(const std::vector<const LogbookEntry*>& rows) {
    PlaceTotals totals;
    // Airports are told apart by address, which relies on the lookups returning the same object
    // for the same airport. Countries are compared by their text, but the views hold no copy of
    // it.
    std::set<const places::Airport*> airports;
    std::set<std::string_view> countries;
    for (const LogbookEntry* row : rows) {
        const FlightRoute route = RouteOf(*row);
        for (const places::RecognisedPlace& place : {route.From, route.To}) {
            if (place.airport != nullptr) {
                airports.insert(place.airport);
                countries.insert(place.airport->country);
            } else if (place.match != places::PlaceMatch::Empty) {
                // Counts each occurrence, so the same unknown text in two flights adds two. An
                // empty field adds nothing.
                ++totals.UnrecognisedTexts;
            }
        }
        if (route.DistanceNm) {
            totals.DistanceNm += *route.DistanceNm;
            ++totals.FlightsWithDistance;
            // The null test lets the first flight with a distance in even at 0 nm. With 200, 350
            // and 350 nm the second flight stays the longest, as an equal distance doesn't replace
            // it.
            if (totals.Longest == nullptr || *route.DistanceNm > totals.LongestNm) {
                totals.Longest = row;
                totals.LongestNm = *route.DistanceNm;
            }
        }
    }
    totals.AirportsVisited = airports.size();
    totals.Countries = countries.size();
    return totals;
}

MapExport LogbookGpxRecords(const std::vector<const LogbookEntry*>& rows, const RecordedFlightOf& recorded) {
    MapExport result;
    std::vector<ExportFlight> flights = ExportFlights(rows);
    Lines lines;
    lines.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.Add("<gpx version=\"1.1\" creator=\"Pimalorvesta\" xmlns=\"http://www.topografix.com/GPX/1/1\">");
    // GPX 1.1 keeps its routes before its tracks.
    for (const ExportFlight& flight : flights) {
        if (flight.From == nullptr)
            continue;
        pugi::xml_document part;
        pugi::xml_node route = part.append_child("rte");
        route.append_child("name").text().set(FlightName(flight).c_str());
        for (const places::Airport* airport : {flight.From, flight.To}) {
            pugi::xml_node point = route.append_child("rtept");
            point.append_attribute("lat") = Coordinate(airport->latitude).c_str();
            point.append_attribute("lon") = Coordinate(airport->longitude).c_str();
            // GPX fixes the order of a point's children: ele before name, and name before desc.
            // Without a known elevation the element is left out, since a 0 would read as sea
            // level.
            if (airport->hasElevation) {
                point.append_child("ele").text().set(
                    Coordinate(airport->elevationFeet * kMetresPerFoot).c_str());
            }
            point.append_child("name").text().set(airport->ident);
            point.append_child("desc").text().set(airport->name);
        }
        lines.Add(route, 1);
    }
    // Flights without known airports get a track as well; their name is then the report number
    // alone.
    ForEachTrack(flights, recorded, [&lines](const ExportFlight& flight, const GpxFlight& flown) {
        pugi::xml_document part;
        pugi::xml_node track = part.append_child("trk");
        track.append_child("name").text().set(FlightName(flight).c_str());
        pugi::xml_node segment = track.append_child("trkseg");
        for (const GpxPoint& p : flown.Track) {
            pugi::xml_node point = segment.append_child("trkpt");
            point.append_attribute("lat") = Coordinate(p.LatitudeDeg).c_str();
            point.append_attribute("lon") = Coordinate(p.LongitudeDeg).c_str();
            // One decimal is enough for a height: 35000 ft is written as 10668.0.
            point.append_child("ele").text().set(FixedDecimal(p.AltitudeFt * kMetresPerFoot, 1).c_str());
            point.append_child("time").text().set(GpxTimeText(p.Utc).c_str());
        }
        lines.Add(track, 1);
    });
    lines.Add("</gpx>");
    Count(flights, result);
    result.Records = lines.Take();
    return result;
}

MapExport LogbookKmlRecords(const std::vector<const LogbookEntry*>& rows, const RecordedFlightOf& recorded) {
    MapExport result;
    std::vector<ExportFlight> flights = ExportFlights(rows);
    Lines lines;
    lines.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.Add("<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    lines.Add("  <Document>");
    {
        pugi::xml_document part;
        pugi::xml_node name = part.append_child("name");
        name.text().set("Pimalorvesta logbook");
        // Depth 2 puts the element inside Document, whose own tags are written by hand one level
        // in.
        lines.Add(name, 2);
    }
    std::set<const places::Airport*> placed;
    for (const ExportFlight& flight : flights) {
        for (const places::Airport* airport : {flight.From, flight.To}) {
            // insert reports false for an airport that already has its mark, so one used by
            // several flights, or at both ends of a flight, is placed once. The null test has to
            // come first to keep a null pointer out of the set.
            if (airport == nullptr || !placed.insert(airport).second) {
                continue;
            }
            pugi::xml_document part;
            pugi::xml_node mark = part.append_child("Placemark");
            mark.append_child("name").text().set(airport->ident);
            mark.append_child("description").text().set(airport->name);
            // KML wants longitude before latitude, the other way round from the order GPX
            // attributes are written in above.
            mark.append_child("Point")
                .append_child("coordinates")
                .text()
                .set((Coordinate(airport->longitude) + "," + Coordinate(airport->latitude)).c_str());
            lines.Add(mark, 2);
        }
    }
    // A second pass over the flights, so that the airport marks come before the route lines in the
    // document.
    for (const ExportFlight& flight : flights) {
        if (flight.From == nullptr)
            continue;
        pugi::xml_document part;
        pugi::xml_node mark = part.append_child("Placemark");
        mark.append_child("name").text().set(FlightName(flight).c_str());
        pugi::xml_node line = mark.append_child("LineString");
        // Google Earth draws a tessellated line along the great circle, not straight across the map.
        line.append_child("tessellate").text().set("1");
        line.append_child("coordinates")
            .text()
            .set((Coordinate(flight.From->longitude) + "," + Coordinate(flight.From->latitude) + " " +
                  Coordinate(flight.To->longitude) + "," + Coordinate(flight.To->latitude))
                     .c_str());
        lines.Add(mark, 2);
    }
    ForEachTrack(flights, recorded, [&lines](const ExportFlight& flight, const GpxFlight& flown) {
        pugi::xml_document part;
        pugi::xml_node mark = part.append_child("Placemark");
        // A flight with known airports and a recording gets two lines; the ending tells this one
        // from the straight route of the same name.
        mark.append_child("name").text().set((FlightName(flight) + " as flown").c_str());
        pugi::xml_node line = mark.append_child("LineString");
        // At the heights flown above the sea, not draped over the ground.
        line.append_child("altitudeMode").text().set("absolute");
        std::string coordinates;
        for (const GpxPoint& p : flown.Track) {
            // Blanks separate the points and commas the values within one, so no blank may follow
            // a comma. The first point gets no blank before it.
            coordinates += (coordinates.empty() ? "" : " ") + Coordinate(p.LongitudeDeg) + "," +
                           Coordinate(p.LatitudeDeg) + "," + FixedDecimal(p.AltitudeFt * kMetresPerFoot, 1);
        }
        line.append_child("coordinates").text().set(coordinates.c_str());
        lines.Add(mark, 2);
    });
    lines.Add("  </Document>");
    lines.Add("</kml>");
    // Comes after ForEachTrack, whose flags it adds up.
    Count(flights, result);
    result.Records = lines.Take();
    return result;
}

} // namespace pimalorvesta
