#include "FormsFixture.h"
#include "forms/BuildSettings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::TForm1Button;
using forms::TForm1Control;
using Lines = std::vector<std::string>;

class MainWindowPresenterTest : public testing::PresenterTest {
protected:
    // The panel is up, "New Report" and "Quit" wait for a profile, and the focus is on the panel's Save.
    void ExpectPanelAsking() {
        EXPECT_TRUE(m_mainView.Of(TForm1Control::NewPilotBox).Shown);
        EXPECT_FALSE(m_mainView.Of(TForm1Control::Button1).Enabled);
        EXPECT_FALSE(m_mainView.Of(TForm1Control::Button2).Enabled);
        EXPECT_TRUE(m_mainView.Of(TForm1Control::Button4).Enabled);
        EXPECT_EQ(m_mainView.Focused(), TForm1Control::Button3);
    }

    void ExpectButtonsReady() {
        EXPECT_FALSE(m_mainView.Of(TForm1Control::NewPilotBox).Shown);
        EXPECT_TRUE(m_mainView.Of(TForm1Control::Button1).Enabled);
        EXPECT_TRUE(m_mainView.Of(TForm1Control::Button2).Enabled);
        EXPECT_EQ(m_mainView.Focused(), TForm1Control::Button1);
    }

    void TypeProfile(const std::string& memberNumber) {
        m_mainView.Type(TForm1Control::NPEdit1, "Jane Doe");
        m_mainView.Type(TForm1Control::NPEdit2, "KMA042");
        m_mainView.Type(TForm1Control::NPEdit3, memberNumber);
        m_mainView.Type(TForm1Control::NPEdit4, "jane@example.org");
    }
};

