#pragma once

#include "sim/SimSample.h"
#include "sim/SimulatorKinds.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {

struct SimLinkSettings {
    const SimulatorKind* Kind = nullptr; // none: the link listens to nothing
    // Empty, for a simulator that finds itself: the first one heard on the network.
    std::string Host;
    std::uint16_t Port = 0;
    std::chrono::milliseconds PollInterval{500};          // how often the simulator is asked or answers
    std::chrono::milliseconds NearGroundPollInterval{50}; // as often, near the ground (NearGround)
    std::chrono::milliseconds SilenceLimit{5000};         // no answer for this long: the link is lost
    std::chrono::milliseconds RetryInterval{2000};        // between attempts to reach the simulator
    std::uint16_t BeaconPort = 0; // where X-Plane's beacons are heard; 0: its own port
    // Turns a host's name into its addresses, none when the name is unknown; empty: the system's
    // resolver. It runs on a thread of its own, so that ending the link never waits for a look-up,
    // which can take the resolver's whole timeout.
    std::function<std::vector<std::string>(const std::string& host)> LookUpHost;
};

enum class LinkState {
    Waiting,   // never heard the simulator since the link started
    Connected, // samples are coming
    Lost,      // heard it before, not now; trying again
};

// Why the link hears nothing, as far as it can tell; None once the simulator answers. While the link is
// lost, the reason it was lost, until an attempt to reach the simulator again finds another.
enum class LinkProblem {
    None,
    NameNotFound,    // the host's name gives no address
    NothingAnswers,  // nobody takes the connection, or nothing comes back from the address
    NotTheSimulator, // something answers there, but not as the simulator does
    NotOnTheNetwork, // no simulator announces itself on the network
    Closed,          // the simulator closed the connection
    Broken,          // the connection broke off (reset, or a write refused)
    Silent,          // it answered, then nothing for the silence limit
    OutOfStep,       // it answered, then answers that cannot be its own
};

// What the link dropped instead of trusting, since it started.
struct LinkCounters {
    std::uint64_t Samples = 0;
    std::uint64_t Connections = 0;      // TCP connections made, or subscriptions answered after silence
    std::uint64_t OversizedLines = 0;   // property-server lines longer than any value
    std::uint64_t MalformedReplies = 0; // polls whose replies were not the properties' values
    std::uint64_t ForeignDatagrams = 0; // from any address but the simulator's
    std::uint64_t MalformedDatagrams = 0;
    std::uint64_t QueueOverflows = 0; // samples dropped because nobody took them
};

struct LinkPoll {
    LinkState State = LinkState::Waiting;
    LinkProblem Problem = LinkProblem::None;
    std::vector<SimSample> Samples; // in arrival order, each at most once
    LinkCounters Counters;
    std::string Peer; // the simulator's address as in use, "" before it is known
};

// Listens to one simulator on a thread of its own. The window asks Poll() on a timer; Poll only takes
// what arrived, so the window never waits for the network. Ending the link ends its thread at once: a
// name look-up under way is left to finish on its own thread, its answer dropped.
class SimLink {
public:
    explicit SimLink(const SimLinkSettings& settings);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    LinkPoll Poll();

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace pimalorvesta
