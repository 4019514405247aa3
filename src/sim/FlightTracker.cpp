#include "sim/FlightTracker.h"

#include "common/DiagnosticLog.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "common/UtcClock.h"

#include <cstdio>

namespace pimalorvesta {

namespace {

// Counters that grow while the link drops what it hears are logged at most this often.
constexpr std::int64_t kCountersLogEverySeconds = 60;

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
        // The landing and the times, as the pilot may add them to the remarks.
        return "block on " + UtcClockText(flight.In.ComputerUtc) + " UTC. " + LandingLine(flight);
    case FlightPhase::Parked:
        break;
    }
    return {};
}

// "5 s", "0.2 s".
std::string SecondsText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000);
    return text;
}

// What the pilot is asked when nothing (or the wrong thing) answers: "is FlightGear running with
// --telnet=5401?".
std::string RunningQuestion(const LinkStatus& link) {
    std::string hint = link.Kind->RunningHint;
    const std::string placeholder = "{port}";
    if (const std::size_t at = hint.find(placeholder); at != std::string::npos)
        hint.replace(at, placeholder.size(), std::to_string(link.Port));
    return "is " + std::string(link.Kind->Text) + " " + hint + "?";
}

// Why the link hears nothing, in a text that names the simulator or its address in itself.
std::string ReasonText(const LinkStatus& link) {
    const std::string name = link.Kind->Text;
    const std::string address = link.Host + ":" + std::to_string(link.Port);
    const bool lost = link.State == LinkState::Lost;
    switch (link.Problem) {
    case LinkProblem::NameNotFound:
        if (link.Host.empty())
            return "Host: the simulator's computer, 127.0.0.1 for this one";
        return "host " + link.Host + " not found";
    case LinkProblem::NothingAnswers:
        return "nothing answers on " + address + ": " + RunningQuestion(link);
    case LinkProblem::NotTheSimulator:
        return address + " answers, but not as " + name + ": " + RunningQuestion(link);
    case LinkProblem::NotOnTheNetwork:
        return name + " not found on the network: is it running?";
    case LinkProblem::Closed:
        return lost ? name + " closed the connection"
                    : address + " closed the connection: " + RunningQuestion(link);
    case LinkProblem::Broken:
        return lost ? "the " + name + " connection broke"
                    : "the connection to " + address + " broke: " + RunningQuestion(link);
    case LinkProblem::Silent:
        return "no answer from " + name + " for " + SecondsText(link.SilenceLimit);
    case LinkProblem::OutOfStep:
        return name + " answered out of step";
    case LinkProblem::None:
        break;
    }
    return {};
}

// Losses that the link mends by itself, as against a problem the pilot may have to mend.
bool TriesAgainByItself(LinkProblem problem) {
    return problem == LinkProblem::Closed || problem == LinkProblem::Broken ||
           problem == LinkProblem::Silent || problem == LinkProblem::OutOfStep;
}

// The status's part about the link alone; empty while connected.
std::string LinkText(const LinkStatus& link) {
    const std::string name = link.Kind->Text;
    switch (link.State) {
    case LinkState::Waiting:
        if (link.Problem != LinkProblem::None)
            return ReasonText(link);
        return name + ": waiting" + (link.Peer.empty() ? std::string() : " at " + link.Peer);
    case LinkState::Lost:
        if (link.Problem == LinkProblem::None)
            return name + ": lost, trying again";
        return "lost: " + ReasonText(link) + (TriesAgainByItself(link.Problem) ? ", trying again" : "");
    case LinkState::Connected:
        break;
    }
    return {};
}

void Log(const std::string& text) {
    WriteProgramLog(text);
}

} // namespace

std::string CountersText(const LinkCounters& c) {
    const std::pair<std::uint64_t, const char*> counts[] = {
        {c.Samples, "samples"},
        {c.Connections, "connections"},
        {c.OversizedLines, "oversized lines"},
        {c.MalformedReplies, "replies out of step"},
        {c.ForeignDatagrams, "datagrams from strangers"},
        {c.MalformedDatagrams, "malformed datagrams"},
        {c.QueueOverflows, "samples dropped unread"},
    };
    std::string text;
    for (const auto& [count, what] : counts) {
        if (count == 0)
            continue;
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    }
    return text.empty() ? std::string("nothing heard") : text;
}

