// The main window's scenarios, the same on every toolkit: each is compiled into the Qt window tests and
// into the Win32 window tests, and drives the windows through the toolkit's ScenarioTest.
#include "MainWindowScenario.h"
#include "forms/BuildSettings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::In;
using testing::Key;
using testing::MainWindowScenario;
using testing::Window;
using Lines = std::vector<std::string>;
using Main = forms::TForm1Control;
using Report = forms::TForm2Control;

// No pilot.dat is written before the start, so the panel comes up, and starting asks and reports
// nothing.
TEST_F(MainWindowScenario, FirstStartAsksForAProfileAndSeedsTheLists) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(CaptionOf(Window::Main), "Pimalorvesta");
    EXPECT_EQ(ClientSizeOf(Window::Main), (testing::WindowSize{799, 600}));
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
    EXPECT_FALSE(IsShown(Window::Report));
    EXPECT_TRUE(Events().empty());

    // Starting writes each missing list file with one entry, and the boxes of the still hidden
    // report window already show it: that window is filled at the start, not at the first New
    // Report.
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Cessna");
    EXPECT_EQ(Read(In(Report::Airlinebox)), "KorMira Island Airways");
    // Both labels take their text from the profile, so they stay empty until there is one.
    EXPECT_EQ(Read(In(Report::Label3)), "");
    EXPECT_EQ(Read(In(Report::Label23)), "");
}

TEST_F(MainWindowScenario, PanelSaveWritesTheProfileAndUnlocksTheButtons) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    TypeProfile();
    // Replaces the office address the panel is prefilled with, which shows that the typed address
    // is saved and not the built-in one.
    TypeInto(In(Main::NPEdit5), "desk@kormira.example");
    ClickOn(In(Main::Button3));

    // The file holds one line for each field, NPEdit1 to NPEdit5 in that order, each ended by CR
    // LF.
    EXPECT_EQ(ReadBytes("pilot.dat"),
              "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    EXPECT_TRUE(Events().empty());
    for (const Main control :
         {Main::NewPilotBox, Main::NameLabel, Main::NPEdit1, Main::NPEdit5, Main::Button3})
        EXPECT_FALSE(IsShown(In(control))) << forms::TForm1Form::kControls[static_cast<int>(control)].Name;
    EXPECT_TRUE(IsEnabled(In(Main::Button1)));
    EXPECT_TRUE(IsEnabled(In(Main::Button2)));
    // The member number shows at once; the name waits for the next New Report.
    EXPECT_EQ(Read(In(Report::Label23)), "4711");
    EXPECT_EQ(Read(In(Report::Label3)), "");

    // Opening the report window is what fills in the name, which was still empty a moment ago.
    ClickOn(In(Main::Button1));
    EXPECT_TRUE(IsShown(Window::Report));
    EXPECT_FALSE(IsShown(Window::Main));
    EXPECT_EQ(Read(In(Report::Label3)), "Jane Doe");
}

TEST_F(MainWindowScenario, FailedPanelSaveKeepsThePanelAndThePreviousProfile) {
    // A folder in the file's place counts as no profile at start and makes the write fail.
    std::filesystem::create_directory("pilot.dat");
    // The directory has to exist before this call, as the start-up has to meet it too, not only
    // the save.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(Events().empty());
    TypeProfile();
    ClickOn(In(Main::Button3));

    ASSERT_EQ(Events().size(), 1u);
    // Searching backwards from position 0 can only match at the very beginning, so a result of 0
    // means that the event starts with "error: ".
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("pilot.dat"), std::string::npos) << Events()[0];
    ExpectPanelAsking();
    // The profile in memory may change only after the file was written. If the typed values were
    // taken over first, the report window would show a member number that the next start does not
    // know.
    EXPECT_EQ(m_profile.MemberNumber, "");
    EXPECT_EQ(m_profile.Name, "");
    EXPECT_EQ(Read(In(Report::Label23)), "");
    EXPECT_TRUE(std::filesystem::is_directory("pilot.dat"));
}

