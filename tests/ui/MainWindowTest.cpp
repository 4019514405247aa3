#include "MainWindowScenario.h"
#include "WindowFixture.h"
#include "forms/BuildSettings.h"
#include "forms/TForm1Controls.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using Lines = std::vector<std::string>;

// The main window's tests that only Qt has; the scenarios both toolkits share are in
// tests/scenarios/MainWindowScenarios.cpp.
class MainWindowTest : public testing::MainWindowScenario {};

TEST_F(MainWindowTest, UnreadableProfileIsReportedAndAskedForAgain) {
    // A name that opens but whose reading fails: the memory of this very process at address 0.
    std::error_code ec;
    std::filesystem::create_symlink("/proc/self/mem", "pilot.dat", ec);
    if (ec || !std::filesystem::exists("/proc/self/mem"))
        GTEST_SKIP() << "needs /proc/self/mem to make a file that opens but cannot be read";
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("pilot.dat"), std::string::npos) << Events()[0];
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
}

TEST_F(MainWindowTest, BackgroundPictureIsShownUnscaledOrReplacedByTheDefault) {
    struct Case {
        const char* name;
        QSize bitmap; // empty: write garbage instead of a picture; invalid: write nothing
        QSize shown;
        bool reported;
    };
    const Case cases[] = {
        {"no file", QSize(), QSize(800, 600), false},
        {"small bitmap", QSize(40, 30), QSize(40, 30), false},
        {"large bitmap", QSize(1000, 700), QSize(1000, 700), false},
        {"not a picture", QSize(0, 0), QSize(800, 600), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("background.bmp");
        if (c.bitmap.isEmpty() && c.bitmap.isValid()) {
            WriteBytes("background.bmp", "BM this is no bitmap at all");
        } else if (c.bitmap.isValid()) {
            QImage image(c.bitmap, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save("background.bmp", "BMP"));
        }
        m_desktop = testing::ScriptedDesktop();
        ASSERT_NO_FATAL_FAILURE(StartProgram());

        const QLabel* image = InMain<QLabel>("Image1");
        EXPECT_EQ(image->pos(), QPoint(0, 0));
        EXPECT_EQ(image->size(), c.shown);
        EXPECT_EQ(image->pixmap().size(), c.shown);
        EXPECT_EQ(Form1->size(), QSize(799, 600));
        if (c.reported) {
            ASSERT_EQ(Events().size(), 1u);
            EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u);
            EXPECT_NE(Events()[0].find("\"background.bmp\""), std::string::npos) << Events()[0];
        } else {
            EXPECT_TRUE(Events().empty());
        }
        // The start goes on to the profile check either way.
        EXPECT_TRUE(InMain<QGroupBox>("NewPilotBox")->isVisible());

        DestroyWindows();
    }
}

// Ends the event loop with its own code after the loop has gone round a number of times, unless the
// program ends it first. Counting turns of the loop, not time, keeps the test quick and steady.
class LoopEnder : public QObject {
public:
    LoopEnder(int turns, int code) : m_turns(turns), m_code(code) {}

    void Start() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (--m_turns > 0)
            Start();
        else
            QCoreApplication::exit(m_code);
        return true;
    }

private:
    int m_turns;
    int m_code;
};

// Runs the event loop with clicks delivered from inside it; its exit code, or fallback if nothing
// ended it within a few turns.
int RunEventLoopWith(const std::function<void()>& clicks, int fallback) {
    LoopEnder ender(10, fallback);
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            clicks();
            ender.Start();
        },
        Qt::QueuedConnection);
    return QApplication::exec();
}

TEST_F(MainWindowTest, QuitEndsTheEventLoopAlthoughTheReportWindowExists) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // Going to the report window and back, by Exit and by closing it, does not end the program.
    const int kStillRunning = 3;
    EXPECT_EQ(RunEventLoopWith(
                  [this] {
                      Click(InMain<QPushButton>("Button1"));
                      Click(InReport<QPushButton>("Button2"));
                      Click(InMain<QPushButton>("Button1"));
                      Form2->close();
                  },
                  kStillRunning),
              kStillRunning);
    // Nor does answering a message box while the report window is the only one shown. The box has no
    // parent, as when no window of the program is active at the moment it opens.
    EXPECT_EQ(RunEventLoopWith(
                  [this] {
                      Click(InMain<QPushButton>("Button1"));
                      const auto box = MakeMessageBox(QMessageBox::Information, "Report saved as X", nullptr);
                      box->show();
                      Click(box->button(QMessageBox::Ok));
                      EXPECT_FALSE(box->isVisible());
                  },
                  kStillRunning),
              kStillRunning);
    EXPECT_TRUE(Form2->isVisible());
    Click(InReport<QPushButton>("Button2"));
    ASSERT_TRUE(Form1->isVisible());
    ASSERT_FALSE(Form2->isVisible());

    EXPECT_EQ(RunEventLoopWith([this] { Click(InMain<QPushButton>("Button2")); }, kStillRunning), 0);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(MainWindowTest, ControlsStandAsTheFormSaysWithItsHintsAndTabOrder) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ExpectControlsAsTheFormSays<forms::TForm1Form>(Form1);
    ExpectTheFormsTabOrder<forms::TForm1Form>(Form1);
}

} // namespace
} // namespace pimalorvesta
