// The simulator controls of the Qt report window: the pilot chooses FlightGear and its port with the
// keyboard, the window's own timer hears a scripted FlightGear fly a short flight, and the form fills.
#include "ScriptedPeers.h"
#include "WindowFixture.h"
#include "common/TextFile.h"
#include "sim/SimSettings.h"
#include "ui/qt/TForm2.h"

#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::WindowTest;

class SimulatorWindowTest : public WindowTest {
protected:
    std::string TextOf(const char* name) { return InReport<QLineEdit>(name)->text().toStdString(); }
    std::string Status() { return InReport<QLabel>("SimStatus")->text().toStdString(); }
};

TEST_F(SimulatorWindowTest, TheWindowsTimerHearsTheFlightAndFillsTheForm) {
    const testing::CompactFlight flight = testing::MakeCompactFlight();
    testing::ScriptedFlightGear peer(flight.Samples, {});
    StartReport();
    auto* window = dynamic_cast<TForm2*>(Report());
    ASSERT_NE(window, nullptr);
    SimLinkSettings timing;
    timing.PollInterval = 5ms;
    window->Simulator().SetLinkTiming(timing);
    EXPECT_EQ(InReport<QComboBox>("SimBox")->currentText().toStdString(), "off");
    EXPECT_EQ(Status(), "");

    TypeOver(InReport<QComboBox>("SimBox"), "FlightGear");
    TypeOver(InReport<QLineEdit>("SimPort"), QString::number(peer.Port()));
    bool sawBlockOff = false;
    for (int i = 0; i < 1000 && TextOf("Edit4") != "KLAX"; ++i) {
        QTest::qWait(10);
        sawBlockOff = sawBlockOff || Status().find("block off") != std::string::npos;
    }
    ASSERT_EQ(TextOf("Edit4"), "KLAX") << Status();
    const auto& recorded = window->Simulator().Tracker().Recorder().Current();
    const std::string out = UtcClockText(recorded.Out.ComputerUtc),
                      in = UtcClockText(recorded.In.ComputerUtc);
    EXPECT_EQ(TextOf("Edit8") + ":" + TextOf("Edit9"), out);
    EXPECT_EQ(TextOf("Edit12") + ":" + TextOf("Edit13"), in);
    EXPECT_EQ(TextOf("Edit14"), "0");
    EXPECT_EQ(InReport<QScrollBar>("DThour_Scrollbar")->value(), 23 - std::stoi(out.substr(0, 2)));
    EXPECT_EQ(TextOf("Edit6"), "36000");
    EXPECT_EQ(TextOf("Edit5"), "450");
    EXPECT_EQ(TextOf("Edit3"), "KSFO");
    EXPECT_TRUE(sawBlockOff);
    EXPECT_EQ(Status(), "FlightGear: block on " + in + " UTC");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(ReadBytes(kSimSettingsFileName),
              "FlightGear\r\n127.0.0.1\r\n" + std::to_string(peer.Port()) + "\r\n");
    EXPECT_EQ(Report()->windowTitle().toStdString(), "Pimalorvesta") << "nothing saved";
}

TEST_F(SimulatorWindowTest, TheControlsSitBesideTheTimesWithoutCoveringAnyOtherControl) {
    StartReport();
    const char* ours[] = {"SimLabel",     "SimBox",  "SimHostLabel", "SimHost",
                          "SimPortLabel", "SimPort", "SimStatus"};
    for (const char* name : ours) {
        QWidget* control = InReport<QWidget>(name);
        ASSERT_NE(control, nullptr);
        const QRect place = control->geometry();
        EXPECT_TRUE(Report()->rect().contains(place)) << name;
        for (QWidget* other : Report()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == control || std::find_if(std::begin(ours), std::end(ours), [&](const char* n) {
                                        return other->objectName() == n;
                                    }) != std::end(ours))
                continue;
            EXPECT_FALSE(place.intersects(other->geometry()))
                << name << " covers " << other->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace pimalorvesta
