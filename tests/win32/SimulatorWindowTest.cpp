// The simulator controls of the Win32 report window: the pilot chooses FlightGear and its port, the
// window's own timer (WM_TIMER from the message loop) hears a scripted FlightGear fly a short flight
// on 127.0.0.1, and the form fills.
#include "ScriptedPeers.h"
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

    TypeOver(InReport("SimBox"), "FlightGear");
    TypeOver(InReport("SimPort"), std::to_string(peer.Port()));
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

} // namespace
} // namespace pimalorvesta
