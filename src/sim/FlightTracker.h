#pragma once

#include "sim/FlightRecorder.h"
#include "sim/SimLink.h"
#include "sim/SimSettings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace pimalorvesta {

// The flight in progress, kept in the working folder so that a restart of this program or of the
// simulator continues it: written whole (a temporary file renamed over it) after every phase, at
// most once a minute in between while figures change, and when the tracker ends with the program.
inline constexpr const char* kFlightJournalFileName = "simflight.dat";
inline constexpr int kJournalEverySeconds = 60;

// What the status line says of the link.
struct LinkStatus {
    const SimulatorKind* Kind = nullptr; // none: off
    LinkState State = LinkState::Waiting;
    LinkProblem Problem = LinkProblem::None;
    std::string Host;                          // as the pilot entered it
    std::uint16_t Port = 0;                    // in use: the entered one or the simulator's usual one
    std::string Peer;                          // the simulator's address as in use, or the host and port
    std::chrono::milliseconds SilenceLimit{0}; // after which an answering simulator counts as lost
};

// The link, the recorder and the journal together, for the report window's timer. What the link does
// (listening, connected, lost and why, what it dropped) and the flight's phases go to the program's log.
class FlightTracker {
public:
    FlightTracker() = default;
    ~FlightTracker();

    // Continues the flight of the journal, when there is one. Throws FileError when it cannot be read.
    void LoadJournal();

    // Listens to the simulator the settings name, or to none; a flight under way is kept.
    void Configure(const SimSettings& settings, const SimLinkSettings& timing);

    struct Update {
        std::string Status;                 // one line for the window; empty when the link is off
        std::optional<FlightFormFill> Fill; // once, when the flight has just come in
        std::string JournalError;           // once per failure to write the journal
    };
    // Takes what the link has received. Never waits for the network.
    Update Tick();

    const FlightRecorder& Recorder() const { return m_recorder; }
    LinkCounters Counters() const { return m_counters; }

private:
    void SaveJournal(Update& update, std::int64_t now);
    void EndLink();
    void LogCountersWhenDropping(std::int64_t now);

    std::unique_ptr<SimLink> m_link;
    FlightRecorder m_recorder;
    LinkStatus m_status;
    LinkCounters m_counters;
    LinkCounters m_countersLogged; // as the log last said them
    std::int64_t m_countersLoggedAt = 0;
    std::int64_t m_lastSaved = 0;
    bool m_saveFailed = false;
};

// What the link's counters say, for the log: "120 samples, 2 connections, ...", the ones not zero.
std::string CountersText(const LinkCounters& counters);

// The status line's text for the link and the flight: what the link hears, and while it hears
// nothing, what is wrong and what to do about it (such a text names the simulator in itself).
std::string TrackerStatus(const LinkStatus& link, const FlightRecorder::Flight& flight);

} // namespace pimalorvesta
