// The report window's simulator controls, the same on every toolkit: the pilot chooses FlightGear and
// its port, the window's own timer hears a scripted FlightGear fly a short flight on 127.0.0.1, and the
// form fills.
#include "ScenarioTest.h"
#include "ScriptedPeers.h"
#include "common/TextFile.h"
#include "forms/SimulatorPanel.h"
#include "forms/TForm2Controls.h"
#include "sim/SimSettings.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::In;
using testing::Window;

class SimulatorWindowScenario : public testing::ScenarioTest {
protected:
    using Report = forms::TForm2Control;

    std::string Clock(Report hours, Report minutes) { return Read(In(hours)) + ":" + Read(In(minutes)); }
    std::string Status() { return Read(In(Report::SimStatus)); }
};

TEST_F(SimulatorWindowScenario, TheWindowsTimerHearsTheFlightAndFillsTheForm) {
    const testing::CompactFlight flight = testing::MakeCompactFlight();
    testing::ScriptedFlightGear peer(flight.Samples, {});
    ASSERT_NO_FATAL_FAILURE(StartReport());
    SimLinkSettings timing;
    timing.PollInterval = 5ms;
    SimulatorPanel().SetLinkTiming(timing);
    EXPECT_EQ(Read(In(Report::SimBox)), "off");
    EXPECT_EQ(Status(), "");

    TypeAndFinish(In(Report::SimBox), "FlightGear");
    TypeAndFinish(In(Report::SimPort), std::to_string(peer.Port()));
    bool sawBlockOff = false;
    ASSERT_TRUE(RunUntil([&] {
        sawBlockOff = sawBlockOff || Status().find("block off") != std::string::npos;
        return Read(In(Report::Edit4)) == "KLAX";
    })) << Status();
    const auto& recorded = SimulatorPanel().Tracker().Recorder().Current();
    const std::string out = UtcClockText(recorded.Out.ComputerUtc),
                      in = UtcClockText(recorded.In.ComputerUtc);
    EXPECT_EQ(Clock(Report::Edit8, Report::Edit9), out);
    EXPECT_EQ(Clock(Report::Edit12, Report::Edit13), in);
    EXPECT_EQ(Read(In(Report::Edit14)), "0");
    EXPECT_EQ(PositionOf(In(Report::DThour_Scrollbar)), 23 - std::stoi(out.substr(0, 2)));
    EXPECT_EQ(Read(In(Report::Edit6)), "36000");
    EXPECT_EQ(Read(In(Report::Edit5)), "450");
    EXPECT_EQ(Read(In(Report::Edit3)), "KSFO");
    EXPECT_TRUE(sawBlockOff);
    // At IN the status line gives the landing and the times; the Remarks button adds that line to the
    // remarks once, and only when clicked. (The line's minus sign is the one character past ASCII, so
    // only what follows it is compared.)
    const std::string line = LandingLine(recorded);
    const std::string tail = line.substr(line.find(" fpm"));
    EXPECT_EQ(Status().rfind("FlightGear: block on " + in + " UTC. Landed ", 0), 0u) << Status();
    EXPECT_GE(Status().size(), tail.size());
    EXPECT_EQ(Status().substr(Status().size() - tail.size()), tail) << Status();
    EXPECT_EQ(Read(In(Report::Memo2)), "");
    ASSERT_TRUE(IsShown(In(Report::LandingButton)));
    ClickOn(In(Report::LandingButton));
    const std::string remarks = Read(In(Report::Memo2));
    EXPECT_EQ(remarks.rfind("Landed ", 0), 0u) << remarks;
    ASSERT_GE(remarks.size(), tail.size());
    EXPECT_EQ(remarks.substr(remarks.size() - tail.size()), tail) << remarks;
    EXPECT_FALSE(IsShown(In(Report::LandingButton)));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(ReadBytes(kSimSettingsFileName),
              "FlightGear\r\n127.0.0.1\r\n" + std::to_string(peer.Port()) + "\r\n");
    EXPECT_EQ(CaptionOf(Window::Report), "Pimalorvesta") << "nothing saved";
}

