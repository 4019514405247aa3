#pragma once

#include "forms/FormView.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

namespace forms {

class MainWindowView;
class MainWindowPresenter;
class ReportWindowView;
class ReportWindowPresenter;
class LogbookView;
class LogbookPresenter;

// What a window's presenter may ask of the program's other windows. The program answers through
// Program; a presenter's tests answer with a script.
class OtherWindows {
public:
    virtual ~OtherWindows() = default;

    // The main window, or nothing while there is none.
    virtual Window* MainWindow() = 0;
    // The report window, or nothing while there is none.
    virtual ReportWindowPresenter* ReportWindow() = 0;
    // The logbook window, made when it is first asked for: most starts never show it.
    virtual LogbookPresenter* Logbook() = 0;
    // Closes the other windows and then the main window, which ends the program.
    virtual void EndProgram() = 0;
};

// The other windows of a window made on its own, as a benchmark makes one: there are none, and ending
// the program ends nothing.
class NoOtherWindows final : public OtherWindows {
public:
    Window* MainWindow() override { return nullptr; }
    ReportWindowPresenter* ReportWindow() override { return nullptr; }
    LogbookPresenter* Logbook() override { return nullptr; }
    void EndProgram() override {}
};

// A window a toolkit made: its view, which owns the widgets and the presenter bound to them, and that
// presenter.
template <typename View, typename Presenter> struct MadeWindow {
    std::unique_ptr<View> Widgets;
    Presenter* Behaviour = nullptr;
};

// Each toolkit makes its windows here, and nothing else: a made window has run its creation sequence,
// its presenter reaching the other windows through the OtherWindows it was given.
class WindowMaker {
public:
    virtual ~WindowMaker() = default;

    virtual MadeWindow<MainWindowView, MainWindowPresenter> MakeMainWindow(OtherWindows& windows) = 0;
    virtual MadeWindow<ReportWindowView, ReportWindowPresenter> MakeReportWindow(OtherWindows& windows) = 0;
    virtual MadeWindow<LogbookView, LogbookPresenter> MakeLogbook(OtherWindows& windows) = 0;
};

// A toolkit's windows made as its classes of them are made, the same in every toolkit: Main, Report and
// Logbook take the other windows, then what each needs of the program; each has Presenter().
template <typename Main, typename Report, typename Logbook> class WindowMakerOf final : public WindowMaker {
public:
    // today is the day the report and logbook windows take as today.
    WindowMakerOf(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
                  TodayFunction today = SystemToday)
        : m_profile(profile), m_desktop(desktop), m_numbers(numbers), m_today(std::move(today)) {}

    MadeWindow<MainWindowView, MainWindowPresenter> MakeMainWindow(OtherWindows& windows) override {
        return Made<MainWindowView>(std::make_unique<Main>(windows, m_profile, m_desktop));
    }
    MadeWindow<ReportWindowView, ReportWindowPresenter> MakeReportWindow(OtherWindows& windows) override {
        return Made<ReportWindowView>(
            std::make_unique<Report>(windows, m_profile, m_desktop, m_numbers, m_today));
    }
    MadeWindow<LogbookView, LogbookPresenter> MakeLogbook(OtherWindows& windows) override {
        return Made<LogbookView>(std::make_unique<Logbook>(windows, m_desktop, m_today));
    }

private:
    template <typename View, typename Window> static auto Made(std::unique_ptr<Window> window) {
        auto* presenter = &window->Presenter();
        return MadeWindow<View, std::remove_pointer_t<decltype(presenter)>>{std::move(window), presenter};
    }

    PilotProfile& m_profile;
    Desktop& m_desktop;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
};

// The program's windows, the same for every toolkit: which exist, in which order they are made, and
// how each reaches the others. It owns them; they go in the reverse order of their making.
class Program final : public OtherWindows {
public:
    explicit Program(WindowMaker& maker);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start: the main window, whose creation decides from the profile whether the New Pilot panel
    // shows; then the report window, hidden, which so sees the profile as loaded; then the main window
    // is shown. The logbook waits until it is first opened.
    void Start();

    Window* MainWindow() override;
    ReportWindowPresenter* ReportWindow() override;
    LogbookPresenter* Logbook() override;
    // An open logbook closes as its Close would (its reading stops, its size is kept), then the main
    // window ends the program.
    void EndProgram() override;

private:
    WindowMaker& m_maker;
    MadeWindow<MainWindowView, MainWindowPresenter> m_main;
    MadeWindow<ReportWindowView, ReportWindowPresenter> m_report;
    MadeWindow<LogbookView, LogbookPresenter> m_logbook;
};

} // namespace forms
} // namespace pimalorvesta
