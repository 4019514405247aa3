#pragma once

#include "places/GreatCircle.h"

#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta::forms::flightmap {

// The logbook's map of flights, laid out here once as shapes in pixels of the area it fills and drawn
// by each toolkit as it stands. Coordinates grow right and down from the area's top left corner and
// are fractional: the toolkits draw them anti-aliased where they can.

enum class MapInk {
    Sea,      // the background
    Land,     // Natural Earth's land, filled
    Coast,    // the land's outline
    Route,    // a flight's great-circle arc
    Selected, // the selected flight's arc and its airports
    Airport,  // an airport's dot and ident
};

struct MapPoint {
    double X = 0;
    double Y = 0;
};

// A closed, filled outline.
struct MapPolygon {
    std::vector<MapPoint> Points;
    MapInk Fill = MapInk::Land;
    MapInk Outline = MapInk::Coast;
};

// An open line through the points, Width pixels wide.
struct MapPolyline {
    std::vector<MapPoint> Points;
    MapInk Colour = MapInk::Route;
    double Width = 1;
};

// A filled circle.
struct MapDot {
    MapPoint Centre;
    double Radius = 2;
    MapInk Colour = MapInk::Airport;
};

// One line of text whose box's top left corner is Left, Top.
struct MapText {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::string Text; // UTF-8
    MapInk Colour = MapInk::Airport;
};

// Drawn in this order over the Sea: land, routes (the selected one last), dots, texts.
struct MapPicture {
    int Width = 0;
    int Height = 0;
    std::vector<MapPolygon> Land;
    std::vector<MapPolyline> Routes;
    std::vector<MapDot> Dots;
    std::vector<MapText> Texts;
    // What the map shows, in degrees: its west edge (which may lie beyond 180 or -180 when the map is
    // centred on the Pacific), its width in longitude, and the latitudes of its bottom and top.
    double West = -180;
    double LongitudeSpan = 360;
    double South = -90;
    double North = 90;
};

// What the layout needs of the toolkit's font: how high a line is and how wide a text, in pixels.
class MapTextMeasure {
public:
    virtual ~MapTextMeasure() = default;
    virtual int LineHeight() const = 0;
    virtual int Width(const std::string& utf8) const = 0;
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
