#include "LogbookWindowScenario.h"
#include "RecordedHop.h"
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

using testing::Halfway;
using testing::kHopFrom;
using testing::kHopTo;
using testing::kHopTurn;

class FlightMapTrackTest : public testing::LogbookWindowScenario {
protected:
    void SetUp() override {
        LogbookWindowScenario::SetUp();
        testing::WriteRecordedHop();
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
        const forms::flightmap::MapPoint turn = Project(layout, kHopTurn);
        for (const forms::flightmap::MapPoint& p : layout.Routes.back().Points)
            if (std::hypot(p.X - turn.X, p.Y - turn.Y) < 1)
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(turnDrawn)) << "the recorded track never reached the map";

    const forms::flightmap::MapPicture layout = map->Layout();
    EXPECT_EQ(layout.Routes.back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.Routes.back().Points.size(), 1201u) << "thinned to what the map can show";
    EXPECT_GE(layout.North, kHopTurn.latitude);
    const QImage drawn = map->grab().toImage();
    ASSERT_EQ(drawn.width(), layout.Width);
    const QPalette palette = map->palette();
    const QColor selected = MapColour(palette, forms::flightmap::MapInk::Selected);
    // The turn and the middle of each leg are in the highlight; the great circle's middle is not.
    for (const places::GeoPoint& p : {kHopTurn, Halfway(kHopFrom, kHopTurn), Halfway(kHopTurn, kHopTo)}) {
        EXPECT_LE(Difference(Near(drawn, Project(layout, p)), selected), 60)
            << p.latitude << "," << p.longitude;
    }
    const std::vector<places::GeoPoint> arc = places::GreatCircleArc(kHopFrom, kHopTo, 2);
    EXPECT_GT(Difference(Near(drawn, Project(layout, arc[1])), selected), 60) << "no arc under the track";
    // The flight that was not recorded keeps its great circle.
    EXPECT_EQ(layout.Routes.front().Colour, forms::flightmap::MapInk::Route);
}

} // namespace
} // namespace pimalorvesta
