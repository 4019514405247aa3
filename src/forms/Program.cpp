#include "forms/Program.h"

#include "forms/Logbook.h"
#include "forms/MainWindow.h"
#include "forms/ReportWindow.h"

namespace pimalorvesta::forms {

Program::Program(WindowMaker& maker) : m_maker(maker) {}

Program::~Program() {
    m_logbook = {};
    m_report = {};
    m_main = {};
}

void Program::Start() {
    m_main = m_maker.MakeMainWindow(*this);
    m_report = m_maker.MakeReportWindow(*this);
    m_main.Widgets->ShowWindow();
}

Window* Program::MainWindow() {
    return m_main.Widgets.get();
}

ReportWindowPresenter* Program::ReportWindow() {
    return m_report.Behaviour;
}

LogbookPresenter* Program::Logbook() {
    if (m_logbook.Behaviour == nullptr)
        m_logbook = m_maker.MakeLogbook(*this);
    return m_logbook.Behaviour;
}

void Program::EndProgram() {
    if (m_logbook.Behaviour != nullptr)
        m_logbook.Behaviour->CloseRequested();
    if (m_main.Widgets != nullptr)
        m_main.Widgets->EndProgram();
}

} // namespace pimalorvesta::forms