TEST_F(MainWindowPresenterTest, StartAsksForAProfileUnlessAUsableOneIsThere) {
    const struct {
        const char* what;
        const char* pilotFile; // nullptr: none
        Lines events;
        bool asking;
    } cases[] = {
        {"first start", nullptr, {}, true},
        {"usable profile", testing::kPilotFile, {}, false},
        {"older profile",
         "Old Pilot\r\nOLD1\r\n0\r\nold@example.org\r\nold-office@example.org\r\n",
         {"message: pilot.dat from older version found, rebuilding"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("pilot.dat");
        if (c.pilotFile != nullptr)
            WriteBytes("pilot.dat", c.pilotFile);
        m_desktop = testing::ScriptedDesktop();
        m_mainView = testing::ScriptedMainView();
        m_profile = PilotProfile();
        StartProgram();

        EXPECT_EQ(Events(), c.events);
        if (c.asking) {
            ExpectPanelAsking();
        } else {
            ExpectButtonsReady();
        }
        EXPECT_EQ(m_mainView.Of(TForm1Control::NPEdit5).Text, build::kReportOffice);
        EXPECT_EQ(m_mainView.Of(TForm1Control::Image1).Picture, "built-in");
    }
}

TEST_F(MainWindowPresenterTest, UnreadableProfileIsReportedAndAskedForAgain) {
    // A name that opens but whose reading fails: the memory of this very process at address 0.
    std::error_code ec;
    std::filesystem::create_symlink("/proc/self/mem", "pilot.dat", ec);
    if (ec || !std::filesystem::exists("/proc/self/mem"))
        GTEST_SKIP() << "needs /proc/self/mem to make a file that opens but cannot be read";
    StartProgram();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("pilot.dat"), std::string::npos) << Events()[0];
    ExpectPanelAsking();
}

TEST_F(MainWindowPresenterTest, BackgroundFileIsShownOrReportedAndReplacedByTheBuiltInPicture) {
    const struct {
        const char* what;
        bool present;
        bool readable;
        const char* picture;
        bool reported;
    } cases[] = {
        {"no file", false, true, "built-in", false},
        {"a picture", true, true, "file:background.bmp", false},
        {"not a picture", true, false, "built-in", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("background.bmp");
        if (c.present)
            WriteBytes("background.bmp", "BM");
        m_desktop = testing::ScriptedDesktop();
        m_mainView = testing::ScriptedMainView();
        m_mainView.SetPictureFilesReadable(c.readable);
        StartProgram();

        EXPECT_EQ(m_mainView.Of(TForm1Control::Image1).Picture, c.picture);
        if (c.reported) {
            EXPECT_EQ(Events(),
                      Lines{"error: Cannot load the picture \"background.bmp\": it is not a picture "
                            "this program can read."});
        } else {
            EXPECT_TRUE(Events().empty());
        }
        // The start goes on to the profile check either way.
        ExpectPanelAsking();
    }
}

TEST_F(MainWindowPresenterTest, PanelSavesAUsableProfileAndRefusesOneTheNextStartWouldThrowAway) {
    StartProgram();
    for (const char* number : {"", "0", "KMA042", "42 "}) {
        SCOPED_TRACE(std::string("member number \"") + number + "\"");
        TypeProfile(number);
        const std::size_t before = Events().size();
        m_mainView.Click(TForm1Button::Button3);

        ASSERT_EQ(Events().size(), before + 1);
        EXPECT_EQ(Events().back().rfind("error: ", 0), 0u) << Events().back();
        EXPECT_NE(Events().back().find("whole number other than 0"), std::string::npos) << Events().back();
        EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
        EXPECT_TRUE(m_mainView.Of(TForm1Control::NewPilotBox).Shown);
        EXPECT_FALSE(m_mainView.Of(TForm1Control::Button1).Enabled);
        // The entries stay, and the number is ready to be typed over.
        EXPECT_EQ(m_mainView.Of(TForm1Control::NPEdit1).Text, "Jane Doe");
        EXPECT_EQ(m_mainView.Of(TForm1Control::NPEdit3).Text, number);
        EXPECT_EQ(m_mainView.Focused(), TForm1Control::NPEdit3);
        EXPECT_TRUE(m_mainView.Selected(TForm1Control::NPEdit3));
        EXPECT_EQ(m_reportView.Of(forms::TForm2Control::Label23).Text, "");
    }
    TypeProfile("4711");
    m_mainView.Type(TForm1Control::NPEdit5, "desk@kormira.example");
    const std::size_t before = Events().size();
    m_mainView.Click(TForm1Button::Button3);
    EXPECT_EQ(Events().size(), before);
    EXPECT_EQ(ReadBytes("pilot.dat"),
              "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    EXPECT_EQ(m_profile.MemberNumber, "4711");
    ExpectButtonsReady();
    // The member number shows in the report window at once; the name waits for the next New Report.
    EXPECT_EQ(m_reportView.Of(forms::TForm2Control::Label23).Text, "4711");
    EXPECT_EQ(m_reportView.Of(forms::TForm2Control::Label3).Text, "");
}

TEST_F(MainWindowPresenterTest, FailedPanelSaveKeepsThePanelAndThePreviousProfile) {
    std::filesystem::create_directory("pilot.dat");
    StartProgram();
    TypeProfile("4711");
    const std::size_t before = Events().size();
    m_mainView.Click(TForm1Button::Button3);

    ASSERT_EQ(Events().size(), before + 1);
    EXPECT_EQ(Events().back().rfind("error: ", 0), 0u) << Events().back();
    EXPECT_NE(Events().back().find("pilot.dat"), std::string::npos) << Events().back();
    ExpectPanelAsking();
    EXPECT_EQ(m_profile.MemberNumber, "");
    EXPECT_EQ(m_reportView.Of(forms::TForm2Control::Label23).Text, "");
}

TEST_F(MainWindowPresenterTest, ButtonsOpenTheReportShowTheVersionAndQuit) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    StartProgram();

    m_mainView.Click(TForm1Button::Button4);
    EXPECT_EQ(Events(), Lines{std::string("message: Version: ") + build::kVersion + " (Kormira)\rAuthor:" +
                              build::kAuthorName + "\rEMail:" + build::kAuthorContact});

    m_mainView.Click(TForm1Button::Button1);
    EXPECT_TRUE(m_reportView.WindowShown());
    EXPECT_FALSE(m_mainView.WindowShown());
    m_reportView.Click(forms::TForm2Button::Button2);

    EXPECT_FALSE(m_mainView.Ended);
    m_mainView.Click(TForm1Button::Button2);
    EXPECT_TRUE(m_mainView.Ended);
}

TEST_F(MainWindowPresenterTest, CloseBoxEndsTheProgram) {
    StartProgram();
    m_mainView.Close();
    EXPECT_TRUE(m_mainView.Ended);
    EXPECT_FALSE(m_mainView.WindowShown());
}

TEST_F(MainWindowPresenterTest, NewReportWithoutAReportWindowDoesNothing) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    m_main = std::make_unique<forms::MainWindowPresenter>(m_mainView, m_windows, m_profile, m_desktop);
    m_mainView.Listen(*m_main);
    m_main->Start();
    m_mainView.ShowWindow();
    m_mainView.Click(TForm1Button::Button1);
    EXPECT_TRUE(m_mainView.WindowShown());
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace pimalorvesta
