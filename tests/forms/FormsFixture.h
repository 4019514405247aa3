#pragma once

#include "FormControls.h"
#include "ScriptedDesktop.h"
#include "ScriptedFormView.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "forms/Logbook.h"
#include "forms/MainWindow.h"
#include "forms/Program.h"
#include "forms/ReportWindow.h"
#include "profile/PilotProfile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

class ScriptedMainView : public ScriptedFormView<forms::MainWindowView, forms::TForm1Form> {
public:
    void EndProgram() override {
        Ended = true;
        HideWindow();
    }

    bool Ended = false;
};

// The other windows as the test has made them; none until it says.
class ScriptedWindows : public forms::OtherWindows {
public:
    forms::Window* MainWindow() override { return Main; }
    forms::ReportWindowPresenter* ReportWindow() override { return Report; }
    forms::LogbookPresenter* Logbook() override { return LogbookWindow; }
    void EndProgram() override {
        if (Main != nullptr)
            Main->EndProgram();
    }

    forms::MainWindowView* Main = nullptr;
    forms::ReportWindowPresenter* Report = nullptr;
    forms::LogbookPresenter* LogbookWindow = nullptr;
};

class ScriptedReportView : public ScriptedFormView<forms::ReportWindowView, forms::TForm2Form> {
public:
    // Not the system's format: proves the label shows what the view makes of the day.
    Utf8Text ShortDate(const CalendarDate& day) const override {
        return {std::to_string(day.Day) + "|" + std::to_string(day.Month) + "|" + std::to_string(day.Year)};
    }
    // As a toolkit's window that keeps each caption for later when DefersCaptions says so.
    void ShowCaption(const Utf8Text& caption) override {
        if (DefersCaptions)
            PendingCaption = caption.Utf8;
        else
            Captions.push_back(caption.Utf8);
    }
    void ShowPendingCaption() override {
        if (PendingCaption.has_value())
            Captions.push_back(*PendingCaption);
        PendingCaption.reset();
    }

    using ScriptedFormView::Listen;
    void Listen(forms::ReportWindowEvents& events) override {
        ScriptedFormView::Listen(events);
        WindowEvents = &events;
    }
    void StartTicking(int intervalMilliseconds) override { TickInterval = intervalMilliseconds; }

    std::vector<std::string> Captions;
    bool DefersCaptions = false;
    std::optional<std::string> PendingCaption;
    forms::ReportWindowEvents* WindowEvents = nullptr;
    int TickInterval = 0; // none until the window's timer is set going
};

// The pilot every report-window test starts with.
inline constexpr const char* kPilotFile =
    "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n";

inline CalendarDate FixedToday() {
    return {2024, 3, 9};
}

// Both windows' presenters over scripted views, created as the program entry creates the windows, in
// a fresh working directory.
class PresenterTest : public TempWorkingDirTest {
protected:
    void StartProgram() {
        m_main = std::make_unique<forms::MainWindowPresenter>(m_mainView, m_windows, m_profile, m_desktop);
        m_mainView.Listen(*m_main);
        m_report = std::make_unique<forms::ReportWindowPresenter>(m_reportView, m_windows, m_profile,
                                                                  m_desktop, m_numbers, FixedToday);
        m_reportView.Listen(*m_report);
        m_windows.Main = &m_mainView;
        m_main->Start();
        m_windows.Report = m_report.get();
        m_report->Start();
        m_mainView.ShowWindow();
    }

    // Starts with kPilotFile and presses "New Report".
    void StartReport() {
        WriteBytes("pilot.dat", kPilotFile);
        StartProgram();
        m_mainView.Click(forms::TForm1Button::Button1);
    }

    const std::vector<std::string>& Events() const { return m_desktop.Events(); }

    static forms::TForm2Control InReport(const std::string& name) {
        return ControlNamed<forms::TForm2Form>(name);
    }
    static forms::TForm1Control InMain(const std::string& name) {
        return ControlNamed<forms::TForm1Form>(name);
    }

    ScriptedDesktop m_desktop;
    ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    ScriptedMainView m_mainView;
    ScriptedReportView m_reportView;
    ScriptedWindows m_windows;
    std::unique_ptr<forms::MainWindowPresenter> m_main;
    std::unique_ptr<forms::ReportWindowPresenter> m_report;
};

} // namespace pimalorvesta::testing
