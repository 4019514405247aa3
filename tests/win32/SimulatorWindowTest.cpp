// The simulator controls of the Win32 report window: the pilot chooses FlightGear and its port, the
// window's own timer (WM_TIMER from the message loop) hears a scripted FlightGear fly a short flight
// on 127.0.0.1, and the form fills.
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

class SimulatorWindowTest : public Win32WindowTest {
protected:
    // Runs the message loop, as the program does, until done says so; bounded.
    template <typename Done> static bool PumpUntil(Done done) {
        for (int i = 0; i < 2000; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            if (done())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Types over a field or box as the pilot does, then leaves it for another field: leaving
    // finishes the editing.
    static void TypeAndLeave(HWND control, const std::string& text) {
        SetFocus(control);
        TypeOver(control, text);
        SetFocus(InReport("Edit1"));
    }
};

TEST_F(SimulatorWindowTest, TheWindowsTimerHearsTheFlightAndFillsTheForm) {
    const testing::CompactFlight flight = testing::MakeCompactFlight();
    testing::ScriptedFlightGear peer(flight.Samples, {});
    StartReport();
    ASSERT_NE(Form2, nullptr);
    SimLinkSettings timing;
    timing.PollInterval = 5ms;
    Form2->Simulator().SetLinkTiming(timing);
    EXPECT_EQ(TextOf(InReport("SimBox")), "off");
    EXPECT_EQ(TextOf(InReport("SimStatus")), "");

    TypeAndLeave(InReport("SimBox"), "FlightGear");
    TypeAndLeave(InReport("SimPort"), std::to_string(peer.Port()));
    bool sawBlockOff = false;
    ASSERT_TRUE(PumpUntil([&] {
        sawBlockOff = sawBlockOff || TextOf(InReport("SimStatus")).find("block off") != std::string::npos;
        return TextOf(InReport("Edit4")) == "KLAX";
    })) << TextOf(InReport("SimStatus"));
    const auto& recorded = Form2->Simulator().Tracker().Recorder().Current();
    const std::string out = UtcClockText(recorded.Out.ComputerUtc),
                      in = UtcClockText(recorded.In.ComputerUtc);
    EXPECT_EQ(TextOf(InReport("Edit8")) + ":" + TextOf(InReport("Edit9")), out);
    EXPECT_EQ(TextOf(InReport("Edit12")) + ":" + TextOf(InReport("Edit13")), in);
    EXPECT_EQ(TextOf(InReport("Edit14")), "0");
    EXPECT_EQ(PositionOf(InReport("DThour_Scrollbar")), 23 - std::stoi(out.substr(0, 2)));
    EXPECT_EQ(TextOf(InReport("Edit6")), "36000");
    EXPECT_EQ(TextOf(InReport("Edit5")), "450");
    EXPECT_EQ(TextOf(InReport("Edit3")), "KSFO");
    EXPECT_TRUE(sawBlockOff);
    EXPECT_EQ(TextOf(InReport("SimStatus")), "FlightGear: block on " + in + " UTC");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(ReadBytes(kSimSettingsFileName),
              "FlightGear\r\n127.0.0.1\r\n" + std::to_string(peer.Port()) + "\r\n");
}

// The host and port apply when the pilot leaves the field, and the simulator when it is picked from
// the list. (That typing alone applies nothing is shown by the presenter's and the Qt window's tests.)
TEST_F(SimulatorWindowTest, TheSettingsApplyWhenTheEditingIsFinished) {
    StartReport();
    ASSERT_NE(Form2, nullptr);
    const HWND port = InReport("SimPort");
    // Wine hands the focus on through the message loop.
    TypeAndLeave(port, "5402");
    EXPECT_TRUE(PumpUntil([] {
        return FileIsPresent(kSimSettingsFileName) &&
               ReadBytes(kSimSettingsFileName) == "off\r\n127.0.0.1\r\n5402\r\n";
    }));
    TypeAndLeave(InReport("SimHost"), "flightsim-pc");
    EXPECT_TRUE(
        PumpUntil([] { return ReadBytes(kSimSettingsFileName) == "off\r\nflightsim-pc\r\n5402\r\n"; }));

    // FlightGear picked from the list: the box tells its window, and shows the entry after that.
    const HWND box = InReport("SimBox");
    const LRESULT flightGear = SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>("FlightGear"));
    ASSERT_NE(flightGear, CB_ERR);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(flightGear), 0);
    SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
    EXPECT_TRUE(PumpUntil([] {
        return FileIsPresent(kSimSettingsFileName) &&
               ReadBytes(kSimSettingsFileName).rfind("FlightGear", 0) == 0;
    }));
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");

    TypeAndLeave(port, "70000");
    EXPECT_TRUE(PumpUntil([] {
        return TextOf(InReport("SimStatus")) ==
               "Port: a number from 1 to 65535, or empty for the simulator's usual port";
    })) << TextOf(InReport("SimStatus"));
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");
    EXPECT_TRUE(Events().empty());
}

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
