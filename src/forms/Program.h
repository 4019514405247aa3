#pragma once

#include "forms/FormView.h"

#include <memory>

namespace pimalorvesta::forms {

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

} // namespace pimalorvesta::forms
