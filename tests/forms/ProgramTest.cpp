#include "forms/Program.h"

#include "FormsFixture.h"
#include "common/TextFile.h"
#include "forms/Logbook.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ScriptedMainView;
using testing::ScriptedReportView;

class ScriptedLogbookView : public testing::ScriptedFormView<forms::LogbookView, forms::LogbookForm> {
public:
    void ShowRows(const std::vector<const LogbookEntry*>&) override {}
    void ShowSortOrder(LogbookColumn, bool) override {}
    std::optional<std::size_t> SelectedRow() const override { return std::nullopt; }
    void SelectRow(std::size_t) override {}
    void ShowChart(const std::vector<MonthBar>&) override {}
    void ShowProfile(const forms::FlightProfile&) override {}
    void ShowMap(const std::vector<forms::flightmap::MapFlight>&) override {}
    bool MapShown() const override { return false; }
    std::string MapPicturePng() const override { return std::string(); }
    void ShowReportText(const std::string&, const std::string&) override {}
    void StartTicking(int) override {}
    void StopTicking() override {}
    forms::LogbookWindowSize WindowSize() const override {
        return {forms::LogbookForm::kWindow.ClientWidth + 40, forms::LogbookForm::kWindow.ClientHeight};
    }
    void ResizeWindow(const forms::LogbookWindowSize&) override {}
};

// A view and its presenter, owned together as a toolkit's window owns them.
template <typename View, typename Presenter> struct ScriptedWindow : View {
    std::unique_ptr<Presenter> Behaviour;
};

// Makes the windows over scripted views and says in which order it was asked.
class ScriptedMaker : public forms::WindowMaker {
public:
    ScriptedMaker(PilotProfile& profile, testing::ScriptedDesktop& desktop, testing::ScriptedNumbers& numbers)
        : m_profile(profile), m_desktop(desktop), m_numbers(numbers) {}

    forms::MadeWindow<forms::MainWindowView, forms::MainWindowPresenter>
    MakeMainWindow(forms::OtherWindows& windows) override {
        Made.push_back("main");
        auto window = std::make_unique<ScriptedWindow<ScriptedMainView, forms::MainWindowPresenter>>();
        window->Behaviour =
            std::make_unique<forms::MainWindowPresenter>(*window, windows, m_profile, m_desktop);
        window->Listen(*window->Behaviour);
        window->Behaviour->Start();
        Main = window.get();
        forms::MainWindowPresenter* presenter = window->Behaviour.get();
        return {std::move(window), presenter};
    }
    forms::MadeWindow<forms::ReportWindowView, forms::ReportWindowPresenter>
    MakeReportWindow(forms::OtherWindows& windows) override {
        Made.push_back("report, the profile " +
                       std::string(m_profile.MemberNumber.empty() ? "empty" : "read"));
        auto window = std::make_unique<ScriptedWindow<ScriptedReportView, forms::ReportWindowPresenter>>();
        window->Behaviour = std::make_unique<forms::ReportWindowPresenter>(
            *window, windows, m_profile, m_desktop, m_numbers, testing::FixedToday);
        window->Listen(*window->Behaviour);
        window->Behaviour->Start();
        Report = window.get();
        forms::ReportWindowPresenter* presenter = window->Behaviour.get();
        return {std::move(window), presenter};
    }
    forms::MadeWindow<forms::LogbookView, forms::LogbookPresenter>
    MakeLogbook(forms::OtherWindows& windows) override {
        Made.push_back("logbook");
        auto window = std::make_unique<ScriptedWindow<ScriptedLogbookView, forms::LogbookPresenter>>();
        window->Behaviour =
            std::make_unique<forms::LogbookPresenter>(*window, windows, m_desktop, ".", testing::FixedToday);
        window->Listen(*window->Behaviour);
        window->Behaviour->Start();
        Logbook = window.get();
        forms::LogbookPresenter* presenter = window->Behaviour.get();
        return {std::move(window), presenter};
    }

    std::vector<std::string> Made;
    ScriptedMainView* Main = nullptr;
    ScriptedReportView* Report = nullptr;
    ScriptedLogbookView* Logbook = nullptr;

private:
    PilotProfile& m_profile;
    testing::ScriptedDesktop& m_desktop;
    testing::ScriptedNumbers& m_numbers;
};

class ProgramTest : public testing::TempWorkingDirTest {
protected:
    testing::ScriptedDesktop m_desktop;
    testing::ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    ScriptedMaker m_maker{m_profile, m_desktop, m_numbers};
};

TEST_F(ProgramTest, StartsTheMainWindowThenTheHiddenReportWindowAndTheLogbookOnlyWhenOpened) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker);
    program.Start();
    // The report window sees the profile the main window's start read.
    EXPECT_EQ(m_maker.Made, (std::vector<std::string>{"main", "report, the profile read"}));
    EXPECT_TRUE(m_maker.Main->WindowShown());
    EXPECT_FALSE(m_maker.Report->WindowShown());
    EXPECT_EQ(program.MainWindow(), m_maker.Main);

    m_maker.Main->Click(forms::TForm1Button::Button1); // "New Report"
    EXPECT_TRUE(m_maker.Report->WindowShown());
    EXPECT_FALSE(m_maker.Main->WindowShown());
    m_maker.Report->Click(forms::TForm2Button::Button2); // "Exit"
    EXPECT_TRUE(m_maker.Main->WindowShown());
    EXPECT_EQ(m_maker.Made.size(), 2u);

    m_maker.Main->Click(forms::TForm1Button::Button5); // "Logbook"
    m_maker.Main->Click(forms::TForm1Button::Button5);
    EXPECT_EQ(m_maker.Made, (std::vector<std::string>{"main", "report, the profile read", "logbook"}));
    EXPECT_TRUE(m_maker.Logbook->WindowShown());
    EXPECT_EQ(program.Logbook(), program.Logbook());
}

TEST_F(ProgramTest, QuitClosesAnOpenLogbookKeepingItsSizeAndEndsWithTheMainWindow) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker);
    program.Start();
    m_maker.Main->Click(forms::TForm1Button::Button5); // "Logbook"
    ASSERT_TRUE(m_maker.Logbook->WindowShown());
    m_maker.Main->Click(forms::TForm1Button::Button2); // "Quit"
    EXPECT_FALSE(m_maker.Logbook->WindowShown());
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName),
              std::to_string(forms::LogbookForm::kWindow.ClientWidth + 40) + "\r\n" +
                  std::to_string(forms::LogbookForm::kWindow.ClientHeight) + "\r\n");
    EXPECT_TRUE(m_maker.Main->Ended);
}

TEST_F(ProgramTest, QuitWithoutALogbookMakesNone) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    forms::Program program(m_maker);
    program.Start();
    m_maker.Main->Close();
    EXPECT_TRUE(m_maker.Main->Ended);
    EXPECT_EQ(m_maker.Made.size(), 2u);
    EXPECT_FALSE(FileIsPresent(forms::kLogbookWindowFileName));
}

} // namespace
} // namespace pimalorvesta
