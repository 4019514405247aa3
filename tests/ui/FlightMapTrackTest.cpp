#include "LogbookFlights.h"
#include "LogbookWindowScenario.h"
#include "WindowFixture.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/Logbook.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::LogbookFileBytes;
using testing::LogbookFlight;

// Far west of the great circle from Frankfurt to Zurich: where the recorded hop turned.
constexpr places::GeoPoint kTurn{48.5, 6.5};

// A hop from Frankfurt to Zurich recorded by way of kTurn, a point a second, and one from London to
// Frankfurt that was not recorded, beside the fixture's flights.
class FlightMapTrackTest : public testing::LogbookWindowScenario {
protected:
    void SetUp() override {
        LogbookWindowScenario::SetUp();
        ReportEntries hop = LogbookFlight("Cessna", "01");
        hop.Departure = "EDDF";
        hop.Destination = "LSZH";
        WriteBytes("REP00005.TXT", LogbookFileBytes(hop, "REP00005.TXT", {2024, 4, 1}));
        hop.Departure = "EGLL";
        hop.Destination = "EDDF";
        WriteBytes("REP00006.TXT", LogbookFileBytes(hop, "REP00006.TXT", {2024, 4, 2}));
        GpxFlight flown;
        flown.Summary.Out = 1711962000;
        const places::GeoPoint legs[] = {{50.0365, 8.5613}, kTurn, {47.4581, 8.5481}};
        for (int leg = 0; leg < 2; ++leg) {
            for (int step = 0; step < 600; ++step) {
                GpxPoint point;
                point.Utc = 1711962000 + leg * 600 + step;
                point.LatitudeDeg =
                    legs[leg].latitude + (legs[leg + 1].latitude - legs[leg].latitude) * step / 600;
                point.LongitudeDeg =
                    legs[leg].longitude + (legs[leg + 1].longitude - legs[leg].longitude) * step / 600;
                flown.Track.push_back(point);
            }
        }
        GpxPoint last;
        last.LatitudeDeg = legs[2].latitude;
        last.LongitudeDeg = legs[2].longitude;
        flown.Track.push_back(last);
        WriteFlightGpx("REP00005.gpx", flown);
    }

    static QColor Near(const QImage& image, forms::flightmap::MapPoint point) {
        return image.pixelColor(static_cast<int>(std::lround(point.X)),
                                static_cast<int>(std::lround(point.Y)));
    }
    static int Difference(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
};

TEST_F(FlightMapTrackTest, TheSelectedRecordedTrackIsDrawnInPlaceOfItsArc) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    Click(TheLogbookWindow->findChild<QPushButton*>(QStringLiteral("MapButton")));
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow->MapWindow()));
    FlightMapView* map = TheLogbookWindow->MapWindow()->Map();
    ClickRow(1); // newest first: REP00006, then the recorded REP00005

    // The track comes in on the logbook's timer; until then the map shows the arc.
    const auto turnDrawn = [&] {
        const forms::flightmap::MapPicture layout = map->Layout();
        const forms::flightmap::MapPoint turn = Project(layout, kTurn);
        for (const forms::flightmap::MapPoint& p : layout.Routes.back().Points)
            if (std::hypot(p.X - turn.X, p.Y - turn.Y) < 1)
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(turnDrawn)) << "the recorded track never reached the map";

    const forms::flightmap::MapPicture layout = map->Layout();
    EXPECT_EQ(layout.Routes.back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.Routes.back().Points.size(), 1201u) << "thinned to what the map can show";
    EXPECT_GE(layout.North, kTurn.latitude);
    const QImage drawn = map->grab().toImage();
    ASSERT_EQ(drawn.width(), layout.Width);
    const QPalette palette = map->palette();
    const QColor selected = MapColour(palette, forms::flightmap::MapInk::Selected);
    // The turn and the middle of each leg are in the highlight; the great circle's middle is not.
    const places::GeoPoint frankfurt{50.0365, 8.5613}, zurich{47.4581, 8.5481};
    for (const places::GeoPoint& p : {kTurn,
                                      places::GeoPoint{(frankfurt.latitude + kTurn.latitude) / 2,
                                                       (frankfurt.longitude + kTurn.longitude) / 2},
                                      places::GeoPoint{(zurich.latitude + kTurn.latitude) / 2,
                                                       (zurich.longitude + kTurn.longitude) / 2}}) {
        EXPECT_LE(Difference(Near(drawn, Project(layout, p)), selected), 60)
            << p.latitude << "," << p.longitude;
    }
    const std::vector<places::GeoPoint> arc = places::GreatCircleArc(frankfurt, zurich, 2);
    EXPECT_GT(Difference(Near(drawn, Project(layout, arc[1])), selected), 60) << "no arc under the track";
    // The flight that was not recorded keeps its great circle.
    EXPECT_EQ(layout.Routes.front().Colour, forms::flightmap::MapInk::Route);
}

} // namespace
} // namespace pimalorvesta
