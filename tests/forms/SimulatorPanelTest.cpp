#include "forms/SimulatorPanel.h"

#include "FormsFixture.h"
#include "ScriptedPeers.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"
#include "sim/FlightTracker.h"
#include "times/FlightTimes.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace pimalorvesta::testing {
namespace {

using namespace std::chrono_literals;
using C = forms::TForm2Control;

class SimulatorPanelTest : public PresenterTest {
protected:
    void StartPanel() {
        m_panel = std::make_unique<forms::SimulatorPanel>(m_reportView, *m_report, m_desktop);
        SimLinkSettings timing;
        timing.PollInterval = 5ms;
        timing.RetryInterval = 20ms;
        m_panel->SetLinkTiming(timing);
        m_panel->Start();
    }

    // The window's timer, until done says so; bounded.
    template <typename Done> bool TickUntil(Done done) {
        for (int i = 0; i < 5000; ++i) {
            m_panel->Tick();
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    std::string Text(C control) const { return m_reportView.Of(control).Text; }

    std::unique_ptr<forms::SimulatorPanel> m_panel;
};

TEST_F(SimulatorPanelTest, WithoutSettingsTheLinkIsOffAndTheWindowAsBefore) {
    StartReport();
    StartPanel();
    EXPECT_EQ(Text(C::SimBox), "off");
    ASSERT_TRUE(m_reportView.Of(C::SimBox).List);
    EXPECT_EQ(m_reportView.Of(C::SimBox).List->Lines,
              (std::vector<std::string>{"off", "FlightGear", "X-Plane"}));
    EXPECT_EQ(Text(C::SimHost), "127.0.0.1");
    EXPECT_EQ(Text(C::SimPort), "");
    EXPECT_EQ(Text(C::SimStatus), "");
    m_panel->Tick();
    EXPECT_TRUE(Events().empty());
    // Nothing is written while nothing is chosen.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"airline.dat", "pilot.dat", "planes.dat"}));
}

TEST_F(SimulatorPanelTest, AFlightHeardFromFlightGearFillsTheFormAndNothingIsSaved) {
    const CompactFlight flight = MakeCompactFlight();
    ScriptedFlightGear peer(flight.Samples, {});
    StartReport();
    m_reportView.Type(C::Edit1, "0050");
    // The last report's destination lay two hours ahead; the simulator's times are both UTC.
    m_reportView.StepArrow(forms::TForm2ScrollBar::TZ_scrollbar, true, 2);
    ASSERT_EQ(Text(C::Edit14), "2");
    StartPanel();

    // The pilot chooses FlightGear on this computer at the peer's port.
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimPort, std::to_string(peer.Port()));
    m_panel->SettingsEdited();
    std::vector<std::string> statuses;
    ASSERT_TRUE(TickUntil([&] {
        if (statuses.empty() || statuses.back() != Text(C::SimStatus))
            statuses.push_back(Text(C::SimStatus));
        return m_panel->Tracker().Recorder().Phase() == FlightPhase::Complete;
    }));
    const auto& recorded = m_panel->Tracker().Recorder().Current();
    const std::string out = UtcClockText(recorded.Out.ComputerUtc),
                      in = UtcClockText(recorded.In.ComputerUtc);
    EXPECT_EQ(Text(C::Edit8) + ":" + Text(C::Edit9), out);
    EXPECT_EQ(Text(C::Edit12) + ":" + Text(C::Edit13), in);
    EXPECT_EQ(Text(C::Edit14), "0");
    // The arrow controls stand at the times, so the next press steps from them.
    EXPECT_EQ(m_reportView.Of(C::DThour_Scrollbar).Position, 23 - std::stoi(out.substr(0, 2)));
    EXPECT_EQ(m_reportView.Of(C::ATmin_ScrollBar).Position, 59 - std::stoi(in.substr(3, 2)));
    EXPECT_EQ(m_reportView.Of(C::TZ_scrollbar).Position, 0);
    // En route: the minutes from block off to block on, whole minutes of the clock as the form shows them.
    const std::int64_t enrouteMinutes = recorded.In.ComputerUtc / 60 - recorded.Out.ComputerUtc / 60;
    ASSERT_LT(enrouteMinutes, 24 * 60);
    char enroute[8];
    std::snprintf(enroute, sizeof enroute, "%02d:%02d", static_cast<int>(enrouteMinutes / 60),
                  static_cast<int>(enrouteMinutes % 60));
    EXPECT_EQ(Text(C::Edit10) + ":" + Text(C::Edit11), enroute);
    const double used = flight.Samples[flight.Out].FuelGallons - flight.Samples[flight.In].FuelGallons;
    EXPECT_EQ(Text(C::Edit7), std::to_string(std::lround(used)));
    EXPECT_EQ(Text(C::Edit6), "36000");
    EXPECT_EQ(Text(C::Edit5), "450");
    EXPECT_EQ(Text(C::Edit3), "KSFO");
    EXPECT_EQ(Text(C::Edit4), "KLAX");
    EXPECT_EQ(Text(C::Edit1), "0050") << "what the simulator does not know stays as typed";

    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "FlightGear: block off " + out + " UTC"),
              statuses.end());
    EXPECT_EQ(statuses.back(), "FlightGear: block on " + in + " UTC. " + LandingLine(recorded));

