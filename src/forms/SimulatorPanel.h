#pragma once

#include "forms/ReportWindow.h"
#include "sim/FlightTracker.h"
#include "sim/SimLink.h"
#include "sim/SimSettings.h"

namespace pimalorvesta {

class Desktop;

namespace forms {

// The simulator link in the report window: the choice of simulator with its host and port (kept in
// simulator.dat), and the status line. The window's timer calls Tick(); when the flight comes in, the
// report window's presenter enters it. The pilot's changes to the choice take effect at the next tick.
class SimulatorPanel {
public:
    static constexpr int kTickMilliseconds = 250;

    SimulatorPanel(ReportWindowView& view, ReportWindowPresenter& report, Desktop& desktop);

    // Shows the remembered settings, continues the journal's flight, and starts listening.
    void Start();
    // Takes what the link heard; never waits for the network.
    void Tick();

    // How often the link asks and how long it waits, for tests that fly at accelerated time.
    void SetLinkTiming(const SimLinkSettings& timing) { m_timing = timing; }

    const FlightTracker& Tracker() const { return m_tracker; }

private:
    void ShowStatus(const std::string& status);

    ReportWindowView& m_view;
    ReportWindowPresenter& m_report;
    Desktop& m_desktop;
    FlightTracker m_tracker;
    SimLinkSettings m_timing;
    SimSettings m_applied;
    bool m_ticking = false;
};

} // namespace forms
} // namespace pimalorvesta
