#include "ScriptedPeers.h"

#include "FlightTape.h"
#include "sim/FlightGearProtocol.h"
#include "sim/XPlaneProtocol.h"

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace pimalorvesta::testing {

namespace {

using asio::ip::tcp;
using asio::ip::udp;

std::string Decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string IsoUtc(std::int64_t utc) {
    std::int64_t days = utc / 86400;
    const std::int64_t ofDay = utc % 86400;
    int year = 1970;
    while (DaysFromCivil(year + 1, 1, 1) <= days)
        ++year;
    unsigned month = 1;
    while (month < 12 && DaysFromCivil(year, month + 1, 1) <= days)
        ++month;
    days -= DaysFromCivil(year, month, 1);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02dT%02d:%02d:%02d", year, month, static_cast<int>(days) + 1,
                  static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60),
                  static_cast<int>(ofDay % 60));
    return text;
}

} // namespace

std::vector<std::string> FlightGearRepliesFor(const SimSample& s) {
    const char* ground = s.OnGround ? "true" : "false";
    // The standard atmosphere's temperature at the aircraft's altitude, as FlightGear's environment
    // gives it without weather: 15 degrees at sea level, 1.98 less a thousand feet up to -56.5.
    const double temperature = std::max(15 - 1.98 * s.AltitudeFt / 1000, -56.5);
    return {IsoUtc(s.SimUtc),
            s.Paused ? "true" : "false",
            ground,
            "", // a nose-wheel aircraft has one more gear leg ...
            ground,
            s.EnginesRunning ? "true" : "false",
            "", // ... and one engine
            "",
            "",
            Decimal(s.GroundSpeedKt),
            Decimal(s.TrueAirspeedKt / SpeedOfSoundKt(temperature)),
            Decimal(temperature),
            "", // not JSBSim
            Decimal(s.AltitudeFt),
            Decimal(s.LatitudeDeg),
            Decimal(s.LongitudeDeg),
            Decimal(s.FuelGallons),
            s.NearestAirport,
            Decimal(s.VerticalSpeedFpm / 60),
            s.NormalLoadG ? Decimal(*s.NormalLoadG) : std::string(),
            Decimal(s.PitchDeg),
            Decimal(s.BankDeg),
            s.HeightAglFt ? Decimal(*s.HeightAglFt) : std::string()};
}

struct ScriptedFlightGear::Sockets {
    asio::io_context io;
    tcp::acceptor acceptor{io};
};

ScriptedFlightGear::ScriptedFlightGear(std::vector<SimSample> tape, Faults faults)
    : m_tape(std::move(tape)), m_faults(std::move(faults)), m_sockets(std::make_unique<Sockets>()) {
    tcp::endpoint local(asio::ip::make_address("127.0.0.1"), 0);
    m_sockets->acceptor.open(local.protocol());
    m_sockets->acceptor.bind(local);
    m_sockets->acceptor.listen();
    m_sockets->acceptor.non_blocking(true);
    m_port = m_sockets->acceptor.local_endpoint().port();
    m_thread = std::thread([this] { Serve(); });
}

ScriptedFlightGear::~ScriptedFlightGear() {
    m_stop = true;
    m_thread.join();
}

void ScriptedFlightGear::Serve() {
    const std::size_t paths = FlightGearPaths().size();
    while (!m_stop) {
        tcp::socket socket(m_sockets->io);
        asio::error_code error;
        m_sockets->acceptor.accept(socket, error);
        if (error) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        ++m_connections;
        socket.non_blocking(true);
        std::string pending;
        std::size_t asked = 0;
        bool open = true;
        bool silent = false;
        while (open && !m_stop) {
            char buffer[4096];
            const std::size_t size = socket.read_some(asio::buffer(buffer), error);
            if (error == asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (error)
                break;
            pending.append(buffer, size);
            for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (silent || line.rfind("get ", 0) != 0)
                    continue;
                if (++asked < paths)
                    continue;
                asked = 0;
                const std::size_t index = std::min(m_served.load(), m_tape.size() - 1);
                ++m_served;
                if (m_faults.DisconnectAt.count(index)) {
                    open = false;
                    break;
                }
                if (m_faults.ResetAt.count(index)) {
                    // Closed at once with nothing lingering: the system sends a reset.
                    socket.set_option(asio::socket_base::linger(true, 0), error);
                    open = false;
                    break;
                }
                if (m_faults.SilentAt.count(index)) {
                    silent = true;
                    continue;
                }
                std::vector<std::string> replies = FlightGearRepliesFor(m_tape[index]);
                if (m_faults.JunkLineAt.count(index))
                    replies.insert(replies.begin(), "-ERR unexpected");
                if (m_faults.OversizedAt.count(index))
                    replies[0] = std::string(100000, '9');
                std::string answer;
                for (const std::string& reply : replies)
                    answer += reply + "\r\n";
                socket.non_blocking(false);
                asio::write(socket, asio::buffer(answer), error);
                socket.non_blocking(true);
                if (error)
                    open = false;
            }
        }
        socket.close(error);
    }
}