// Each key typed into the host or port would start the link anew and rewrite simulator.dat: they
// apply when the pilot finishes the editing, and the simulator when it is picked from the list.
TEST_F(SimulatorWindowScenario, TheSettingsApplyWhenTheEditingIsFinished) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    TypeInto(In(Report::SimPort), "5402");
    for (int i = 0; i < 3; ++i)
        SimulatorPanel().Tick();
    EXPECT_FALSE(FileIsPresent(kSimSettingsFileName)) << "typing applied the settings";
    TypeAndFinish(In(Report::SimPort), "5402");
    EXPECT_TRUE(RunUntil([] {
        return FileIsPresent(kSimSettingsFileName) &&
               ReadBytes(kSimSettingsFileName) == "off\r\n127.0.0.1\r\n5402\r\n";
    }));

    TypeInto(In(Report::SimHost), "flightsim-pc");
    SimulatorPanel().Tick();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "off\r\n127.0.0.1\r\n5402\r\n") << "typing applied the host";
    TypeAndFinish(In(Report::SimHost), "flightsim-pc");
    EXPECT_TRUE(
        RunUntil([] { return ReadBytes(kSimSettingsFileName) == "off\r\nflightsim-pc\r\n5402\r\n"; }));

    // FlightGear picked from the list: the box tells its window.
    const std::vector<std::string> kinds = ItemsOf(In(Report::SimBox));
    const auto flightGear = std::find(kinds.begin(), kinds.end(), "FlightGear");
    ASSERT_NE(flightGear, kinds.end());
    Choose(In(Report::SimBox), static_cast<int>(std::distance(kinds.begin(), flightGear)));
    EXPECT_EQ(Read(In(Report::SimBox)), "FlightGear");
    EXPECT_TRUE(RunUntil([] { return ReadBytes(kSimSettingsFileName).rfind("FlightGear", 0) == 0; }));
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");

    TypeAndFinish(In(Report::SimPort), "70000");
    EXPECT_TRUE(RunUntil([this] {
        return Status() == "Port: a number from 1 to 65535, or empty for the simulator's usual port";
    })) << Status();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");
    EXPECT_TRUE(Events().empty());
}

// The simulator's controls sit inside the window beside the times and cover no other control of the
// form, shown or hidden for now.
TEST_F(SimulatorWindowScenario, TheControlsSitBesideTheTimesWithoutCoveringAnyOtherControl) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const Report ours[] = {Report::SimLabel,     Report::SimBox,  Report::SimHostLabel, Report::SimHost,
                           Report::SimPortLabel, Report::SimPort, Report::SimStatus};
    const auto isOurs = [&ours](int index) {
        return std::any_of(std::begin(ours), std::end(ours),
                           [index](Report control) { return static_cast<int>(control) == index; });
    };
    const testing::WindowSize window = ClientSizeOf(Window::Report);
    for (const Report control : ours) {
        const testing::Place place = PlaceOf(In(control));
        SCOPED_TRACE(forms::TForm2Form::kControls[static_cast<int>(control)].Name);
        EXPECT_GE(place.x, 0);
        EXPECT_GE(place.y, 0);
        EXPECT_LE(place.x + place.width, window.width);
        EXPECT_LE(place.y + place.height, window.height);
        for (int other = 0; other < static_cast<int>(std::size(forms::TForm2Form::kControls)); ++other) {
            if (isOurs(other))
                continue;
            const testing::Place there = PlaceOf({Window::Report, other});
            const bool apart = place.x + place.width <= there.x || there.x + there.width <= place.x ||
                               place.y + place.height <= there.y || there.y + there.height <= place.y;
            EXPECT_TRUE(apart) << "covers " << forms::TForm2Form::kControls[other].Name;
        }
    }
}

} // namespace
} // namespace pimalorvesta
