#pragma once

#include "forms/Drawing.h"
#include "places/GreatCircle.h"

#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta::forms::flightmap {

// The logbook's map of flights, laid out here once as the forms' shapes in pixels of the area it
// fills and drawn by each toolkit's one drawer as it stands. Its shapes' places are fractional: the
// toolkits draw them anti-aliased where they can.

// What each part of the map is drawn in.
namespace MapInk {
constexpr Ink Sea = Ink::Paper;       // the background
constexpr Ink Land = Ink::Face;       // Natural Earth's land, filled
constexpr Ink Coast = Ink::Shade;     // the land's outline
constexpr Ink Route = Ink::Dark;      // a flight's great-circle arc
constexpr Ink Selected = Ink::Marked; // the selected flight's arc and its airports
constexpr Ink Airport = Ink::Text;    // an airport's dot and ident
} // namespace MapInk

// The map's parts by the shapes they are.
using MapPoint = Spot;
using MapPolygon = Polygon;   // a ring of land
using MapPolyline = Polyline; // a flight's arc or track
using MapDot = Dot;           // an airport
using MapText = Caption;      // an airport's ident
using MapTextMeasure = TextMeasure;

struct MapPicture {
    int Width = 0;
    int Height = 0;
    // Drawn in this order over the Sea: land, routes (the selected one last), dots, texts.
    forms::Drawing Drawing;
    // What the map shows, in degrees: its west edge (which may lie beyond 180 or -180 when the map is
    // centred on the Pacific), its width in longitude, and the latitudes of its bottom and top.
    double West = -180;
    double LongitudeSpan = 360;
    double South = -90;
    double North = 90;

    // The drawing's shapes of one kind, in their order.
    std::vector<MapPolygon> Land() const { return Of<MapPolygon>(); }
    std::vector<MapPolyline> Routes() const { return Of<MapPolyline>(); }
    std::vector<MapDot> Dots() const { return Of<MapDot>(); }
    std::vector<MapText> Texts() const { return Of<MapText>(); }

private:
    template <typename Kind> std::vector<Kind> Of() const {
        std::vector<Kind> shapes;
        for (const Shape& shape : Drawing.Shapes)
            if (const Kind* piece = std::get_if<Kind>(&shape))
                shapes.push_back(*piece);
        return shapes;
    }
};

struct MapAirport {
    places::GeoPoint Position;
    std::string Ident; // UTF-8
};

// A flight's recorded track, its points in the order flown; shared, since the map is laid out again
// at every size and selection and a logbook holds thousands of tracks.
using MapTrack = std::shared_ptr<const std::vector<places::GeoPoint>>;

struct MapFlight {
    MapAirport From;
    MapAirport To;
    bool Selected = false;
    // Drawn in place of the great-circle arc where it holds two points or more.
    MapTrack Track = nullptr;
};

// The map of the flights in a width x height area: zoomed to them (the whole world without any), the
// longitudes taken the short way round so that a Pacific crossing lies in one piece, each flight a
// great-circle arc or its recorded track (as many of its points as the map's scale can show), each
// airport a dot with its ident where the ident fits without covering another
// (the selected flight's first, then the airports flown to most).
MapPicture LayOutFlightMap(const std::vector<MapFlight>& flights, int width, int height,
                           const MapTextMeasure& font);

// The pixel of a point of the Earth in the picture, its longitude taken into the picture's span.
MapPoint Project(const MapPicture& picture, places::GeoPoint point);

} // namespace pimalorvesta::forms::flightmap