    // Nothing saved, sent or asked: the caption still says the report has no name.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(m_reportView.Captions.back(), "Pimalorvesta");
    EXPECT_EQ(ReadBytes(kSimSettingsFileName),
              "FlightGear\r\n127.0.0.1\r\n" + std::to_string(peer.Port()) + "\r\n");
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"airline.dat", "pilot.dat", "planes.dat",
                                                          "simflight.dat", "simulator.dat"}));
}

// A figure longer than its field is not cut: the field keeps what the pilot had, and the status line
// says why for as long as the flight is the last one in.
TEST_F(SimulatorPanelTest, AFigureLongerThanItsFieldStaysOutAndTheStatusSaysWhy) {
    CompactFlight flight = MakeCompactFlight();
    for (SimSample& sample : flight.Samples) {
        if (sample.AltitudeFt == 36000)
            sample.AltitudeFt = 123456;
    }
    ScriptedFlightGear peer(flight.Samples, {});
    StartReport();
    m_reportView.Type(C::Edit6, "9500");
    StartPanel();
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimPort, std::to_string(peer.Port()));
    m_panel->SettingsEdited();
    ASSERT_TRUE(TickUntil([&] { return m_panel->Tracker().Recorder().Phase() == FlightPhase::Complete; }));

    const std::string in = UtcClockText(m_panel->Tracker().Recorder().Current().In.ComputerUtc);
    const std::string said = "FlightGear: block on " + in + " UTC. " +
                             LandingLine(m_panel->Tracker().Recorder().Current()) +
                             "; kept as it was: altitude \"123500\" is longer than the field's 5 characters";
    EXPECT_EQ(Text(C::SimStatus), said);
    EXPECT_EQ(Text(C::Edit6), "9500");
    // The rest of the flight is entered as always.
    EXPECT_EQ(Text(C::Edit12) + ":" + Text(C::Edit13), in);
    EXPECT_EQ(Text(C::Edit4), "KLAX");
    m_panel->Tick();
    EXPECT_EQ(Text(C::SimStatus), said);
    EXPECT_TRUE(Events().empty());
}

TEST_F(SimulatorPanelTest, TheChoiceIsRememberedAndABadPortIsSaidNotUsed) {
    StartReport();
    StartPanel();
    m_reportView.Type(C::SimBox, "X-Plane");
    m_reportView.Type(C::SimHost, "192.0.2.10");
    m_reportView.Type(C::SimPort, "49001");
    m_panel->SettingsEdited();
    EXPECT_EQ(Text(C::SimStatus), "X-Plane: waiting at 192.0.2.10:49001");

    m_reportView.Type(C::SimPort, "70000");
    m_panel->SettingsEdited();
    EXPECT_EQ(Text(C::SimStatus), "Port: a number from 1 to 65535, or empty for the simulator's usual port");
    m_panel->Tick();
    EXPECT_EQ(Text(C::SimStatus), "Port: a number from 1 to 65535, or empty for the simulator's usual port")
        << "the port's fault stays until the port is right";
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "X-Plane\r\n192.0.2.10\r\n49001\r\n");

    // The next start shows what was chosen last.
    m_panel.reset();
    StartPanel();
    EXPECT_EQ(Text(C::SimBox), "X-Plane");
    EXPECT_EQ(Text(C::SimHost), "192.0.2.10");
    EXPECT_EQ(Text(C::SimPort), "49001");

    // Anything typed that names no simulator is off.
    m_reportView.Type(C::SimBox, "MSFS");
    m_panel->SettingsEdited();
    m_panel->Tick();
    EXPECT_EQ(Text(C::SimStatus), "");
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "off\r\n192.0.2.10\r\n49001\r\n");
}

