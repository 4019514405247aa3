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
    return FixedDecimal(degrees, 6);
}

std::string Utf8(std::string_view bytes) {
    return DecodeToUtf8(std::string(bytes));
}

struct KnownFlight {
    const LogbookEntry* Entry;
    const places::Airport* From;
    const places::Airport* To;
};

std::vector<KnownFlight> KnownFlights(const std::vector<const LogbookEntry*>& rows, std::size_t& leftOut) {
    std::vector<KnownFlight> flights;
    leftOut = 0;
    for (const LogbookEntry* row : rows) {
        const FlightRoute route = RouteOf(*row);
        if (route.DistanceNm) {
            flights.push_back({row, route.From.airport, route.To.airport});
        } else {
            ++leftOut;
        }
    }
    return flights;
}

std::string FlightName(const KnownFlight& flight) {
    return Utf8(flight.Entry->ReportNumber()) + " " + flight.From->ident + "-" + flight.To->ident;
}

// The document as the exports' records: one line each, ended by CR LF.
std::vector<std::string> Records(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::vector<std::string> records;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        records.push_back(line);
    }
    return records;
}

} // namespace

FlightRoute RouteOf(const LogbookEntry& entry) {
    FlightRoute route;
    route.From = places::RecognisePlace(entry.Text(LogbookField::Departure));
    route.To = places::RecognisePlace(entry.Text(LogbookField::Destination));
    if (route.From.airport != nullptr && route.To.airport != nullptr) {
        route.DistanceNm = places::GreatCircleNm(PointOf(*route.From.airport), PointOf(*route.To.airport));
    }
    return route;
}

PlaceTotals ComputePlaceTotals(const std::vector<const LogbookEntry*>& rows) {
    PlaceTotals totals;
    std::set<const places::Airport*> airports;
    std::set<std::string_view> countries;
    for (const LogbookEntry* row : rows) {
        const FlightRoute route = RouteOf(*row);
        for (const places::RecognisedPlace& place : {route.From, route.To}) {
            if (place.airport != nullptr) {
                airports.insert(place.airport);
                countries.insert(place.airport->country);
            } else if (place.match != places::PlaceMatch::Empty) {
                ++totals.UnrecognisedTexts;
            }
        }
        if (route.DistanceNm) {
            totals.DistanceNm += *route.DistanceNm;
            ++totals.FlightsWithDistance;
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

MapExport LogbookGpxRecords(const std::vector<const LogbookEntry*>& rows) {
    MapExport result;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node gpx = document.append_child("gpx");
    gpx.append_attribute("version") = "1.1";
    gpx.append_attribute("creator") = "Pimalorvesta";
    gpx.append_attribute("xmlns") = "http://www.topografix.com/GPX/1/1";
    for (const KnownFlight& flight : KnownFlights(rows, result.LeftOut)) {
        pugi::xml_node route = gpx.append_child("rte");
        route.append_child("name").text().set(FlightName(flight).c_str());
        for (const places::Airport* airport : {flight.From, flight.To}) {
            pugi::xml_node point = route.append_child("rtept");
            point.append_attribute("lat") = Coordinate(airport->latitude).c_str();
            point.append_attribute("lon") = Coordinate(airport->longitude).c_str();
            if (airport->hasElevation) {
                point.append_child("ele").text().set(Coordinate(airport->elevationFeet * 0.3048).c_str());
            }
            point.append_child("name").text().set(airport->ident);
            point.append_child("desc").text().set(airport->name);
        }
    }
    result.Records = Records(document);
    return result;
}

MapExport LogbookKmlRecords(const std::vector<const LogbookEntry*>& rows) {
    MapExport result;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = document.append_child("kml");
    kml.append_attribute("xmlns") = "http://www.opengis.net/kml/2.2";
    pugi::xml_node folder = kml.append_child("Document");
    folder.append_child("name").text().set("Pimalorvesta logbook");
    const std::vector<KnownFlight> flights = KnownFlights(rows, result.LeftOut);
    std::set<const places::Airport*> placed;
    for (const KnownFlight& flight : flights) {
        for (const places::Airport* airport : {flight.From, flight.To}) {
            if (!placed.insert(airport).second) {
                continue;
            }
            pugi::xml_node mark = folder.append_child("Placemark");
            mark.append_child("name").text().set(airport->ident);
            mark.append_child("description").text().set(airport->name);
            mark.append_child("Point")
                .append_child("coordinates")
                .text()
                .set((Coordinate(airport->longitude) + "," + Coordinate(airport->latitude)).c_str());
        }
    }
    for (const KnownFlight& flight : flights) {
        pugi::xml_node mark = folder.append_child("Placemark");
        mark.append_child("name").text().set(FlightName(flight).c_str());
        pugi::xml_node line = mark.append_child("LineString");
        // Google Earth draws a tessellated line along the great circle, not straight across the map.
        line.append_child("tessellate").text().set("1");
        line.append_child("coordinates")
            .text()
            .set((Coordinate(flight.From->longitude) + "," + Coordinate(flight.From->latitude) + " " +
                  Coordinate(flight.To->longitude) + "," + Coordinate(flight.To->latitude))
                     .c_str());
    }
    result.Records = Records(document);
    return result;
}

} // namespace pimalorvesta
