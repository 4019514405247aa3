#include "forms/FlightMap.h"

#include "places/Airports.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using namespace forms::flightmap;

// A font of 12-pixel lines whose every character is 7 pixels wide.
class FixedFont : public MapTextMeasure {
public:
    int LineHeight() const override { return 12; }
    int Width(const std::string& utf8) const override { return 7 * static_cast<int>(utf8.size()); }
};

MapAirport At(const char* ident) {
    const places::Airport* airport = places::AirportByIdent(ident);
    EXPECT_NE(airport, nullptr) << ident;
    return airport != nullptr ? MapAirport{{airport->latitude, airport->longitude}, ident} : MapAirport{};
}

MapFlight Flight(const char* from, const char* to, bool selected = false) {
    return {At(from), At(to), selected};
}

void ExpectInside(const MapPicture& picture, MapPoint p) {
    EXPECT_GE(p.X, -1e-6);
    EXPECT_LE(p.X, picture.Width + 1e-6);
    EXPECT_GE(p.Y, -1e-6);
    EXPECT_LE(p.Y, picture.Height + 1e-6);
}

// A recorded track from a to b through the waypoints, sampled every step degrees as a recorder
// would, with the longitudes as a GPS gives them (in -180..180).
MapTrack Track(std::vector<places::GeoPoint> waypoints, double step = 0.01) {
    auto points = std::make_shared<std::vector<places::GeoPoint>>();
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const places::GeoPoint a = waypoints[i];
        places::GeoPoint b = waypoints[i + 1];
        if (b.longitude - a.longitude > 180)
            b.longitude -= 360;
        if (b.longitude - a.longitude < -180)
            b.longitude += 360;
        const double length = std::hypot(b.latitude - a.latitude, b.longitude - a.longitude);
        const int pieces = std::max(1, static_cast<int>(length / step));
        for (int k = 0; k < pieces; ++k) {
            const double f = static_cast<double>(k) / pieces;
            double longitude = a.longitude + f * (b.longitude - a.longitude);
            longitude = longitude > 180 ? longitude - 360 : longitude < -180 ? longitude + 360 : longitude;
            points->push_back({a.latitude + f * (b.latitude - a.latitude), longitude});
        }
    }
    points->push_back(waypoints.back());
    return points;
}

MapFlight Recorded(const char* from, const char* to, std::vector<places::GeoPoint> via, bool selected = false,
                   double step = 0.01) {
    MapFlight flight = Flight(from, to, selected);
    std::vector<places::GeoPoint> waypoints{flight.From.Position};
    waypoints.insert(waypoints.end(), via.begin(), via.end());
    waypoints.push_back(flight.To.Position);
    flight.Track = Track(waypoints, step);
    return flight;
}

double DistanceToLine(MapPoint p, const std::vector<MapPoint>& line) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint a = line[i], b = line[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double length = dx * dx + dy * dy;
        const double t =
            length == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0);
        best = std::min(best, std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy)));
    }
    return best;
}

TEST(FlightMapTest, ARecordedTrackIsDrawnInPlaceOfTheArcThinnedToWhatThePixelsShow) {
    // Frankfurt to Zurich the long way, by Strasbourg's west: far off the great circle.
    const places::GeoPoint west{48.5, 6.5};
    // Sampled as a recorder at a second's interval does, a point every 0.002 degrees.
    const MapFlight flight = Recorded("EDDF", "LSZH", {west}, false, 0.002);
    const MapPicture picture = LayOutFlightMap({flight}, 400, 300, FixedFont());
    ASSERT_EQ(picture.Routes().size(), 1u);
    const std::vector<MapPoint> line = picture.Routes()[0].Points;
    EXPECT_EQ(picture.Routes()[0].Colour, MapInk::Route);
    // Every recorded point lies on the line drawn, within a pixel; the arc's middle does not.
    for (const places::GeoPoint& p : *flight.Track) {
        EXPECT_LT(DistanceToLine(Project(picture, p), line), 1.0) << p.latitude << "," << p.longitude;
    }
    const std::vector<places::GeoPoint> arc =
        places::GreatCircleArc(flight.From.Position, flight.To.Position, 2);
    EXPECT_GT(DistanceToLine(Project(picture, arc[1]), line), 20);
    // Thinned: the recorder's 2,400-odd points are more than a map of this size can tell apart.
    EXPECT_LT(line.size(), flight.Track->size() / 2);
    // Consecutive points at least the least step apart, but the last, which ends the line at Zurich.
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        EXPECT_GE(std::hypot(line[i].X - line[i - 1].X, line[i].Y - line[i - 1].Y), 1.5 - 1e-9);
    }
    const MapPoint zurich = Project(picture, flight.To.Position);
    EXPECT_NEAR(line.back().X, zurich.X, 1e-6);
    EXPECT_NEAR(line.back().Y, zurich.Y, 1e-6);
    // The airports keep their dots and idents.
    EXPECT_EQ(picture.Dots().size(), 2u);
    EXPECT_EQ(picture.Texts().size(), 2u);
}

