// The simulator status of the Qt report window in Qt's fonts. (The flight heard, the settings applied and
// where the controls sit are shared scenarios, in tests/scenarios/SimulatorWindowScenarios.cpp.)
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

class SimulatorWindowTest : public WindowTest {};

// Each key typed into the host or port would start the link anew and rewrite simulator.dat: they
// apply when the pilot presses Enter, and the simulator when it is picked from the list.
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

} // namespace
} // namespace pimalorvesta
