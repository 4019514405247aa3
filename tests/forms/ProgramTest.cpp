/*
 * Runs forms::Program from start to quit over scripted windows, a scripted desktop and scripted
 * numbers. A test writes pilot.dat, builds the program and calls Start; the program gets its
 * windows from ScriptedMaker, and the test then clicks, types and closes through the raw pointers
 * the maker kept. Results are read back from the maker's list, the views, the desktop's events and
 * the files in the working directory. Those pointers are null until their window is made, so a
 * test must start the program, and for the logbook also open it, before using them.
 */
#include "forms/Program.h"

#include "FormsFixture.h"
#include "common/TextFile.h"
#include "forms/Logbook.h"
#include "forms/ReportWindowBehaviour.h"
#include "sim/SimSettings.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ScriptedMainView;
using testing::ScriptedReportView;

// A logbook window without a screen: what it is told to draw is dropped, and its queries answer
// that no row is selected and no map is shown. Its size is the one answer that matters here, since
// quitting writes it to a file.
class ScriptedLogbookView : public testing::ScriptedFormView<forms::LogbookView, forms::LogbookForm> {
public:
    using ScriptedFormView::Listen;
    // Declaring this override would hide the other Listen overloads of the base; the
    // using-declaration above keeps them visible.
    void Listen(forms::LogbookEvents& events) override { ScriptedFormView::Listen(events); }
    void ShowRows(const std::vector<const LogbookEntry*>&) override {}
    void ShowSortOrder(LogbookColumn, bool) override {}
    std::optional<std::size_t> SelectedRow() const override { return std::nullopt; }
    void SelectRow(std::size_t) override {}
    void ShowChart(const std::vector<MonthBar>&) override {}
    void ShowProfile(const forms::FlightProfile&) override {}
    void ShowMap(const std::vector<forms::flightmap::MapFlight>&) override {}
    bool MapShown() const override { return false; }
    std::string MapPicturePng() const override { return std::string(); }
    void ShowReportText(const Utf8Text&, const Utf8Text&) override {}
    void StartTicking(int) override {}
    void StopTicking() override {}
    forms::LogbookWindowSize WindowSize() const override {
        // The width is 40 more than the form's own, so a size file holding this number proves that
        // the window was asked and the form's constant was not written instead.
        return {forms::LogbookForm::kWindow.ClientWidth + 40, forms::LogbookForm::kWindow.ClientHeight};
    }
    void ResizeWindow(const forms::LogbookWindowSize&) override {}
};

// Makes the windows over scripted views and says in which order it was asked.
class ScriptedMaker : public forms::WindowMaker {
public:
    // Keeps a reference, so MakeReportWindow sees the profile as it stands when it is called. The
    // profile must outlive the maker.
    explicit ScriptedMaker(PilotProfile& profile) : m_profile(profile) {}

    std::unique_ptr<forms::MainWindowView> MakeMainWindow() override {
        Made.push_back("main");
        auto window = std::make_unique<ScriptedMainView>();
        // Taken before the unique_ptr is handed over. The caller owns the window from then on, so
        // this pointer is good only while the caller keeps it.
        Main = window.get();
        return window;
    }
    std::unique_ptr<forms::ReportWindowView> MakeReportWindow() override {
        // An empty member number means that pilot.dat has not been read yet. Putting this into the
        // entry lets one comparison check both the order of the windows and the state of the
        // profile.
        Made.push_back("report, the profile " +
                       std::string(m_profile.MemberNumber.empty() ? "empty" : "read"));
        auto window = std::make_unique<ScriptedReportView>();
        Report = window.get();
        return window;
    }
    std::unique_ptr<forms::LogbookView> MakeLogbook() override {
        Made.push_back("logbook");
        auto window = std::make_unique<ScriptedLogbookView>();
        Logbook = window.get();
        return window;
    }

    // One entry for each Make call, in order, so a window made twice or too early shows up in the
    // list.
    std::vector<std::string> Made;
    // These three do not own their windows, and each stays null until its window is made.
    ScriptedMainView* Main = nullptr;
    ScriptedReportView* Report = nullptr;
    ScriptedLogbookView* Logbook = nullptr;

private:
    PilotProfile& m_profile;
};

