#include "sim/FlightTracker.h"

#include "common/Errors.h"
#include "common/TextFile.h"
#include "common/UtcClock.h"

namespace pimalorvesta {

namespace {

std::string FlightText(const FlightRecorder::Flight& flight) {
    switch (flight.Phase) {
    case FlightPhase::TaxiOut:
        return "block off " + UtcClockText(flight.Out.ComputerUtc) + " UTC";
    case FlightPhase::Airborne:
        return "block off " + UtcClockText(flight.Out.ComputerUtc) + ", airborne " +
               UtcClockText(flight.Off.ComputerUtc) + " UTC";
    case FlightPhase::Landing:
        return "touched down " + UtcClockText(flight.Touchdown.ComputerUtc) + " UTC";
    case FlightPhase::TaxiIn:
        return "landed " + UtcClockText(flight.On.ComputerUtc) + " UTC";
    case FlightPhase::Complete:
        return "block on " + UtcClockText(flight.In.ComputerUtc) + " UTC";
    case FlightPhase::Parked:
        break;
    }
    return {};
}

} // namespace

std::string TrackerStatus(const LinkStatus& link, const FlightRecorder::Flight& flight) {
    if (link.Kind == SimulatorKind::Off)
        return {};
    const std::string name = SimulatorName(link.Kind);
    const std::string phase = FlightText(flight);
    const std::string then = phase.empty() ? std::string() : "; " + phase;
    const std::string port = std::to_string(link.Port);
    const std::string address = link.Host + ":" + port;
    const bool flightGear = link.Kind == SimulatorKind::FlightGear;
    switch (link.State) {
    case LinkState::Waiting:
        switch (link.Problem) {
        case LinkProblem::NameNotFound:
            if (link.Host.empty())
                return "Host: the simulator's computer, 127.0.0.1 for this one" + then;
            return "host " + link.Host + " not found" + then;
        case LinkProblem::NothingAnswers:
            return "nothing answers on " + address + ": " +
                   (flightGear ? "is FlightGear running with --telnet=" + port + "?"
                               : std::string("is X-Plane running there?")) +
                   then;
        case LinkProblem::NotTheSimulator:
            return address + " answers, but not as " + name + ": is " + name +
                   (flightGear ? " running with --telnet=" + port + "?" : " running there?") + then;
        case LinkProblem::NotOnTheNetwork:
            return name + " not found on the network: is it running?" + then;
        case LinkProblem::None:
            break;
        }
        return name + ": waiting" + (link.Peer.empty() ? std::string() : " at " + link.Peer) + then;
    case LinkState::Lost:
        return name + ": lost, trying again" + then;
    case LinkState::Connected:
        break;
    }
    return name + ": " + (phase.empty() ? std::string("connected") : phase);
}

FlightTracker::~FlightTracker() = default;

void FlightTracker::LoadJournal() {
    if (FileIsPresent(kFlightJournalFileName))
        m_recorder = FlightRecorder::FromJournal(ReadTextLines(kFlightJournalFileName));
}

void FlightTracker::Configure(const SimSettings& settings, const SimLinkSettings& timing) {
    m_link.reset();
    m_status = LinkStatus();
    m_status.Kind = settings.Kind;
    if (settings.Kind == SimulatorKind::Off)
        return;
    SimLinkSettings link = timing;
    link.Kind = settings.Kind;
    link.Host = settings.Host;
    link.Port = EffectivePort(settings);
    m_status.Host = settings.Host;
    m_status.Port = link.Port;
    if (!(settings.Kind == SimulatorKind::XPlane && settings.Host.empty()))
        m_status.Peer = settings.Host + ":" + std::to_string(link.Port);
    m_link = std::make_unique<SimLink>(link);
}

void FlightTracker::SaveJournal(Update& update, std::int64_t now) {
    try {
        ReplaceTextFile(kFlightJournalFileName, m_recorder.JournalLines());
        m_recorder.MarkSaved();
        m_lastSaved = now;
        m_saveFailed = false;
    } catch (const FileError& error) {
        // Said once; the recording goes on and the next phase tries again.
        if (!m_saveFailed)
            update.JournalError = error.what();
        m_saveFailed = true;
        m_lastSaved = now;
    }
}

FlightTracker::Update FlightTracker::Tick() {
    Update update;
    const std::int64_t now = ComputerUtcNow();
    if (m_link) {
        LinkPoll poll = m_link->Poll();
        m_status.State = poll.State;
        m_status.Problem = poll.Problem;
        m_counters = poll.Counters;
        if (!poll.Peer.empty())
            m_status.Peer = poll.Peer;
        bool phaseChanged = false;
        for (const SimSample& sample : poll.Samples) {
            if (m_recorder.Take(sample)) {
                phaseChanged = true;
                if (m_recorder.Phase() == FlightPhase::Complete)
                    update.Fill = m_recorder.FormFill();
            }
        }
        if (phaseChanged || (m_recorder.ChangedSinceSaved() && now - m_lastSaved >= kJournalEverySeconds))
            SaveJournal(update, now);
    }
    update.Status = TrackerStatus(m_status, m_recorder.Current());
    return update;
}

} // namespace pimalorvesta