TEST_F(MainWindowScenario, PanelRefusesAProfileTheNextStartWouldThrowAwayAndKeepsTheEntries) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The focus starts on Save: one press of the space bar, with every field empty.
    Press(In(Main::Button3), Key::Space);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("a whole number other than 0"), std::string::npos) << Events()[0];
    EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
    EXPECT_TRUE(IsShown(In(Main::NewPilotBox)));

    // The refused numbers: nothing at all, zero, letters before digits, a number followed by a
    // blank, and letters alone. The blank matters, because "42 " would pass a check that stops at
    // the first character that is no digit.
    for (const char* number : {"", "0", "KMA042", "42 ", "QVA"}) {
        SCOPED_TRACE(std::string("member number \"") + number + "\"");
        TypeProfile();
        TypeInto(In(Main::NPEdit3), number);
        // Events pile up over the whole scenario, so each round counts from here. The space bar
        // left one, so the first round goes from 1 to 2 and the fifth from 5 to 6.
        const std::size_t before = Events().size();
        ClickOn(In(Main::Button3));

        ASSERT_EQ(Events().size(), before + 1);
        EXPECT_EQ(Events().back().rfind("error: ", 0), 0u) << Events().back();
        EXPECT_NE(Events().back().find("a whole number other than 0"), std::string::npos) << Events().back();
        // The message quotes what was typed; an empty entry gives nothing to look for.
        if (number[0] != '\0') {
            EXPECT_NE(Events().back().find(std::string("\"") + number + "\""), std::string::npos)
                << Events().back();
        }
        EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
        EXPECT_TRUE(IsShown(In(Main::NewPilotBox)));
        EXPECT_FALSE(IsEnabled(In(Main::Button1)));
        EXPECT_EQ(Read(In(Main::NPEdit1)), "Jane Doe");
        EXPECT_EQ(Read(In(Main::NPEdit3)), number);
        // The focus moves from Save to the field that has to be corrected.
        EXPECT_TRUE(HasFocus(In(Main::NPEdit3)));
        EXPECT_EQ(m_profile.Name, "");
        EXPECT_EQ(Read(In(Report::Label23)), "");
    }

    // Put right, the same entries save.
    TypeInto(In(Main::NPEdit2), "");
    // Both fields may be empty. Each still writes its own blank line, so the member number stays
    // on the third line and the office on the fifth.
    TypeInto(In(Main::NPEdit4), "");
    TypeInto(In(Main::NPEdit3), "4711");
    ClickOn(In(Main::Button3));
    EXPECT_EQ(ReadBytes("pilot.dat"),
              std::string("Jane Doe\r\n\r\n4711\r\n\r\n") + build::kReportOffice + "\r\n");
    EXPECT_FALSE(IsShown(In(Main::NewPilotBox)));
}

// The third line is 0, the member number the panel itself refuses. The other four lines are
// filled, so the number alone makes this profile unusable.
TEST_F(MainWindowScenario, OlderProfileIsAnnouncedAndAskedForAgainWithAnEmptyPanel) {
    WriteBytes("pilot.dat", "Old Pilot\r\nOLD1\r\n0\r\nold@example.org\r\nold-office@example.org\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(Events(), Lines{"message: pilot.dat from older version found, rebuilding"});
    ExpectPanelAsking();
    // None of the old values is carried over into the panel, not even the old office address.
    ExpectPanelFieldsEmpty();
}

TEST_F(MainWindowScenario, UsableProfileGoesStraightToTheButtons) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(IsShown(In(Main::NewPilotBox)));
    EXPECT_FALSE(IsShown(In(Main::NPEdit3)));
    EXPECT_TRUE(IsEnabled(In(Main::Button1)));
    EXPECT_TRUE(IsEnabled(In(Main::Button2)));
    // With a usable profile the focus starts on New Report, not on the panel's Save.
    EXPECT_TRUE(HasFocus(In(Main::Button1)));
    // Here the name is there right from the start, unlike after a save in the panel, where it
    // waits for New Report.
    EXPECT_EQ(Read(In(Report::Label3)), "Jane Doe");
    EXPECT_EQ(Read(In(Report::Label23)), "4711");
}

TEST_F(MainWindowScenario, QuestionMarkShowsTheVersionMessageOnThreeLinesWithOrWithoutAProfile) {
    // The lines are parted by a bare CR, without LF, and no blank follows "Author:" or "EMail:".
    const std::string version = std::string("message: Version: 1.7.7.2 (Kormira)\rAuthor:") +
                                build::kAuthorName + "\rEMail:" + build::kAuthorContact;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ClickOn(In(Main::Button4));
    EXPECT_EQ(Events(), Lines{version});

    // And once the panel has saved a profile.
    TypeProfile();
    ClickOn(In(Main::Button3));
    ASSERT_FALSE(IsShown(In(Main::NewPilotBox)));
    ClickOn(In(Main::Button4));
    // Both messages are the same text, as nothing from the saved profile goes into it.
    EXPECT_EQ(Events(), (Lines{version, version}));
}

} // namespace
} // namespace pimalorvesta
