#include "forms/SimulatorPanel.h"

#include "common/Desktop.h"

namespace pimalorvesta::forms {

namespace {

using C = TForm2Control;

bool SameSettings(const SimSettings& a, const SimSettings& b) {
    return a.Kind == b.Kind && a.Host == b.Host && a.Port == b.Port;
}

} // namespace

SimulatorPanel::SimulatorPanel(ReportWindowView& view, ReportWindowPresenter& report, Desktop& desktop)
    : m_view(view), m_report(report), m_desktop(desktop) {}

void SimulatorPanel::Start() {
    // A settings file that cannot be read is said once; the link then stays off until chosen again.
    RunGuarded(m_desktop, [this] { m_applied = LoadSimSettings(); });
    UnsortedLookupList choices;
    for (const SimulatorKind kind : {SimulatorKind::Off, SimulatorKind::FlightGear, SimulatorKind::XPlane})
        choices.Lines.push_back(KindText(kind));
    choices.Text = KindText(m_applied.Kind);
    m_view.FillList(C::SimBox, choices);
    m_view.SetText(C::SimHost, m_applied.Host);
    m_view.SetText(C::SimPort, m_applied.Port ? std::to_string(m_applied.Port) : std::string());
    RunGuarded(m_desktop, [this] { m_tracker.LoadJournal(); });
    m_tracker.Configure(m_applied, m_timing);
    Tick();
}

void SimulatorPanel::Tick() {
    // An error box opened from here runs the event loop, which may call again.
    if (m_ticking)
        return;
    m_ticking = true;
    std::string problem;
    RunGuarded(m_desktop, [&] {
        SimSettings entered;
        entered.Kind = KindFromText(m_view.Text(C::SimBox));
        entered.Host = m_view.Text(C::SimHost);
        if (!ParsePortText(m_view.Text(C::SimPort), entered.Port)) {
            problem = "Port: a number from 1 to 65535, or empty for the simulator's usual port";
            return;
        }
        if (!SameSettings(entered, m_applied)) {
            // Listening follows the choice even when it cannot be remembered.
            m_applied = entered;
            m_tracker.Configure(entered, m_timing);
            SaveSimSettings(entered);
        }
    });
    const FlightTracker::Update update = m_tracker.Tick();
    ShowStatus(problem.empty() ? update.Status : problem);
    if (update.Fill)
        RunGuarded(m_desktop, [&] { m_report.ApplyFlight(*update.Fill); });
    if (!update.JournalError.empty())
        m_desktop.ShowError("The flight in progress cannot be kept for a restart: " + update.JournalError);
    m_ticking = false;
}

void SimulatorPanel::ShowStatus(const std::string& status) {
    if (m_view.Text(C::SimStatus) != status)
        m_view.SetText(C::SimStatus, status);
}

} // namespace pimalorvesta::forms
