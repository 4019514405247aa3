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

using testing::WindowTest;
using Lines = std::vector<std::string>;

const char* const kRebuildMessage = "message: pilot.dat from older version found, rebuilding";

class MainWindowTest : public WindowTest {
protected:
    // The panel is up and "New Report" and "Quit" wait for a profile; "?" works regardless.
    void ExpectPanelAsking() {
        EXPECT_TRUE(InMain<QGroupBox>("NewPilotBox")->isVisible());
        EXPECT_FALSE(InMain<QPushButton>("Button1")->isEnabled());
        EXPECT_FALSE(InMain<QPushButton>("Button2")->isEnabled());
        EXPECT_TRUE(InMain<QPushButton>("Button4")->isEnabled());
        EXPECT_EQ(Form1->focusWidget(), InMain<QPushButton>("Button3"));
    }

    void ExpectPanelFieldsEmpty() {
        for (const char* name : {"NPEdit1", "NPEdit2", "NPEdit3", "NPEdit4"})
            EXPECT_EQ(InMain<QLineEdit>(name)->text(), QString()) << name;
        EXPECT_EQ(InMain<QLineEdit>("NPEdit5")->text(), QString::fromUtf8(build::kReportOffice));
    }

    void TypeProfile() {
        QTest::keyClicks(InMain<QLineEdit>("NPEdit1"), "Jane Doe");
        QTest::keyClicks(InMain<QLineEdit>("NPEdit2"), "KMA042");
        QTest::keyClicks(InMain<QLineEdit>("NPEdit3"), "4711");
        QTest::keyClicks(InMain<QLineEdit>("NPEdit4"), "jane@example.org");
    }
};

TEST_F(MainWindowTest, FirstStartAsksForAProfileAndSeedsTheLists) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(Form1->windowTitle(), "Pimalorvesta");
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Events().empty());

    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    EXPECT_EQ(InReport<QComboBox>("AircraftBox")->currentText(), "Cessna");
    EXPECT_EQ(InReport<QComboBox>("Airlinebox")->currentText(), "KorMira Island Airways");
    EXPECT_EQ(InReport<QLabel>("Label3")->text(), QString());
    EXPECT_EQ(InReport<QLabel>("Label23")->text(), QString());
}

TEST_F(MainWindowTest, PanelSaveWritesTheProfileAndUnlocksTheButtons) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    TypeProfile();
    TypeOver(InMain<QLineEdit>("NPEdit5"), "desk@kormira.example");
    Click(InMain<QPushButton>("Button3"));

    EXPECT_EQ(ReadBytes("pilot.dat"),
              "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(InMain<QGroupBox>("NewPilotBox")->isVisible());
    EXPECT_TRUE(InMain<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(InMain<QPushButton>("Button2")->isEnabled());
    // The member number shows at once; the name waits for the next New Report.
    EXPECT_EQ(InReport<QLabel>("Label23")->text(), "4711");
    EXPECT_EQ(InReport<QLabel>("Label3")->text(), QString());

    Click(InMain<QPushButton>("Button1"));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(InReport<QLabel>("Label3")->text(), "Jane Doe");
}

TEST_F(MainWindowTest, FailedPanelSaveKeepsThePanelAndThePreviousProfile) {
    // A folder in the file's place counts as no profile at start and makes the write fail.
    std::filesystem::create_directory("pilot.dat");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(Events().empty());
    TypeProfile();
    Click(InMain<QPushButton>("Button3"));

    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("pilot.dat"), std::string::npos) << Events()[0];
    ExpectPanelAsking();
    EXPECT_EQ(m_profile.MemberNumber, "");
    EXPECT_EQ(m_profile.Name, "");
    EXPECT_EQ(InReport<QLabel>("Label23")->text(), QString());
    EXPECT_TRUE(std::filesystem::is_directory("pilot.dat"));
}

TEST_F(MainWindowTest, PanelRefusesAProfileTheNextStartWouldThrowAwayAndKeepsTheEntries) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The focus starts on Save: one press of the space bar.
    QTest::keyClick(InMain<QPushButton>("Button3"), Qt::Key_Space);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("a whole number other than 0"), std::string::npos) << Events()[0];
    EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
    EXPECT_TRUE(InMain<QGroupBox>("NewPilotBox")->isVisible());

    const char* const unusable[] = {"0", "KMA042", "42 "};
    for (const char* number : unusable) {
        SCOPED_TRACE(number);
        TypeOver(InMain<QLineEdit>("NPEdit1"), "Jane Doe");
        TypeOver(InMain<QLineEdit>("NPEdit3"), number);
        const std::size_t before = Events().size();
        Click(InMain<QPushButton>("Button3"));
        ASSERT_EQ(Events().size(), before + 1);
        EXPECT_NE(Events().back().find(std::string("\"") + number + "\""), std::string::npos)
            << Events().back();
        EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
        EXPECT_TRUE(InMain<QGroupBox>("NewPilotBox")->isVisible());
        EXPECT_FALSE(InMain<QPushButton>("Button1")->isEnabled());
        EXPECT_EQ(InMain<QLineEdit>("NPEdit1")->text(), "Jane Doe");
        EXPECT_EQ(InMain<QLineEdit>("NPEdit3")->text(), number);
        EXPECT_EQ(Form1->focusWidget(), InMain<QLineEdit>("NPEdit3"));
        EXPECT_EQ(m_profile.Name, "");
        EXPECT_EQ(InReport<QLabel>("Label23")->text(), QString());
    }

    // Put right, the same entries save.
    TypeOver(InMain<QLineEdit>("NPEdit3"), "4711");
    Click(InMain<QPushButton>("Button3"));
    EXPECT_EQ(ReadBytes("pilot.dat"),
              std::string("Jane Doe\r\n\r\n4711\r\n\r\n") + build::kReportOffice + "\r\n");
    EXPECT_FALSE(InMain<QGroupBox>("NewPilotBox")->isVisible());
}

TEST_F(MainWindowTest, OlderProfileIsAnnouncedAndAskedForAgainWithAnEmptyPanel) {
    WriteBytes("pilot.dat", "Old Pilot\r\nOLD1\r\n0\r\nold@example.org\r\nold-office@example.org\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(Events(), Lines{kRebuildMessage});
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
}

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

TEST_F(MainWindowTest, UsableProfileGoesStraightToTheButtons) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(InMain<QGroupBox>("NewPilotBox")->isVisible());
    EXPECT_TRUE(InMain<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(InMain<QPushButton>("Button2")->isEnabled());
    EXPECT_EQ(Form1->focusWidget(), InMain<QPushButton>("Button1"));
    EXPECT_EQ(InReport<QLabel>("Label3")->text(), "Jane Doe");
    EXPECT_EQ(InReport<QLabel>("Label23")->text(), "4711");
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

TEST_F(MainWindowTest, QuestionMarkShowsTheVersionMessageOnThreeLines) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain<QPushButton>("Button4"));

    EXPECT_EQ(Events(), Lines{std::string("message: Version: 1.7.7.2 (Kormira)\rAuthor:") +
                              build::kAuthorName + "\rEMail:" + build::kAuthorContact});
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