TEST_F(SimulatorPanelTest, SettingsThatCannotBeWrittenAreSaidOnceAndTheLinkStillFollows) {
    StartReport();
    MakeUnwritableFile(kSimSettingsFileName);
    StartPanel();
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimHost, "127.0.0.1");
    m_reportView.Type(C::SimPort, "");
    m_panel->SettingsEdited();
    for (int i = 0; i < 3; ++i)
        m_panel->Tick();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find(kSimSettingsFileName), std::string::npos) << Events()[0];
    EXPECT_EQ(m_panel->Tracker().Counters().Connections, 0u);
    EXPECT_NE(Text(C::SimStatus).find("127.0.0.1:5401"), std::string::npos) << Text(C::SimStatus);
}

// Typing a host or a port starts nothing and writes nothing: each change would start the link anew
// and rewrite simulator.dat. What the pilot has typed applies when the editing is finished.
TEST_F(SimulatorPanelTest, TypingAppliesNothingUntilTheEditingIsFinished) {
    StartReport();
    StartPanel();
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimHost, "");
    for (const char* typed : {"s", "si", "sim", "sim-pc"}) {
        m_reportView.Type(C::SimHost, typed);
        m_panel->Tick();
    }
    for (const char* typed : {"5", "54", "540", "5402"}) {
        m_reportView.Type(C::SimPort, typed);
        m_panel->Tick();
    }
    EXPECT_EQ(Text(C::SimStatus), "") << "still off";
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"airline.dat", "pilot.dat", "planes.dat"}));

    m_panel->SettingsEdited();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nsim-pc\r\n5402\r\n");
    // Finishing again without a change starts nothing anew.
    const std::string status = Text(C::SimStatus);
    m_panel->SettingsEdited();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nsim-pc\r\n5402\r\n");
    // Blanks around a pasted host are no part of it.
    m_reportView.Type(C::SimHost, " sim-pc\t");
    m_panel->SettingsEdited();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nsim-pc\r\n5402\r\n");
    EXPECT_TRUE(Events().empty());
}

// While the link hears nothing, the status line says what is wrong and what to do, in words that
// name the address the pilot entered.
TEST_F(SimulatorPanelTest, TheStatusSaysWhatIsWrongAndWhatToDo) {
    StartReport();
    StartPanel();
    const std::uint16_t port = FreeUdpPort();
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimHost, "127.0.0.1");
    m_reportView.Type(C::SimPort, std::to_string(port));
    m_panel->SettingsEdited();
    const std::string nothing = "nothing answers on 127.0.0.1:" + std::to_string(port) +
                                ": is FlightGear running with --telnet=" + std::to_string(port) + "?";
    EXPECT_TRUE(TickUntil([&] { return Text(C::SimStatus) == nothing; })) << Text(C::SimStatus);

    m_reportView.Type(C::SimHost, "no-such-host.invalid");
    m_panel->SettingsEdited();
    EXPECT_TRUE(TickUntil([&] { return Text(C::SimStatus) == "host no-such-host.invalid not found"; }))
        << Text(C::SimStatus);
    EXPECT_TRUE(Events().empty());
}

// A view that fails to show the status once, as a toolkit can fail: the tick is an action like any
// other, so the failure shows in one error box and the window's timer goes on.
class FailingStatusView : public ScriptedReportView {
public:
    using ScriptedReportView::SetText;
    void SetText(forms::TForm2Control control, const Utf8Text& text) override {
        if (control == forms::TForm2Control::SimStatus && FailuresLeft > 0) {
            --FailuresLeft;
            throw std::runtime_error("The status cannot be shown.");
        }
        ScriptedReportView::SetText(control, text);
    }
    int FailuresLeft = 0;
};

TEST_F(SimulatorPanelTest, AFailureInTheTickShowsOneErrorBoxAndTheTimerGoesOn) {
    StartReport();
    FailingStatusView view;
    view.Listen(*m_report);
    forms::SimulatorPanel panel(view, *m_report, m_desktop);
    panel.Start();
    view.Type(C::SimBox, "X-Plane");
    view.Type(C::SimHost, "192.0.2.7");
    panel.SettingsEdited();
    ASSERT_EQ(view.Of(C::SimStatus).Text, "X-Plane: waiting at 192.0.2.7:49000");
    view.Type(C::SimHost, "192.0.2.8");
    view.FailuresLeft = 1;
    EXPECT_NO_THROW(panel.SettingsEdited());
    EXPECT_NO_THROW(panel.Tick());
    // Not a failure the pilot can mend: an internal error, in the log.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{
                  "error: Internal error: The status cannot be shown.\n\nThis is a fault of the program, "
                  "not of your files or your input; the action was stopped. The error is recorded in " +
                  ProgramLogPath() + "."}));
    EXPECT_NE(LogText().find("  internal error: The status cannot be shown.\r\n"), std::string::npos)
        << LogText();
    EXPECT_EQ(view.Of(C::SimStatus).Text, "X-Plane: waiting at 192.0.2.8:49000");
}

} // namespace
} // namespace pimalorvesta::testing

