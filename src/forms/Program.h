#pragma once

#include "forms/FormView.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <memory>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

namespace forms {

class MainWindowView;
class MainWindowPresenter;
class ReportWindowView;
class ReportWindowPresenter;
class ReportWindowBehaviour;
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

// Each toolkit makes its windows' widgets here, and nothing else: bare views, whose behaviour Program
// makes over them.
class WindowMaker {
public:
    virtual ~WindowMaker() = default;

    virtual std::unique_ptr<MainWindowView> MakeMainWindow() = 0;
    virtual std::unique_ptr<ReportWindowView> MakeReportWindow() = 0;
    virtual std::unique_ptr<LogbookView> MakeLogbook() = 0;
};

// A toolkit's windows made as its classes of them are made, the same in every toolkit: each takes
// nothing.
template <typename Main, typename Report, typename Logbook> class WindowMakerOf final : public WindowMaker {
public:
    std::unique_ptr<MainWindowView> MakeMainWindow() override { return std::make_unique<Main>(); }
    std::unique_ptr<ReportWindowView> MakeReportWindow() override { return std::make_unique<Report>(); }
    std::unique_ptr<LogbookView> MakeLogbook() override { return std::make_unique<Logbook>(); }
};

// The program's windows, the same for every toolkit: which exist, in which order they are made, and
// how each reaches the others. It owns them; they go in the reverse order of their making.
class Program final : public OtherWindows {
public:
    // The windows' widgets come from maker; what the windows share is the pilot's profile, the desktop,
    // the source of report numbers and today, the day the report and logbook windows take as today.
    Program(WindowMaker& maker, PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
            TodayFunction today = SystemToday);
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

    // The report window's behaviour beside its presenter (the simulator panel, SimBrief's fetch), or
    // nothing while there is none.
    ReportWindowBehaviour* ReportBehaviour() { return m_report.get(); }

private:
    WindowMaker& m_maker;
    PilotProfile& m_profile;
    Desktop& m_desktop;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
    // Each window's behaviour goes before its widgets, which it talks to until then.
    std::unique_ptr<MainWindowView> m_mainView;
    std::unique_ptr<MainWindowPresenter> m_main;
    std::unique_ptr<ReportWindowView> m_reportView;
    std::unique_ptr<ReportWindowBehaviour> m_report;
    std::unique_ptr<LogbookView> m_logbookView;
    std::unique_ptr<LogbookPresenter> m_logbook;
};

} // namespace forms
} // namespace pimalorvesta