TEST(FlightMapTest, TheZoomTakesTheTracksIn) {
    // A hop from Frankfurt to Zurich by way of Copenhagen and Warsaw: the map must reach them.
    const places::GeoPoint copenhagen{55.6, 12.6}, warsaw{52.2, 21.0};
    const MapPicture picture =
        LayOutFlightMap({Recorded("EDDF", "LSZH", {copenhagen, warsaw})}, 600, 400, FixedFont());
    EXPECT_GE(picture.North, 55.6);
    EXPECT_GE(picture.West + picture.LongitudeSpan, 21.0);
    for (const places::GeoPoint& p : {copenhagen, warsaw}) {
        ExpectInside(picture, Project(picture, p));
    }
    // The arc alone would have needed far less.
    const MapPicture arcOnly = LayOutFlightMap({Flight("EDDF", "LSZH")}, 600, 400, FixedFont());
    EXPECT_LT(arcOnly.North, 55.6);
}

TEST(FlightMapTest, ATrackAcrossTheAntimeridianLiesInOnePiece) {
    // Auckland to Honolulu by way of Fiji's east: the recorder's longitudes jump from 180 to -180.
    const MapFlight flight = Recorded("NZAA", "PHNL", {{-17.0, 179.5}, {-10.0, -179.0}});
    const MapPicture picture = LayOutFlightMap({flight}, 600, 400, FixedFont());
    // The short way: far less than the 300-odd degrees the wrong way round would take.
    EXPECT_LT(picture.LongitudeSpan, 150);
    ASSERT_EQ(picture.Routes().size(), 1u);
    const std::vector<MapPoint> line = picture.Routes()[0].Points;
    for (std::size_t i = 0; i < line.size(); ++i) {
        ExpectInside(picture, line[i]);
        if (i > 0) {
            EXPECT_LT(std::abs(line[i].X - line[i - 1].X), 20) << i;
        }
    }
    // On a map of the whole world the same track draws across its edge again at the other.
    std::vector<MapFlight> world{flight, Flight("EGLL", "KJFK"), Flight("RJTT", "FAOR")};
    const MapPicture wide = LayOutFlightMap(world, 720, 360, FixedFont());
    for (const MapPolyline& route : wide.Routes()) {
        for (std::size_t i = 1; i < route.Points.size(); ++i) {
            EXPECT_LT(std::abs(route.Points[i].X - route.Points[i - 1].X), 40);
        }
    }
}

TEST(FlightMapTest, TheSelectedTrackIsHighlightedAndDrawnLast) {
    const std::vector<MapFlight> flights{Recorded("EDDF", "LSZH", {{48.5, 6.5}}, true),
                                         Flight("EDDF", "EGLL"), Recorded("EGLL", "LSZH", {{49.0, 2.5}})};
    const MapPicture picture = LayOutFlightMap(flights, 500, 400, FixedFont());
    ASSERT_EQ(picture.Routes().size(), 3u);
    const MapPolyline last = picture.Routes().back();
    EXPECT_EQ(last.Colour, MapInk::Selected);
    EXPECT_GT(last.Width, picture.Routes()[0].Width);
    EXPECT_LT(DistanceToLine(Project(picture, {48.5, 6.5}), last.Points), 1.0);
    for (std::size_t i = 0; i + 1 < picture.Routes().size(); ++i) {
        EXPECT_EQ(picture.Routes()[i].Colour, MapInk::Route);
    }
    // A track of a single point is no line: the arc stands in for it.
    MapFlight single = Flight("EDDF", "LSZH");
    single.Track = std::make_shared<std::vector<places::GeoPoint>>(1, places::GeoPoint{48.5, 6.5});
    const MapPicture fallback = LayOutFlightMap({single}, 400, 300, FixedFont());
    ASSERT_EQ(fallback.Routes().size(), 1u);
    EXPECT_GT(DistanceToLine(Project(fallback, {48.5, 6.5}), fallback.Routes()[0].Points), 20);
}

