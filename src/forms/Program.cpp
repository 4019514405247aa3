/*
 * Owns the windows and hands itself to their presenters, which reach one another through it. Main
 * and report windows are made at the start, the logbook on first request. Each view exists before
 * the presenter that refers to it and outlives it.
 */
#include "forms/Program.h"

#include "forms/Logbook.h"
#include "forms/MainWindow.h"
#include "forms/ReportWindow.h"
#include "forms/ReportWindowBehaviour.h"

#include <utility>

namespace pimalorvesta::forms {

Program::Program(WindowMaker& maker, PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
                 TodayFunction today)
    : m_maker(maker), m_profile(profile), m_desktop(desktop), m_numbers(numbers), m_today(std::move(today)) {}

Program::~Program() {
    // Each reset empties its pointer before deleting, so asking for the main or report window
    // during its own teardown gives null.
    m_logbook.reset();
    m_logbookView.reset();
    m_report.reset();
    m_reportView.reset();
    m_main.reset();
    m_mainView.reset();
}

void Program::Start() {
    m_mainView = m_maker.MakeMainWindow();
    m_main = std::make_unique<MainWindowPresenter>(*m_mainView, *this, m_profile, m_desktop);
    m_mainView->Listen(*m_main);
    // ReportWindow() still answers null during this call.
    m_main->Start();
    m_reportView = m_maker.MakeReportWindow();
    m_report = std::make_unique<ReportWindowBehaviour>(*m_reportView, *this, m_profile, m_desktop, m_numbers,
                                                       m_today);
    m_mainView->ShowWindow();
}

Window* Program::MainWindow() {
    return m_mainView.get();
}

ReportWindowPresenter* Program::ReportWindow() {
    return m_report == nullptr ? nullptr : &m_report->Presenter();
}

LogbookPresenter* Program::Logbook() {
    if (m_logbook == nullptr) {
        m_logbookView = m_maker.MakeLogbook();
        m_logbook = std::make_unique<LogbookPresenter>(*m_logbookView, *this, m_desktop, ".", m_today);
        // The presenter is stored before it starts, so a request for the logbook from within Start
        // gets this one instead of making another.
        m_logbookView->Listen(*m_logbook);
        m_logbook->Start();
    }
    return m_logbook.get();
}

void Program::EndProgram() {
    // Tests the member, since calling Logbook() would make a window just to close it.
    if (m_logbook != nullptr)
        m_logbook->CloseRequested();
    if (m_mainView != nullptr)
        m_mainView->EndProgram();
}

} // namespace pimalorvesta::forms
