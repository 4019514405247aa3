#include "LogbookWindowScenario.h"
#include "RecordedHop.h"
#include "Win32WindowTest.h"
#include "ui/win32/FlightMapWindow.h"
#include "ui/win32/Logbook.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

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

    static int Difference(COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    }
};

TEST_F(FlightMapTrackTest, TheSelectedRecordedTrackIsPaintedInPlaceOfItsArc) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    HWND mapButton = nullptr;
    for (std::size_t index = 0; index < std::size(forms::LogbookForm::kControls); ++index) {
        if (std::string(forms::LogbookForm::kControls[index].Name) == "MapButton")
            mapButton = TheLogbookWindow->ControlHandle(static_cast<int>(index));
    }
    ASSERT_NE(mapButton, nullptr);
    Click(mapButton);
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    FlightMapWindow& window = *TheLogbookWindow->MapWindow();
    ClickRow(1); // newest first: REP00006, then the recorded REP00005

    // The track comes in on the logbook's timer; until then the map shows the arc.
    const auto turnDrawn = [&] {
        const forms::flightmap::MapPicture layout = window.Layout();
        const forms::flightmap::MapPoint turn = Project(layout, kHopTurn);
        for (const forms::flightmap::MapPoint& p : layout.Routes.back().Points)
            if (std::hypot(p.X - turn.X, p.Y - turn.Y) < 1)
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(turnDrawn)) << "the recorded track never reached the map";

    const forms::flightmap::MapPicture layout = window.Layout();
    EXPECT_EQ(layout.Routes.back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.Routes.back().Points.size(), 1201u) << "thinned to what the map can show";
    EXPECT_EQ(layout.Routes.front().Colour, forms::flightmap::MapInk::Route) << "the unrecorded flight's arc";

    // The map's painting, into a bitmap of its size as WM_PRINTCLIENT asks.
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, layout.Width, layout.Height);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(canvas, bitmap);
    SendMessageW(window.Map(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    const auto at = [&](places::GeoPoint p) {
        const forms::flightmap::MapPoint pixel = Project(layout, p);
        return GetPixel(canvas, static_cast<int>(std::lround(pixel.X)),
                        static_cast<int>(std::lround(pixel.Y)));
    };
    const COLORREF selected = MapColour(forms::flightmap::MapInk::Selected);
    // The turn and the middle of each leg are in the highlight; the great circle's middle is not.
    for (const places::GeoPoint& p : {kHopTurn, Halfway(kHopFrom, kHopTurn), Halfway(kHopTurn, kHopTo)})
        EXPECT_LE(Difference(at(p), selected), 60) << p.latitude << "," << p.longitude;
    const std::vector<places::GeoPoint> arc = places::GreatCircleArc(kHopFrom, kHopTo, 2);
    EXPECT_GT(Difference(at(arc[1]), selected), 60) << "no arc under the track";
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);
}

} // namespace
} // namespace pimalorvesta