namespace pimalorvesta::testing {
namespace {

class FlightBesideReportTest : public SimulatorPanelTest {};

// Saved once the flight is in, the report has the flight beside it as "<report name>.gpx": the four
// moments, the landing, the fuel and the whole track. A report saved before that has none.
TEST_F(FlightBesideReportTest, SavedAfterInTheReportHasItsFlightBesideIt) {
    const CompactFlight flight = MakeCompactFlight();
    ScriptedFlightGear peer(flight.Samples, {});
    StartReport();
    StartPanel();
    m_reportView.Type(C::SimBox, "FlightGear");
    m_reportView.Type(C::SimPort, std::to_string(peer.Port()));
    m_panel->SettingsEdited();
    ASSERT_TRUE(TickUntil([&] { return m_panel->Tracker().Recorder().Phase() == FlightPhase::Airborne; }));
    m_numbers.Add(6);
    m_reportView.Click(forms::TForm2Button::Button1);
    const std::string early = m_report->ReportName();
    ASSERT_FALSE(early.empty());
    EXPECT_FALSE(FileIsPresent(GpxNameFor(early))) << "no flight is in yet";

    EXPECT_FALSE(m_reportView.Of(C::LandingButton).Shown) << "nothing to add before IN";
    ASSERT_TRUE(TickUntil([&] { return m_panel->Tracker().Recorder().Phase() == FlightPhase::Complete; }));

    // At IN the pilot may add the landing line to the remarks with one click; nothing is added unasked.
    const std::string line = LandingLine(m_panel->Tracker().Recorder().Current());
    ASSERT_EQ(line.rfind("Landed ", 0), 0u) << line;
    EXPECT_EQ(Text(C::Memo2), "");
    EXPECT_TRUE(m_reportView.Of(C::LandingButton).Shown);
    m_reportView.Type(C::Memo2, "Smooth flight");
    m_reportView.Click(forms::TForm2Button::LandingButton);
    EXPECT_EQ(Text(C::Memo2), "Smooth flight\n" + line);
    EXPECT_FALSE(m_reportView.Of(C::LandingButton).Shown) << "added once";
    m_panel->Tick();
    EXPECT_FALSE(m_reportView.Of(C::LandingButton).Shown);

    // Saved again under its name once the flight is in.
    m_reportView.Click(forms::TForm2Button::Button1);
    const std::string name = m_report->ReportName();
    ASSERT_EQ(name, early);
    const std::string gpx = GpxNameFor(name);
    ASSERT_TRUE(FileIsPresent(gpx)) << name;
    const auto& recorded = m_panel->Tracker().Recorder().Current();
    const auto summary = ReadFlightGpxSummary(gpx);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Out, recorded.Out.ComputerUtc);
    EXPECT_EQ(summary->Off, recorded.Off.ComputerUtc);
    EXPECT_EQ(summary->On, recorded.On.ComputerUtc);
    EXPECT_EQ(summary->In, recorded.In.ComputerUtc);
    ASSERT_TRUE(summary->Landing);
    EXPECT_EQ(summary->Landing->Bounces, recorded.Landing.Bounces);
    EXPECT_NEAR(summary->Landing->VerticalSpeedFpm, recorded.Landing.VerticalSpeedFpm, 0.05);
    EXPECT_NEAR(*summary->FuelAtOutGallons - *summary->FuelAtInGallons,
                recorded.FuelAtOut - recorded.FuelAtIn, 0.1);
    const auto whole = ParseFlightGpx(ReadWholeFile(gpx));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->Track.size(), recorded.Track.Points().size());
    EXPECT_GT(whole->Track.size(), 10u);
    EXPECT_EQ(whole->Track.front().Utc, recorded.Out.ComputerUtc);
    EXPECT_EQ(whole->Track.back().Utc, recorded.In.ComputerUtc);
}

} // namespace
} // namespace pimalorvesta::testing