class ProgramTest : public testing::TempWorkingDirTest {
protected:
    testing::ScriptedDesktop m_desktop;
    testing::ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    // Bound to the same profile object that the tests hand to the program; with a separate one the
    // maker could not tell whether the start had read it.
    ScriptedMaker m_maker{m_profile};
};

TEST_F(ProgramTest, StartsTheMainWindowThenTheHiddenReportWindowAndTheLogbookOnlyWhenOpened) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker, m_profile, m_desktop, m_numbers, testing::FixedToday);
    program.Start();
    // The report window sees the profile the main window's start read.
    EXPECT_EQ(m_maker.Made, (std::vector<std::string>{"main", "report, the profile read"}));
    EXPECT_TRUE(m_maker.Main->WindowShown());
    // The report window already exists here but stays hidden until "New Report" is pressed.
    EXPECT_FALSE(m_maker.Report->WindowShown());
    EXPECT_EQ(program.MainWindow(), m_maker.Main);

    m_maker.Main->Click(forms::TForm1Button::Button1); // "New Report"
    EXPECT_TRUE(m_maker.Report->WindowShown());
    EXPECT_FALSE(m_maker.Main->WindowShown());
    m_maker.Report->Click(forms::TForm2Button::Button2); // "Exit"
    EXPECT_TRUE(m_maker.Main->WindowShown());
    // Opening and leaving the report used the window made at the start: still two windows, and no
    // logbook.
    EXPECT_EQ(m_maker.Made.size(), 2u);

    m_maker.Main->Click(forms::TForm1Button::Button5); // "Logbook"
    // The second press must show the logbook that is already there, so the list below holds
    // "logbook" once.
    m_maker.Main->Click(forms::TForm1Button::Button5);
    EXPECT_EQ(m_maker.Made, (std::vector<std::string>{"main", "report, the profile read", "logbook"}));
    EXPECT_TRUE(m_maker.Logbook->WindowShown());
    EXPECT_EQ(program.Logbook(), program.Logbook());
}

TEST_F(ProgramTest, QuitClosesAnOpenLogbookKeepingItsSizeAndEndsWithTheMainWindow) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker, m_profile, m_desktop, m_numbers, testing::FixedToday);
    program.Start();
    m_maker.Main->Click(forms::TForm1Button::Button5); // "Logbook"
    ASSERT_TRUE(m_maker.Logbook->WindowShown());
    m_maker.Main->Click(forms::TForm1Button::Button2); // "Quit"
    EXPECT_FALSE(m_maker.Logbook->WindowShown());
    // Two lines, width and then height. The width includes the 40 that the scripted view adds.
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName),
              std::to_string(forms::LogbookForm::kWindow.ClientWidth + 40) + "\r\n" +
                  std::to_string(forms::LogbookForm::kWindow.ClientHeight) + "\r\n");
    EXPECT_TRUE(m_maker.Main->Ended);
}

TEST_F(ProgramTest, QuitWithoutALogbookMakesNone) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker, m_profile, m_desktop, m_numbers, testing::FixedToday);
    program.Start();
    // Leaves by closing the window, where the test above presses "Quit"; both must end the
    // program.
    m_maker.Main->Close();
    EXPECT_TRUE(m_maker.Main->Ended);
    // Only the main and report windows were made: quitting must not create a logbook just to close
    // it, and so there is no size to write either.
    EXPECT_EQ(m_maker.Made.size(), 2u);
    EXPECT_FALSE(FileIsPresent(forms::kLogbookWindowFileName));
}

// The report window's behaviour as a whole, over the view the program made for it.
TEST_F(ProgramTest, TheReportWindowsDialogsOpenUnderItsCaptionAsItStandsAndEachActionEndsWithIt) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker, m_profile, m_desktop, m_numbers, testing::FixedToday);
    program.Start();
    m_maker.Main->Click(forms::TForm1Button::Button1); // "New Report"
    // As a toolkit whose captions cost a round trip keeps them until asked.
    m_maker.Report->DefersCaptions = true;
    // The number drawn for the report's name: 7 is padded to five digits, 00007.
    m_numbers.Add(7);
    // Stays empty if no dialog opens, which the assertion below tells apart from a wrong caption.
    // The flag after it starts as true, so it cannot pass unless the callback has run.
    std::optional<std::string> captionAsked;
    bool pendingAsked = true;
    // Runs in the middle of the click below, while the name is being asked for. A check after the
    // click could not tell whether the caption was brought up to date before the dialog or after
    // it.
    m_desktop.WhileNextDialogIsOpen([&] {
        captionAsked = m_maker.Report->Captions.back();
        pendingAsked = m_maker.Report->PendingCaption.has_value();
    });
    m_maker.Report->Click(forms::TForm2Button::Button1); // "Save"

    ASSERT_TRUE(captionAsked.has_value()) << "the save asked no name";
    EXPECT_EQ(*captionAsked, "REP00007.TXT") << "the name was asked for under an older caption";
    EXPECT_FALSE(pendingAsked);
    EXPECT_EQ(m_maker.Report->Captions.back(), "REP00007.TXT");
    EXPECT_FALSE(m_maker.Report->PendingCaption.has_value()) << "the action ended with the caption behind";
    EXPECT_TRUE(FileIsPresent("REP00007.TXT"));
}