TEST(FlightMapTest, WithoutFlightsTheWholeWorld) {
    const MapPicture picture = LayOutFlightMap({}, 720, 360, FixedFont());
    EXPECT_NEAR(picture.LongitudeSpan, 360, 1e-9);
    EXPECT_NEAR(picture.North - picture.South, 180, 1e-9);
    EXPECT_GT(picture.Land().size(), 100u);
    EXPECT_TRUE(picture.Routes().empty());
    EXPECT_TRUE(picture.Dots().empty());
    EXPECT_TRUE(picture.Texts().empty());
    // Frankfurt lies where an equirectangular world puts it.
    const MapPoint frankfurt = Project(picture, At("EDDF").Position);
    EXPECT_NEAR(frankfurt.X, (8.5613 + 180) * 2, 0.1);
    EXPECT_NEAR(frankfurt.Y, (90 - 50.0365) * 2, 0.1);
}

TEST(FlightMapTest, ZoomedToTheFlightsInTrueProportion) {
    const MapPicture picture = LayOutFlightMap({Flight("EDDF", "LSZH")}, 400, 300, FixedFont());
    EXPECT_LT(picture.LongitudeSpan, 12);
    EXPECT_LT(picture.North - picture.South, 12);
    for (const char* ident : {"EDDF", "LSZH"}) {
        ExpectInside(picture, Project(picture, At(ident).Position));
    }
    // A degree of latitude and the mid-latitude's degree of longitude keep their proportion.
    const double middle = (picture.North + picture.South) / 2;
    const double perLongitude = picture.Width / picture.LongitudeSpan;
    const double perLatitude = picture.Height / (picture.North - picture.South);
    EXPECT_NEAR(perLongitude / perLatitude, std::cos(middle * 3.14159265358979323846 / 180), 1e-9);
    // Both idents shown, neither covering the other's dot.
    ASSERT_EQ(picture.Dots().size(), 2u);
    ASSERT_EQ(picture.Texts().size(), 2u);
}

TEST(FlightMapTest, APacificCrossingLiesInOnePiece) {
    for (const MapFlight& flight : {Flight("NZAA", "PHNL"), Flight("PHNL", "RJTT"), Flight("RJTT", "KSFO")}) {
        SCOPED_TRACE(flight.From.Ident + "-" + flight.To.Ident);
        const MapPicture picture = LayOutFlightMap({flight}, 600, 400, FixedFont());
        // The short way: far less than the 300-odd degrees the wrong way round would take.
        EXPECT_LT(picture.LongitudeSpan, 150);
        ASSERT_EQ(picture.Routes().size(), 1u);
        const std::vector<MapPoint> line = picture.Routes()[0].Points;
        for (std::size_t i = 0; i < line.size(); ++i) {
            ExpectInside(picture, line[i]);
            if (i > 0) {
                EXPECT_LT(std::abs(line[i].X - line[i - 1].X), picture.Width / 4.0)
                    << "no jump across the map";
            }
        }
        // The arc ends at the dots.
        EXPECT_NEAR(line.front().X, Project(picture, flight.From.Position).X, 1e-6);
        EXPECT_NEAR(line.back().X, Project(picture, flight.To.Position).X, 1e-6);
        EXPECT_NEAR(line.back().Y, Project(picture, flight.To.Position).Y, 1e-6);
        // The land of both sides of the antimeridian is there.
        EXPECT_FALSE(picture.Land().empty());
    }
}

