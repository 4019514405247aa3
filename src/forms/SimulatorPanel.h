#pragma once

#include "forms/ReportWindow.h"
#include "logbook/FlightGpx.h"
#include "sim/FlightTracker.h"
#include "sim/SimLink.h"
#include "sim/SimSettings.h"

namespace pimalorvesta {

class Desktop;

namespace forms {

// The simulator link in the report window: the choice of simulator with its host and port (kept in
// simulator.dat), and the status line. The window's timer calls Tick(); when the flight comes in, the
// report window's presenter enters it. The pilot's changes to the choice take effect when the pilot
// has finished editing them, not at every key: each change starts the link anew and is remembered.
// The recorded flight as its .gpx holds it.
GpxFlight FlownGpx(const FlightRecorder::Flight& flight);

class SimulatorPanel {
public:
    static constexpr int kTickMilliseconds = 250;

    SimulatorPanel(ReportWindowView& view, ReportWindowPresenter& report, Desktop& desktop);

    // Shows the remembered settings, continues the journal's flight, and starts listening.
    void Start();
    // The pilot has finished editing the simulator box, the host or the port (picked from the list,
    // pressed Enter, or left the field): listens as they now say and remembers them, or says what
    // is wrong with them. An action of its own: any error shows in one error box.
    void SettingsEdited();
    // Takes what the link heard; never waits for the network. An action of its own, as above.
    void Tick();

    // How often the link asks and how long it waits, for tests that fly at accelerated time.
    void SetLinkTiming(const SimLinkSettings& timing) { m_timing = timing; }

    const FlightTracker& Tracker() const { return m_tracker; }

    // Writes the flight that is in beside the report just saved, as "<report name>.gpx"; a flight
    // not yet in writes nothing. A file that cannot be written is said in an error box; the report
    // stays saved.
    void KeepFlightBeside(const std::string& reportName);

private:
    void ShowStatus(const std::string& status);
    void OfferLanding(bool offered);

    ReportWindowView& m_view;
    ReportWindowPresenter& m_report;
    Desktop& m_desktop;
    FlightTracker m_tracker;
    SimLinkSettings m_timing;
    SimSettings m_applied;
    std::string m_settingsProblem; // shown instead of the link's status until the settings are right
    std::string m_fieldsKept; // after the status: the flight's figures the report's fields could not take
    bool m_ticking = false;
    bool m_landingOffered = false; // the landing button shows, for the flight just in
};

} // namespace forms
} // namespace pimalorvesta
