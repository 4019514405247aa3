#include "FlightMapTrackScenario.h"
#include "RecordedHop.h"
#include "WindowFixture.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/QtDrawing.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::Halfway;
using testing::kHopFrom;
using testing::kHopTo;
using testing::kHopTurn;

// The track as Qt draws it. (That it takes the arc's place in the map's layout is a shared scenario.)
class FlightMapTrackTest : public testing::FlightMapTrackScenario {
protected:
    static QColor Near(const QImage& image, forms::flightmap::MapPoint point) {
        return image.pixelColor(static_cast<int>(std::lround(point.X)),
                                static_cast<int>(std::lround(point.Y)));
    }
    static int Difference(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
};

TEST_F(FlightMapTrackTest, TheSelectedRecordedTrackIsDrawnInPlaceOfItsArc) {
    ASSERT_NO_FATAL_FAILURE(ShowTheRecordedFlightOnTheMap());
    FlightMapView* map = TheLogbookWindow->MapWindow()->Map();
    const forms::flightmap::MapPicture layout = map->Layout();
    const QImage drawn = map->grab().toImage();
    ASSERT_EQ(drawn.width(), layout.Width);
    const QPalette palette = map->palette();
    const QColor selected = InkColour(palette, forms::flightmap::MapInk::Selected);
    // The turn and the middle of each leg are in the highlight; the great circle's middle is not.
    for (const places::GeoPoint& p : {kHopTurn, Halfway(kHopFrom, kHopTurn), Halfway(kHopTurn, kHopTo)}) {
        EXPECT_LE(Difference(Near(drawn, Project(layout, p)), selected), 60)
            << p.latitude << "," << p.longitude;
    }
    const std::vector<places::GeoPoint> arc = places::GreatCircleArc(kHopFrom, kHopTo, 2);
    EXPECT_GT(Difference(Near(drawn, Project(layout, arc[1])), selected), 60) << "no arc under the track";
}

} // namespace
} // namespace pimalorvesta
