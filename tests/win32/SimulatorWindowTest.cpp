// The simulator controls of the Win32 report window as Windows lays them out. (The flight heard through
// the window's own timer and the settings applied are shared scenarios, in
// tests/scenarios/SimulatorWindowScenarios.cpp.)
#include "ScriptedPeers.h"
#include "StatusMessages.h"
#include "Win32WindowTest.h"
#include "common/TextFile.h"
#include "sim/SimSettings.h"
#include "ui/win32/TForm2.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::Win32WindowTest;

class SimulatorWindowTest : public Win32WindowTest {};

// The status is a few lines of its own by the simulator's controls, below the port, and shows each of
// its messages whole, wrapped at its width: they say what is wrong and what to do.
TEST_F(SimulatorWindowTest, TheStatusShowsEachMessageWholeBesideTheSimulatorsControls) {
    StartReport();
    ASSERT_NE(Form2, nullptr);
    const HWND status = InReport("SimStatus");
    const RECT place = PlaceOf(status);
    EXPECT_GE(place.top, PlaceOf(InReport("SimPort")).bottom);
    EXPECT_LE(place.bottom, PlaceOf(InReport("Image1")).top);
    EXPECT_GT(place.left, PlaceOf(InReport("Memo2")).right) << "not on the Remarks row";
    EXPECT_EQ(GetWindowLongPtrA(status, GWL_STYLE) & SS_TYPEMASK, SS_LEFT) << "a label that wraps";
    RECT client{};
    GetClientRect(status, &client);
    for (const char* message : testing::kLongStatusMessages) {
        SCOPED_TRACE(message);
        Form2->SetText(forms::TForm2Control::SimStatus, Utf8Text{message});
        EXPECT_EQ(TextOf(status), message);
        // The lines the label draws, in its own font and width.
        const HDC canvas = GetDC(status);
        const HGDIOBJ previous =
            SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageA(status, WM_GETFONT, 0, 0)));
        RECT needed = client;
        DrawTextA(canvas, message, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(canvas, previous);
        ReleaseDC(status, canvas);
        EXPECT_LE(needed.bottom - needed.top, client.bottom - client.top);
        EXPECT_LE(needed.right - needed.left, client.right - client.left);
    }
}

} // namespace
} // namespace pimalorvesta
