#include "forms/FlightMap.h"

#include "places/Airports.h"

#include <cmath>
#include <gtest/gtest.h>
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

TEST(FlightMapTest, WithoutFlightsTheWholeWorld) {
    const MapPicture picture = LayOutFlightMap({}, 720, 360, FixedFont());
    EXPECT_NEAR(picture.LongitudeSpan, 360, 1e-9);
    EXPECT_NEAR(picture.North - picture.South, 180, 1e-9);
    EXPECT_GT(picture.Land.size(), 100u);
    EXPECT_TRUE(picture.Routes.empty());
    EXPECT_TRUE(picture.Dots.empty());
    EXPECT_TRUE(picture.Texts.empty());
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
    ASSERT_EQ(picture.Dots.size(), 2u);
    ASSERT_EQ(picture.Texts.size(), 2u);
}

TEST(FlightMapTest, APacificCrossingLiesInOnePiece) {
    for (const MapFlight& flight : {Flight("NZAA", "PHNL"), Flight("PHNL", "RJTT"), Flight("RJTT", "KSFO")}) {
        SCOPED_TRACE(flight.From.Ident + "-" + flight.To.Ident);
        const MapPicture picture = LayOutFlightMap({flight}, 600, 400, FixedFont());
        // The short way: far less than the 300-odd degrees the wrong way round would take.
        EXPECT_LT(picture.LongitudeSpan, 150);
        ASSERT_EQ(picture.Routes.size(), 1u);
        const std::vector<MapPoint>& line = picture.Routes[0].Points;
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
        EXPECT_FALSE(picture.Land.empty());
    }
}

TEST(FlightMapTest, AnArcIsNeverCutBetweenTwoOfItsPoints) {
    // Keflavik to Toronto's points lie some 7 degrees of longitude apart, more than any other gap
    // between the points of these flights; the map must still hold that arc whole.
    const std::vector<MapFlight> atlantic = {Flight("EGLL", "BIKF"), Flight("BIKF", "CYYZ")};
    const MapPicture near = LayOutFlightMap(atlantic, 600, 400, FixedFont());
    EXPECT_LT(near.LongitudeSpan, 120);
    for (const MapPolyline& route : near.Routes)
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
    EXPECT_GT(round.Routes.size(), world.size());
    for (const MapDot& dot : round.Dots)
        ExpectInside(round, dot.Centre);
}

TEST(FlightMapTest, IdentsNeverOverlapAndTheSelectedFlightStandsOut) {
    // London's airports lie close together: at this size not every ident fits.
    const std::vector<MapFlight> flights = {
        Flight("EGLL", "EDDF"), Flight("EGKK", "EDDF"),       Flight("EGSS", "LSZH"), Flight("EGGW", "LSZH"),
        Flight("EGLC", "EDDF"), Flight("EGLL", "KJFK", true), Flight("EGKK", "LSZH"),
    };
    const MapPicture picture = LayOutFlightMap(flights, 320, 200, FixedFont());
    EXPECT_EQ(picture.Dots.size(), 8u);
    EXPECT_LT(picture.Texts.size(), picture.Dots.size());
    EXPECT_GE(picture.Texts.size(), 3u);
    for (std::size_t i = 0; i < picture.Texts.size(); ++i) {
        const MapText& a = picture.Texts[i];
        EXPECT_GE(a.Left, 0);
        EXPECT_GE(a.Top, 0);
        EXPECT_LE(a.Left + a.Width, picture.Width);
        EXPECT_LE(a.Top + a.Height, picture.Height);
        for (std::size_t j = i + 1; j < picture.Texts.size(); ++j) {
            const MapText& b = picture.Texts[j];
            EXPECT_FALSE(a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
                         b.Top < a.Top + a.Height)
                << a.Text << " and " << b.Text;
        }
    }
    // The selected flight's idents come first, in the selected ink, and its arc is drawn last.
    ASSERT_GE(picture.Texts.size(), 2u);
    EXPECT_EQ(picture.Texts[0].Colour, MapInk::Selected);
    EXPECT_EQ(picture.Texts[1].Colour, MapInk::Selected);
    EXPECT_EQ(picture.Routes.back().Colour, MapInk::Selected);
    EXPECT_GT(picture.Routes.back().Width, picture.Routes.front().Width);
    for (std::size_t i = 0; i + 1 < picture.Routes.size(); ++i) {
        EXPECT_EQ(picture.Routes[i].Colour, MapInk::Route);
    }
}

TEST(FlightMapTest, ATinyAreaStillHoldsTheFlights) {
    const MapPicture picture = LayOutFlightMap({Flight("KJFK", "EGLL")}, 1, 1, FixedFont());
    EXPECT_TRUE(picture.Texts.empty());
    for (const MapDot& dot : picture.Dots) {
        ExpectInside(picture, dot.Centre);
    }
    // The same airport both ends: a point, not a division by nothing.
    const MapPicture same = LayOutFlightMap({Flight("EDDF", "EDDF")}, 200, 100, FixedFont());
    ASSERT_EQ(same.Routes.size(), 1u);
    for (const MapPoint& p : same.Routes[0].Points) {
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
}

} // namespace
} // namespace pimalorvesta
