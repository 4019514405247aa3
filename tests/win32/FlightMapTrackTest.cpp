#include "FlightMapTrackScenario.h"
#include "RecordedHop.h"
#include "Win32WindowTest.h"
#include "ui/win32/FlightMapWindow.h"
#include "ui/win32/GdiDrawing.h"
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

// The track as the Win32 map paints it. (That it takes the arc's place in the map's layout is a shared
// scenario.)
class FlightMapTrackTest : public testing::FlightMapTrackScenario {
protected:
    static int Difference(COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    }
};

TEST_F(FlightMapTrackTest, TheSelectedRecordedTrackIsPaintedInPlaceOfItsArc) {
    ASSERT_NO_FATAL_FAILURE(ShowTheRecordedFlightOnTheMap());
    FlightMapWindow& window = *TheLogbookWindow->MapWindow();
    const forms::flightmap::MapPicture layout = window.Layout();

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
    const COLORREF selected = win32::InkColour(forms::flightmap::MapInk::Selected);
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
