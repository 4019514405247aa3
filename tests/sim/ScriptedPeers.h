#pragma once

#include "sim/SimSample.h"
#include "sim/SimulatorKinds.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pimalorvesta::testing {

// The simulators the scripted peers play, as the table of kinds has them.
inline const SimulatorKind* FlightGearKind() {
    return KindFromText("FlightGear");
}
inline const SimulatorKind* XPlaneKind() {
    return KindFromText("X-Plane");
}

// Scripted simulators on 127.0.0.1 for the link's tests. Each serves a tape of samples, one per poll
// or per send, on a thread of its own that ends when the object goes; every wait is bounded.

// FlightGear's property server: answers "get" lines with bare values after "data", a poll at a time.
class ScriptedFlightGear {
public:
    struct Faults {
        std::set<std::size_t> DisconnectAt; // close the connection instead of answering this sample
        std::set<std::size_t> JunkLineAt;   // an unasked line before the answers
        std::set<std::size_t> OversizedAt;  // an endless line instead of the first answer
        std::set<std::size_t> SilentAt;     // no answer, and none on this connection any more
        std::set<std::size_t> ResetAt;      // the connection broken off (a TCP reset) instead of answering
    };

    ScriptedFlightGear(std::vector<SimSample> tape, Faults faults);
    ~ScriptedFlightGear();

    std::uint16_t Port() const { return m_port; }
    // How far the tape has been served; after its end the last sample is served again.
    std::size_t Served() const { return m_served; }
    std::size_t Connections() const { return m_connections; }

private:
    void Serve();

    std::vector<SimSample> m_tape;
    Faults m_faults;
    std::uint16_t m_port = 0;
    std::atomic<std::size_t> m_served{0};
    std::atomic<std::size_t> m_connections{0};
    std::atomic<bool> m_stop{false};
    struct Sockets;
    std::unique_ptr<Sockets> m_sockets;
    std::thread m_thread;
};

// The replies FlightGear gives to one poll for a sample (the inverse of ParseFlightGearReplies).
std::vector<std::string> FlightGearRepliesFor(const SimSample& sample);

// X-Plane: takes RREF subscriptions and sends the tape's values to the subscriber, one answer every
// interval. It may announce itself with a beacon, go silent and forget its subscribers as a
// restarted X-Plane does, and a stranger beside it may send datagrams of the right shape.
class ScriptedXPlane {
public:
    struct Faults {
        std::set<std::size_t> ForeignAt;   // a stranger's answer with other values, before this sample
        std::set<std::size_t> MalformedAt; // a broken and an oversized datagram, before this sample
        std::set<std::size_t> RestartAt;   // silent for a while, subscriptions forgotten
        int SilenceMs = 400;
    };

    ScriptedXPlane(std::vector<SimSample> tape, Faults faults, int intervalMs);
    ~ScriptedXPlane();

    std::uint16_t Port() const { return m_port; }
    std::size_t Served() const { return m_served; }
    // Subscriptions received, frequency 0 ones included.
    std::size_t Subscriptions() const { return m_subscriptions; }
    std::size_t Unsubscriptions() const { return m_unsubscriptions; }
    // Every rate a subscription asked for, zero (the end of one) left out.
    std::set<std::int32_t> Frequencies() const {
        const std::lock_guard<std::mutex> guard(m_frequenciesLock);
        return m_frequencies;
    }
    // Sends a beacon from the simulator's own socket to 127.0.0.1:port.
    void SendBeacon(std::uint16_t port);

private:
    void Serve();

    std::vector<SimSample> m_tape;
    Faults m_faults;
    int m_intervalMs;
    std::uint16_t m_port = 0;
    std::atomic<std::size_t> m_served{0};
    std::atomic<std::size_t> m_subscriptions{0};
    std::atomic<std::size_t> m_unsubscriptions{0};
    mutable std::mutex m_frequenciesLock;
    std::set<std::int32_t> m_frequencies;
    std::atomic<bool> m_stop{false};
    struct Sockets;
    std::unique_ptr<Sockets> m_sockets;
    std::thread m_thread;
};

// The RREF values X-Plane sends for a sample, by subscription index (the inverse of the assembler).
std::vector<float> XPlaneValuesFor(const SimSample& sample);

// A short flight at accelerated time, KSFO to KLAX: each sample is one poll, minutes of flight apart
// in the cruise, which is flown level at 36,000 ft and 450 kt.
struct CompactFlight {
    std::vector<SimSample> Samples;
    std::size_t Out = 0, Off = 0, On = 0, In = 0; // indexes of the phase samples
};
CompactFlight MakeCompactFlight();

// A UDP port on 127.0.0.1 that nothing listens on at the moment of asking.
std::uint16_t FreeUdpPort();

} // namespace pimalorvesta::testing