std::vector<float> XPlaneValuesFor(const SimSample& s) {
    const std::int64_t days = s.SimUtc / 86400;
    int year = 1970;
    while (DaysFromCivil(year + 1, 1, 1) <= days)
        ++year;
    const double zulu = static_cast<double>(s.SimUtc % 86400);
    return {
        static_cast<float>(zulu),
        static_cast<float>(zulu), // local time as UTC
        static_cast<float>(days - DaysFromCivil(year, 1, 1)),
        s.Paused ? 1.0f : 0.0f,
        s.OnGround ? 1.0f : 0.0f,
        s.EnginesRunning ? 1.0f : 0.0f,
        0.0f,
        0.0f,
        0.0f,
        static_cast<float>(s.GroundSpeedKt / 1.9438444924406048),
        static_cast<float>(s.TrueAirspeedKt / 1.9438444924406048),
        static_cast<float>(s.AltitudeFt / 3.280839895013123),
        static_cast<float>(s.LatitudeDeg),
        static_cast<float>(s.LongitudeDeg),
        static_cast<float>(s.FuelGallons * 3.04), // jet fuel, kilograms
        5.0f,                                     // high-bypass jet
        static_cast<float>(s.VerticalSpeedFpm),
        static_cast<float>(s.NormalLoadG.value_or(1.0)),
        static_cast<float>(s.PitchDeg),
        static_cast<float>(s.BankDeg),
        static_cast<float>(s.HeightAglFt.value_or(s.OnGround ? 0.0 : 3000.0) / 3.280839895013123),
    };
}

namespace {

std::string Answer(const std::vector<float>& values) {
    std::string packet("RREF,", 5);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int32_t index = static_cast<std::int32_t>(i);
        char bytes[8];
        std::memcpy(bytes, &index, 4);
        std::memcpy(bytes + 4, &values[i], 4);
        packet.append(bytes, 8);
    }
    return packet;
}

} // namespace

struct ScriptedXPlane::Sockets {
    asio::io_context io;
    udp::socket socket{io};
    udp::socket stranger{io};
    std::mutex lock;
};

ScriptedXPlane::ScriptedXPlane(std::vector<SimSample> tape, Faults faults, int intervalMs)
    : m_tape(std::move(tape)), m_faults(std::move(faults)), m_intervalMs(intervalMs),
      m_sockets(std::make_unique<Sockets>()) {
    const udp::endpoint local(asio::ip::make_address("127.0.0.1"), 0);
    m_sockets->socket.open(udp::v4());
    m_sockets->socket.bind(local);
    m_sockets->socket.non_blocking(true);
    m_sockets->stranger.open(udp::v4());
    m_sockets->stranger.bind(local);
    m_port = m_sockets->socket.local_endpoint().port();
    m_thread = std::thread([this] { Serve(); });
}

ScriptedXPlane::~ScriptedXPlane() {
    m_stop = true;
    m_thread.join();
}

void ScriptedXPlane::SendBeacon(std::uint16_t port) {
    std::string packet("BECN\0", 5);
    packet.push_back(1);
    packet.push_back(2);
    const std::int32_t host = 1, version = 120012, role = 1;
    const std::uint16_t ourPort = m_port;
    packet.append(reinterpret_cast<const char*>(&host), 4);
    packet.append(reinterpret_cast<const char*>(&version), 4);
    packet.append(reinterpret_cast<const char*>(&role), 4);
    packet.append(reinterpret_cast<const char*>(&ourPort), 2);
    packet += std::string("scripted\0", 9);
    std::lock_guard<std::mutex> guard(m_sockets->lock);
    asio::error_code ignored;
    m_sockets->socket.send_to(asio::buffer(packet), udp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                              0, ignored);
}

