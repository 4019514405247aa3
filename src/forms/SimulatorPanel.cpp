#include "forms/SimulatorPanel.h"

#include "common/Desktop.h"
#include "common/Errors.h"
#include "logbook/FlightGpx.h"

namespace pimalorvesta::forms {

namespace {

using C = TForm2Control;

bool SameSettings(const SimSettings& a, const SimSettings& b) {
    return a.Kind == b.Kind && a.Host == b.Host && a.Port == b.Port;
}

// A host name or address has no blanks; ones typed or pasted around it are no part of it.
std::string TrimmedHost(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

SimulatorPanel::SimulatorPanel(ReportWindowView& view, ReportWindowPresenter& report, Desktop& desktop)
    : m_view(view), m_report(report), m_desktop(desktop) {
    m_report.OnSaved([this](const std::string& name) { KeepFlightBeside(name); });
    // Once: the pilot adds the line, or leaves the remarks as they are.
    m_report.OnLandingButton([this] {
        const FlightRecorder::Flight& flight = m_tracker.Recorder().Current();
        if (flight.Phase == FlightPhase::Complete)
            m_report.AddRemarksLine(LandingLine(flight));
        OfferLanding(false);
    });
}

void SimulatorPanel::OfferLanding(bool offered) {
    if (offered == m_landingOffered)
        return;
    m_landingOffered = offered;
    m_view.Show(C::LandingButton, offered);
}

GpxFlight FlownGpx(const FlightRecorder::Flight& f) {
    GpxFlight gpx;
    GpxSummary& s = gpx.Summary;
    for (const auto& [moment, field] : {std::pair{&f.Out, &s.Out}, std::pair{&f.Off, &s.Off},
                                        std::pair{&f.On, &s.On}, std::pair{&f.In, &s.In}})
        if (moment->ComputerUtc != 0)
            *field = moment->ComputerUtc;
    if (f.Landing.Recorded)
        s.Landing = GpxLanding{f.Landing.VerticalSpeedFpm, f.Landing.PeakLoadG,     f.Landing.PitchDeg,
                               f.Landing.BankDeg,          f.Landing.GroundSpeedKt, f.Landing.Bounces};
    s.FuelAtOutGallons = f.FuelAtOut;
    s.FuelAtInGallons = f.FuelAtIn;
    for (const TrackPoint& p : f.Track.Points())
        gpx.Track.push_back(
            {p.ComputerUtc, p.LatitudeDeg, p.LongitudeDeg, p.AltitudeFt, p.GroundSpeedKt, p.FuelGallons});
    return gpx;
}

void SimulatorPanel::KeepFlightBeside(const std::string& reportName) {
    const FlightRecorder::Flight& flight = m_tracker.Recorder().Current();
    if (flight.Phase != FlightPhase::Complete)
        return;
    const std::string name = GpxNameFor(reportName);
    try {
        WriteFlightGpx(name, FlownGpx(flight));
    } catch (const FileError& error) {
        m_desktop.ShowError("The report is saved, but the flight could not be kept beside it: " +
                            std::string(error.what()));
    }
}

void SimulatorPanel::Start() {
    // A settings file that cannot be read is said once; the link then stays off until chosen again.
    RunGuarded(m_desktop, [this] { m_applied = LoadSimSettings(); });
    UnsortedLookupList choices;
    for (const std::string& choice : SimulatorChoices())
        choices.Lines.push_back(choice);
    choices.Text = KindText(m_applied.Kind);
    m_view.FillList(C::SimBox, choices);
    m_view.SetText(C::SimHost, FileText{m_applied.Host});
    m_view.SetText(C::SimPort, Utf8Text{m_applied.Port ? std::to_string(m_applied.Port) : std::string()});
    m_view.Show(C::LandingButton, false);
    RunGuarded(m_desktop, [this] { m_tracker.LoadJournal(); });
    m_tracker.Configure(m_applied, m_timing);
    Tick();
}

void SimulatorPanel::SettingsEdited() {
    RunGuarded(m_desktop, [this] {
        SimSettings entered;
        entered.Kind = KindFromText(m_view.Text(C::SimBox).Bytes);
        entered.Host = TrimmedHost(m_view.Text(C::SimHost).Bytes);
        if (!ParsePortText(m_view.Text(C::SimPort).Bytes, entered.Port)) {
            m_settingsProblem = "Port: a number from 1 to 65535, or empty for the simulator's usual port";
            return;
        }
        m_settingsProblem.clear();
        if (SameSettings(entered, m_applied))
            return;
        // Listening follows the choice even when it cannot be remembered.
        m_applied = entered;
        m_tracker.Configure(entered, m_timing);
        SaveSimSettings(entered);
    });
    // The status line at once says what the new settings bring.
    Tick();
}

void SimulatorPanel::Tick() {
    // An error box opened from here runs the event loop, which may call again.
    if (m_ticking)
        return;
    m_ticking = true;
    RunGuarded(m_desktop, [this] {
        const FlightTracker::Update update = m_tracker.Tick();
        // What the last flight in could not enter is said until the next flight begins.
        if (m_tracker.Recorder().Phase() != FlightPhase::Complete) {
            m_fieldsKept.clear();
            OfferLanding(false);
        }
        ShowStatus(m_settingsProblem.empty() ? update.Status + m_fieldsKept : m_settingsProblem);
        if (!update.JournalError.empty())
            m_desktop.ShowError("The flight in progress cannot be kept for a restart: " +
                                update.JournalError);
        if (update.Fill) {
            OfferLanding(true);
            m_fieldsKept.clear();
            for (const std::string& note : m_report.ApplyFlight(*update.Fill))
                m_fieldsKept += "; kept as it was: " + note;
            if (!m_fieldsKept.empty() && m_settingsProblem.empty())
                ShowStatus(update.Status + m_fieldsKept);
        }
    });
    m_ticking = false;
}

void SimulatorPanel::ShowStatus(const std::string& status) {
    if (m_view.Text(C::SimStatus).Bytes != status)
        m_view.SetText(C::SimStatus, Utf8Text{status});
}

} // namespace pimalorvesta::forms