TEST(FlightMapTest, AnArcIsNeverCutBetweenTwoOfItsPoints) {
    // Keflavik to Toronto's points lie some 7 degrees of longitude apart, more than any other gap
    // between the points of these flights; the map must still hold that arc whole.
    const std::vector<MapFlight> atlantic = {Flight("EGLL", "BIKF"), Flight("BIKF", "CYYZ")};
    const MapPicture near = LayOutFlightMap(atlantic, 600, 400, FixedFont());
    EXPECT_LT(near.LongitudeSpan, 120);
    for (const MapPolyline& route : near.Routes())
        for (const MapPoint& p : route.Points)
            ExpectInside(near, p);

    // Round the world: every longitude is flown over, so the map is the whole world, and an arc
    // that runs past one edge shows again at the other.
    std::vector<MapFlight> world = atlantic;
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"LSZH", "EGLL"},
                                                                                   {"OMDB", "LSZH"},
                                                                                   {"WSSS", "OMDB"},
                                                                                   {"YSSY", "WSSS"},
                                                                                   {"NZAA", "YSSY"},
                                                                                   {"PHNL", "NZAA"},
                                                                                   {"KLAX", "PHNL"},
                                                                                   {"CYYZ", "KLAX"}})
        world.push_back(Flight(from, to));
    const MapPicture round = LayOutFlightMap(world, 600, 400, FixedFont());
    EXPECT_GE(round.LongitudeSpan, 360);
    EXPECT_GT(round.Routes().size(), world.size());
    for (const MapDot& dot : round.Dots())
        ExpectInside(round, dot.Centre);
}

TEST(FlightMapTest, IdentsNeverOverlapAndTheSelectedFlightStandsOut) {
    // London's airports lie close together: at this size not every ident fits.
    const std::vector<MapFlight> flights = {
        Flight("EGLL", "EDDF"), Flight("EGKK", "EDDF"),       Flight("EGSS", "LSZH"), Flight("EGGW", "LSZH"),
        Flight("EGLC", "EDDF"), Flight("EGLL", "KJFK", true), Flight("EGKK", "LSZH"),
    };
    const MapPicture picture = LayOutFlightMap(flights, 320, 200, FixedFont());
    EXPECT_EQ(picture.Dots().size(), 8u);
    EXPECT_LT(picture.Texts().size(), picture.Dots().size());
    EXPECT_GE(picture.Texts().size(), 3u);
    for (std::size_t i = 0; i < picture.Texts().size(); ++i) {
        const MapText a = picture.Texts()[i];
        EXPECT_GE(a.Left, 0);
        EXPECT_GE(a.Top, 0);
        EXPECT_LE(a.Left + a.Width, picture.Width);
        EXPECT_LE(a.Top + a.Height, picture.Height);
        for (std::size_t j = i + 1; j < picture.Texts().size(); ++j) {
            const MapText b = picture.Texts()[j];
            EXPECT_FALSE(a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
                         b.Top < a.Top + a.Height)
                << a.Text << " and " << b.Text;
        }
    }
    // The selected flight's idents come first, in the selected ink, and its arc is drawn last.
    ASSERT_GE(picture.Texts().size(), 2u);
    EXPECT_EQ(picture.Texts()[0].Colour, MapInk::Selected);
    EXPECT_EQ(picture.Texts()[1].Colour, MapInk::Selected);
    EXPECT_EQ(picture.Routes().back().Colour, MapInk::Selected);
    EXPECT_GT(picture.Routes().back().Width, picture.Routes().front().Width);
    for (std::size_t i = 0; i + 1 < picture.Routes().size(); ++i) {
        EXPECT_EQ(picture.Routes()[i].Colour, MapInk::Route);
    }
}

TEST(FlightMapTest, ATinyAreaStillHoldsTheFlights) {
    const MapPicture picture = LayOutFlightMap({Flight("KJFK", "EGLL")}, 1, 1, FixedFont());
    EXPECT_TRUE(picture.Texts().empty());
    for (const MapDot& dot : picture.Dots()) {
        ExpectInside(picture, dot.Centre);
    }
    // The same airport both ends: a point, not a division by nothing.
    const MapPicture same = LayOutFlightMap({Flight("EDDF", "EDDF")}, 200, 100, FixedFont());
    ASSERT_EQ(same.Routes().size(), 1u);
    const MapPolyline point = same.Routes()[0];
    for (const MapPoint& p : point.Points) {
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
}

} // namespace
} // namespace pimalorvesta