void ScriptedXPlane::Serve() {
    std::map<std::int32_t, std::string> subscribed;
    std::optional<udp::endpoint> subscriber;
    auto nextSend = std::chrono::steady_clock::now();
    auto silentUntil = nextSend;
    while (!m_stop) {
        unsigned char buffer[2048];
        udp::endpoint sender;
        asio::error_code error;
        const std::size_t size = [&] {
            std::lock_guard<std::mutex> guard(m_sockets->lock);
            return m_sockets->socket.receive_from(asio::buffer(buffer), sender, 0, error);
        }();
        const auto now = std::chrono::steady_clock::now();
        if (!error && size == 413 && std::memcmp(buffer, "RREF\0", 5) == 0 && now >= silentUntil) {
            std::int32_t frequency, index;
            std::memcpy(&frequency, buffer + 5, 4);
            std::memcpy(&index, buffer + 9, 4);
            ++m_subscriptions;
            if (frequency == 0) {
                ++m_unsubscriptions;
                subscribed.erase(index);
            } else {
                {
                    const std::lock_guard<std::mutex> guard(m_frequenciesLock);
                    m_frequencies.insert(frequency);
                }
                subscribed[index] = reinterpret_cast<const char*>(buffer + 13);
                subscriber = sender;
            }
        }
        const bool ready = subscriber && subscribed.size() == XPlaneDatarefs().size();
        if (ready && now >= nextSend && now >= silentUntil) {
            nextSend = now + std::chrono::milliseconds(m_intervalMs);
            const std::size_t index = std::min(m_served.load(), m_tape.size() - 1);
            ++m_served;
            std::lock_guard<std::mutex> guard(m_sockets->lock);
            asio::error_code ignored;
            if (m_faults.RestartAt.count(index)) {
                subscribed.clear();
                subscriber.reset();
                silentUntil = now + std::chrono::milliseconds(m_faults.SilenceMs);
                continue;
            }
            if (m_faults.ForeignAt.count(index)) {
                SimSample lie = m_tape[index];
                lie.OnGround = !lie.OnGround;
                lie.AltitudeFt += 50000;
                m_sockets->stranger.send_to(asio::buffer(Answer(XPlaneValuesFor(lie))), *subscriber, 0,
                                            ignored);
            }
            if (m_faults.MalformedAt.count(index)) {
                m_sockets->socket.send_to(asio::buffer(std::string("RREF,\x01\x02\x03")), *subscriber, 0,
                                          ignored);
                m_sockets->socket.send_to(asio::buffer(std::string(1400, '\0') + "RREF"), *subscriber, 0,
                                          ignored);
                std::string oversized = Answer(XPlaneValuesFor(m_tape[index]));
                oversized += std::string(2000, '\0');
                m_sockets->socket.send_to(asio::buffer(oversized), *subscriber, 0, ignored);
            }
            m_sockets->socket.send_to(asio::buffer(Answer(XPlaneValuesFor(m_tape[index]))), *subscriber, 0,
                                      ignored);
        }
        if (error)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CompactFlight MakeCompactFlight() {
    // The simulator's date lies in the computer's year, which X-Plane's clock relies on.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::int64_t yearStart = DaysFromCivil(1970, 1, 1);
    for (int year = 1970; DaysFromCivil(year, 1, 1) * 86400 <= now; ++year)
        yearStart = DaysFromCivil(year, 1, 1);
    FlightTape tape(0, (yearStart + 100) * 86400 + 10 * 3600);
    CompactFlight flight;
    tape.Parked().Hold(3);
    tape.Set([](SimSample& s) { s.EnginesRunning = true; }).Hold(3);
    flight.Out = tape.samples.size();
    tape.Taxi().Hold(100, 10).Taxi(140).Hold(3);
    tape.state.NearestAirport.clear();
    flight.Off = tape.samples.size();
    tape.Fly(280, 1800).Hold(1200, 30);
    tape.state.AltitudeFt = 36000;
    tape.Fly(450, 0).Hold(3600, 60);
    tape.Fly(300, -1400).Hold(1500, 30);
    tape.state.AltitudeFt = 13;
    flight.On = tape.samples.size();
    tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(3);
    tape.Taxi(30).Hold(2);
    tape.state.NearestAirport = "KLAX";
    tape.Taxi().Hold(100, 10).Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(2);
    flight.In = tape.samples.size();
    tape.Parked().Hold(5);
    flight.Samples = tape.samples;
    return flight;
}

std::uint16_t FreeUdpPort() {
    asio::io_context io;
    udp::socket socket(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return socket.local_endpoint().port();
}

} // namespace pimalorvesta::testing