TEST_F(ProgramTest, TheReportWindowsOwnEventsReachTheSimulatorPanelAndThePresenter) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker, m_profile, m_desktop, m_numbers, testing::FixedToday);
    program.Start();
    ASSERT_NE(m_maker.Report->WindowEvents, nullptr);
    forms::ReportWindowEvents& events = *m_maker.Report->WindowEvents;
    // The ticks are already running after Start, before the report window is shown.
    EXPECT_EQ(m_maker.Report->TickInterval, forms::SimulatorPanel::kTickMilliseconds);
    ASSERT_NE(program.ReportBehaviour(), nullptr);
    // Compares addresses: the behaviour must work on the very presenter the program hands out, not
    // on a second one.
    EXPECT_EQ(&program.ReportBehaviour()->Presenter(), program.ReportWindow());

    m_maker.Main->Click(forms::TForm1Button::Button1); // "New Report"
    m_maker.Report->Type(forms::TForm2Control::SimBox, "X-Plane");
    m_maker.Report->Type(forms::TForm2Control::SimHost, "192.0.2.10");
    m_maker.Report->Type(forms::TForm2Control::SimPort, "49001");
    // Finishing another field leaves the simulator's settings as they were.
    events.EditingFinished(forms::TForm2Control::Edit1);
    EXPECT_FALSE(FileIsPresent(kSimSettingsFileName));
    EXPECT_EQ(m_maker.Report->Of(forms::TForm2Control::SimStatus).Text, "");
    // Finishing one simulator field stores all three settings, one to a line: box, host, port.
    events.EditingFinished(forms::TForm2Control::SimPort);
    EXPECT_EQ(ReadBytes(kSimSettingsFileName), "X-Plane\r\n192.0.2.10\r\n49001\r\n");
    EXPECT_EQ(m_maker.Report->Of(forms::TForm2Control::SimStatus).Text,
              "X-Plane: waiting at 192.0.2.10:49001");
    // Each of the settings applies when its own editing is finished.
    const struct {
        forms::TForm2Control control;
        const char* typed;
        // The whole file after the edit. The rows build on one another, so the host typed in the
        // first row is still there in the next two, and their order matters.
        const char* kept;
    } edits[] = {
        {forms::TForm2Control::SimHost, "192.0.2.11", "X-Plane\r\n192.0.2.11\r\n49001\r\n"},
        {forms::TForm2Control::SimPort, "49002", "X-Plane\r\n192.0.2.11\r\n49002\r\n"},
        {forms::TForm2Control::SimBox, "FlightGear", "FlightGear\r\n192.0.2.11\r\n49002\r\n"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(forms::TForm2Form::kControls[static_cast<int>(edit.control)].Name);
        m_maker.Report->Type(edit.control, edit.typed);
        events.EditingFinished(edit.control);
        EXPECT_EQ(ReadBytes(kSimSettingsFileName), edit.kept);
    }
    // A tick must pass without a dialog or a message.
    events.Tick();
    EXPECT_TRUE(m_desktop.Events().empty());

    // Neither file exists; the drop is refused by its count, with a single message.
    events.FilesDropped({"one.xml", "two.xml"});
    ASSERT_EQ(m_desktop.Events().size(), 1u);
    EXPECT_EQ(m_desktop.Events()[0],
              "error: Drop one flight plan at a time: 2 files were dropped, and the report was "
              "left as it was.");
}

} // namespace
} // namespace pimalorvesta
