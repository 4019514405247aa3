// The simulator controls of the Qt report window: the pilot chooses FlightGear and its port with the
// keyboard, the window's own timer hears a scripted FlightGear fly a short flight, and the form fills.
#include "ScriptedPeers.h"
#include "StatusMessages.h"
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
    QTest::keyClick(InReport<QLineEdit>("SimPort"), Qt::Key_Return);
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

// Each key typed into the host or port would start the link anew and rewrite simulator.dat: they
// apply when the pilot presses Enter, and the simulator when it is picked from the list.
TEST_F(SimulatorWindowTest, TheSettingsApplyWhenTheEditingIsFinished) {
    StartReport();
    auto* window = dynamic_cast<TForm2*>(Report());
    ASSERT_NE(window, nullptr);
    auto* box = InReport<QComboBox>("SimBox");
    auto* host = InReport<QLineEdit>("SimHost");
    auto* port = InReport<QLineEdit>("SimPort");
    TypeOver(port, "5402");
    for (int i = 0; i < 3; ++i)
        window->Simulator().Tick();
    EXPECT_FALSE(FileIsPresent(kSimSettingsFileName)) << "typing applied the settings";
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "off\r\n127.0.0.1\r\n5402\r\n");

    TypeOver(host, "flightsim-pc");
    window->Simulator().Tick();
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "off\r\n127.0.0.1\r\n5402\r\n") << "typing applied the host";
    QTest::keyClick(host, Qt::Key_Return);
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "off\r\nflightsim-pc\r\n5402\r\n");

    // FlightGear picked in the box with the arrow keys, each of which picks an entry.
    box->setFocus();
    const int flightGear = box->findText("FlightGear");
    ASSERT_GE(flightGear, 0);
    // The box shows the entry it was given, whichever entry of the list is current.
    if (box->currentIndex() == flightGear)
        QTest::keyClick(box, flightGear + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
    for (int i = 0; i < box->count() && box->currentIndex() != flightGear; ++i)
        QTest::keyClick(box, box->currentIndex() < flightGear ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentText().toStdString(), "FlightGear");
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");

    TypeOver(port, "70000");
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_EQ(Status(), "Port: a number from 1 to 65535, or empty for the simulator's usual port");
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "FlightGear\r\nflightsim-pc\r\n5402\r\n");
    EXPECT_TRUE(Events().empty());
}

// The status is a few lines of its own by the simulator's controls, below the port, and shows each of
// its messages whole: they say what is wrong and what to do.
TEST_F(SimulatorWindowTest, TheStatusShowsEachMessageWholeBesideTheSimulatorsControls) {
    StartReport();
    auto* status = InReport<QLabel>("SimStatus");
    const QRect place = status->geometry();
    EXPECT_GE(place.top(), InReport<QWidget>("SimPort")->geometry().bottom());
    EXPECT_GE(place.right(), InReport<QWidget>("SimBox")->geometry().right());
    EXPECT_LT(place.bottom(), InReport<QWidget>("Image1")->geometry().top());
    EXPECT_GT(place.left(), InReport<QWidget>("Memo2")->geometry().right()) << "not on the Remarks row";
    auto* window = dynamic_cast<TForm2*>(Report());
    ASSERT_NE(window, nullptr);
    for (const char* message : testing::kLongStatusMessages) {
        SCOPED_TRACE(message);
        window->SetText(forms::TForm2Control::SimStatus, Utf8Text{message});
        EXPECT_EQ(status->text().toStdString(), message);
        EXPECT_TRUE(status->wordWrap());
        EXPECT_LE(status->heightForWidth(status->width()), status->height());
    }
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