std::string TrackerStatus(const LinkStatus& link, const FlightRecorder::Flight& flight) {
    if (!link.Kind)
        return {};
    const std::string phase = FlightText(flight);
    if (link.State == LinkState::Connected)
        return std::string(link.Kind->Text) + ": " + (phase.empty() ? std::string("connected") : phase);
    return LinkText(link) + (phase.empty() ? std::string() : "; " + phase);
}

FlightTracker::~FlightTracker() {
    EndLink();
    // The program closes: what the journal does not hold yet (the highest altitude, the last minute
    // of the track) would be lost to the next start.
    if (!m_recorder.ChangedSinceSaved())
        return;
    try {
        ReplaceTextFile(kFlightJournalFileName, m_recorder.JournalLines());
    } catch (const std::exception& error) {
        try {
            Log(std::string("journal at close: ") + error.what());
        } catch (...) {
            // Nowhere left to say it; the journal of the last phase stays as it was.
        }
    }
}

void FlightTracker::LoadJournal() {
    if (FileIsPresent(kFlightJournalFileName))
        m_recorder = FlightRecorder::FromJournal(ReadTextLines(kFlightJournalFileName));
}

void FlightTracker::EndLink() {
    if (!m_link)
        return;
    m_link.reset();
    Log(std::string("link: ") + m_status.Kind->Text + " ended; " + CountersText(m_counters));
}

void FlightTracker::Configure(const SimSettings& settings, const SimLinkSettings& timing) {
    EndLink();
    m_status = LinkStatus();
    m_counters = m_countersLogged = LinkCounters();
    m_status.Kind = settings.Kind;
    if (!settings.Kind)
        return;
    SimLinkSettings link = timing;
    link.Kind = settings.Kind;
    link.Host = settings.Host;
    link.Port = EffectivePort(settings);
    m_status.Host = settings.Host;
    m_status.Port = link.Port;
    m_status.SilenceLimit = link.SilenceLimit;
    if (!(settings.Kind->FindsItselfWithoutHost && settings.Host.empty()))
        m_status.Peer = settings.Host + ":" + std::to_string(link.Port);
    Log(std::string("link: listening to ") + settings.Kind->Text +
        (m_status.Peer.empty() ? std::string(" on the network") : " at " + m_status.Peer));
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
        if (!m_saveFailed) {
            update.JournalError = error.what();
            Log(std::string("journal: ") + error.what());
        }
        m_saveFailed = true;
        m_lastSaved = now;
    }
}

void FlightTracker::LogCountersWhenDropping(std::int64_t now) {
    const LinkCounters& c = m_counters;
    const LinkCounters& was = m_countersLogged;
    const bool dropped =
        c.OversizedLines != was.OversizedLines || c.MalformedReplies != was.MalformedReplies ||
        c.ForeignDatagrams != was.ForeignDatagrams || c.MalformedDatagrams != was.MalformedDatagrams ||
        c.QueueOverflows != was.QueueOverflows;
    if (!dropped || now - m_countersLoggedAt < kCountersLogEverySeconds)
        return;
    Log(std::string("link: ") + m_status.Kind->Text + " so far: " + CountersText(c));
    m_countersLogged = c;
    m_countersLoggedAt = now;
}

FlightTracker::Update FlightTracker::Tick() {
    Update update;
    const std::int64_t now = ComputerUtcNow();
    if (m_link) {
        LinkPoll poll = m_link->Poll();
        const LinkState wasState = m_status.State;
        const LinkProblem wasProblem = m_status.Problem;
        m_status.State = poll.State;
        m_status.Problem = poll.Problem;
        m_counters = poll.Counters;
        if (!poll.Peer.empty())
            m_status.Peer = poll.Peer;
        if (m_status.State != wasState || m_status.Problem != wasProblem) {
            const std::string name = m_status.Kind->Text;
            if (m_status.State == LinkState::Connected)
                Log("link: " + name +
                    (wasState == LinkState::Lost ? " connected again at " : " connected at ") +
                    m_status.Peer);
            else
                Log("link: " + LinkText(m_status) +
                    (m_status.State == LinkState::Lost ? "; " + CountersText(m_counters) : std::string()));
        }
        LogCountersWhenDropping(now);
        bool phaseChanged = false;
        for (const SimSample& sample : poll.Samples) {
            if (m_recorder.Take(sample)) {
                phaseChanged = true;
                const std::string phase = FlightText(m_recorder.Current());
                Log("flight: " + (phase.empty() ? std::string("none under way") : phase));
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
