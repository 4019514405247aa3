#include "sim/SimLink.h"

#include "common/UtcClock.h"
#include "sim/FlightGearProtocol.h"
#include "sim/XPlaneProtocol.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace pimalorvesta {

namespace {

constexpr std::size_t kQueueLimit = 10000;

} // namespace

// What the network thread and the window share, behind one lock.
struct SimLink::Impl {
    explicit Impl(const SimLinkSettings& s) : settings(s), work(asio::make_work_guard(io)) {}

    SimLinkSettings settings;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::atomic<bool> stopping{false};

    // For name look-ups, which hand their answers back only while the link lives.
    std::weak_ptr<Impl> self;

    std::mutex lock;
    std::deque<SimSample> queue;
    LinkState state = LinkState::Waiting;
    LinkProblem problem = LinkProblem::None;
    LinkCounters counters;
    std::string peer;

    void Push(SimSample sample) {
        std::lock_guard<std::mutex> guard(lock);
        if (queue.size() >= kQueueLimit) {
            queue.pop_front();
            ++counters.QueueOverflows;
        }
        queue.push_back(std::move(sample));
        ++counters.Samples;
        state = LinkState::Connected;
        problem = LinkProblem::None;
    }

    void SetProblem(LinkProblem found) {
        std::lock_guard<std::mutex> guard(lock);
        problem = found;
    }

    void Silent() {
        std::lock_guard<std::mutex> guard(lock);
        if (state == LinkState::Connected)
            state = LinkState::Lost;
    }

    template <typename Change> void Count(Change change) {
        std::lock_guard<std::mutex> guard(lock);
        change(counters);
    }

    void SetPeer(const std::string& address) {
        std::lock_guard<std::mutex> guard(lock);
        peer = address;
    }
};

namespace {

using asio::ip::tcp;
using asio::ip::udp;

std::vector<std::string> SystemLookUp(const std::string& host) {
    asio::io_context io;
    tcp::resolver resolver(io);
    asio::error_code error;
    const tcp::resolver::results_type results = resolver.resolve(host, "", error);
    std::vector<std::string> addresses;
    if (!error) {
        for (const auto& result : results)
            addresses.push_back(result.endpoint().address().to_string());
    }
    return addresses;
}

// Finds a host's addresses and hands them to done on the link's thread; none when the name is
// unknown. An address needs no look-up; a name is looked up on a thread of its own, since the
// resolver cannot be interrupted, and its answer is dropped when the link has ended meanwhile.
void LookUp(SimLink::Impl& shared, const std::string& host,
            std::function<void(const std::vector<asio::ip::address>&)> done) {
    asio::error_code error;
    const asio::ip::address literal = asio::ip::make_address(host, error);
    if (!error) {
        asio::post(shared.io, [done, literal] { done({literal}); });
        return;
    }
    auto lookUp = shared.settings.LookUpHost ? shared.settings.LookUpHost : SystemLookUp;
    std::thread([self = shared.self, lookUp, host, done] {
        std::vector<asio::ip::address> addresses;
        try {
            for (const std::string& text : lookUp(host)) {
                asio::error_code invalid;
                const asio::ip::address address = asio::ip::make_address(text, invalid);
                if (!invalid)
                    addresses.push_back(address);
            }
        } catch (const std::exception&) {
            // A resolver that fails finds nothing.
        }
        if (const std::shared_ptr<SimLink::Impl> link = self.lock())
            asio::post(link->io, [done, addresses] { done(addresses); });
    }).detach();
}

// One connection after another to the property server; each poll asks every path and waits for as
// many lines. Anything out of step means the stream can no longer be trusted, so it is closed and
// opened afresh.
class FlightGearClient {
public:
    explicit FlightGearClient(SimLink::Impl& shared)
        : m_shared(shared), m_socket(shared.io), m_timer(shared.io), m_lines(kFlightGearMaxLine) {}

    void Start() { Connect(); }

    void Stop() {
        ++m_generation;
        m_timer.cancel();
        asio::error_code ignored;
        m_socket.close(ignored);
    }

private:
    void Connect() {
        const unsigned generation = ++m_generation;
        LookUp(m_shared, m_shared.settings.Host,
               [this, generation](const std::vector<asio::ip::address>& found) {
                   if (generation != m_generation)
                       return;
                   if (found.empty()) {
                       m_shared.SetProblem(LinkProblem::NameNotFound);
                       return RetryLater();
                   }
                   std::vector<tcp::endpoint> endpoints;
                   for (const asio::ip::address& address : found)
                       endpoints.emplace_back(address, m_shared.settings.Port);
                   asio::async_connect(
                       m_socket, endpoints,
                       [this, generation](const asio::error_code& error, const tcp::endpoint& peer) {
                           if (generation != m_generation)
                               return;
                           if (error) {
                               m_shared.SetProblem(LinkProblem::NothingAnswers);
                               return RetryLater();
                           }
                           m_shared.SetPeer(peer.address().to_string() + ":" + std::to_string(peer.port()));
                           m_shared.Count([](LinkCounters& c) { ++c.Connections; });
                           m_answered = false;
                           m_lines.Clear();
                           Send(FlightGearDataModeCommand(), generation);
                           Poll(generation);
                       });
                   // Connecting that hangs counts as nothing answering.
                   Watch(generation, m_shared.settings.SilenceLimit, LinkProblem::NothingAnswers);
               });
    }

    void RetryLater() {
        m_shared.Silent();
        const unsigned generation = ++m_generation;
        asio::error_code ignored;
        m_socket.close(ignored);
        m_timer.expires_after(m_shared.settings.RetryInterval);
        m_timer.async_wait([this, generation](const asio::error_code& error) {
            if (!error && generation == m_generation)
                Connect();
        });
    }

    // Gives up on what is under way after the limit, with the problem that silence means then.
    void Watch(unsigned generation, std::chrono::milliseconds limit, LinkProblem silence) {
        m_timer.expires_after(limit);
        m_timer.async_wait([this, generation, silence](const asio::error_code& error) {
            if (!error && generation == m_generation) {
                m_shared.SetProblem(silence);
                RetryLater();
            }
        });
    }

    // Connected, yet no poll answered as the property server answers: another program on the port.
    LinkProblem Unanswered() const { return m_answered ? LinkProblem::None : LinkProblem::NotTheSimulator; }

    void Send(std::string bytes, unsigned generation) {
        auto buffer = std::make_shared<std::string>(std::move(bytes));
        asio::async_write(m_socket, asio::buffer(*buffer),
                          [this, buffer, generation](const asio::error_code& error, std::size_t) {
                              if (error && generation == m_generation)
                                  RetryLater();
                          });
    }

    void Poll(unsigned generation) {
        // Lines before a poll are none of ours: a peer out of step.
        if (m_lines.PendingLines() > 0)
            return OutOfStep();
        m_replies.clear();
        Send(FlightGearPollCommands(), generation);
        Watch(generation, m_shared.settings.SilenceLimit, Unanswered());
        Read(generation);
    }

    void Read(unsigned generation) {
        m_socket.async_read_some(
            asio::buffer(m_buffer), [this, generation](const asio::error_code& error, std::size_t size) {
                if (generation != m_generation)
                    return;
                if (error)
                    return RetryLater();
                m_lines.Feed(m_buffer.data(), size);
                if (m_lines.OversizedLines() != m_oversizedSeen) {
                    const std::size_t more = m_lines.OversizedLines() - m_oversizedSeen;
                    m_oversizedSeen = m_lines.OversizedLines();
                    m_shared.Count([more](LinkCounters& c) { c.OversizedLines += more; });
                    return OutOfStep();
                }
                while (auto line = m_lines.Next()) {
                    m_replies.push_back(std::move(*line));
                    if (m_replies.size() == FlightGearPaths().size())
                        return Answered(generation);
                }
                Read(generation);
            });
    }

    void Answered(unsigned generation) {
        auto sample = ParseFlightGearReplies(m_replies, ComputerUtcNow());
        if (!sample)
            return OutOfStep();
        m_answered = true;
        m_shared.Push(std::move(*sample));
        m_timer.expires_after(m_shared.settings.PollInterval);
        m_timer.async_wait([this, generation](const asio::error_code& error) {
            if (!error && generation == m_generation)
                Poll(generation);
        });
    }

    void OutOfStep() {
        m_shared.Count([](LinkCounters& c) { ++c.MalformedReplies; });
        m_shared.SetProblem(Unanswered());
        RetryLater();
    }

    SimLink::Impl& m_shared;
    tcp::socket m_socket;
    asio::steady_timer m_timer;
    LineSplitter m_lines;
    std::size_t m_oversizedSeen = 0;
    std::vector<std::string> m_replies;
    std::array<char, 1024> m_buffer{};
    unsigned m_generation = 0;
    bool m_answered = false; // a poll of this connection was answered
};

// Subscribes to X-Plane's datarefs and takes the answers from the simulator's address and port only.
// Subscriptions are sent again whenever X-Plane has been silent, since it forgets them on a restart.
class XPlaneClient {
public:
    explicit XPlaneClient(SimLink::Impl& shared)
        : m_shared(shared), m_socket(shared.io), m_beaconSocket(shared.io), m_timer(shared.io),
          m_beaconTimer(shared.io) {}

    void Start() {
        if (m_shared.settings.Host.empty())
            return ListenForBeacon();
        LookUp(m_shared, m_shared.settings.Host, [this](const std::vector<asio::ip::address>& found) {
            if (m_stopped)
                return;
            // X-Plane answers on IPv4.
            const auto v4 = std::find_if(found.begin(), found.end(),
                                         [](const asio::ip::address& address) { return address.is_v4(); });
            if (v4 == found.end()) {
                m_shared.SetProblem(LinkProblem::NameNotFound);
                return RetryResolve();
            }
            Begin(udp::endpoint(*v4, m_shared.settings.Port));
        });
    }

    void Stop() {
        m_stopped = true;
        m_timer.cancel();
        m_beaconTimer.cancel();
        asio::error_code ignored;
        if (m_socket.is_open())
            Subscribe(0);
        m_socket.close(ignored);
        m_beaconSocket.close(ignored);
    }

private:
    void RetryResolve() {
        m_timer.expires_after(m_shared.settings.RetryInterval);
        m_timer.async_wait([this](const asio::error_code& error) {
            if (!error && !m_stopped)
                Start();
        });
    }

    void ListenForBeacon() {
        // No beacon for as long as the link waits for an answer: no X-Plane on this network.
        m_beaconTimer.expires_after(m_shared.settings.SilenceLimit);
        m_beaconTimer.async_wait([this](const asio::error_code& error) {
            if (!error && !m_stopped && !m_begun)
                m_shared.SetProblem(LinkProblem::NotOnTheNetwork);
        });
        const std::uint16_t port =
            m_shared.settings.BeaconPort ? m_shared.settings.BeaconPort : kXPlaneBeaconPort;
        asio::error_code error;
        m_beaconSocket.open(udp::v4(), error);
        if (!error)
            m_beaconSocket.set_option(asio::socket_base::reuse_address(true), error);
        if (!error)
            m_beaconSocket.bind(udp::endpoint(asio::ip::address_v4::any(), port), error);
        if (error) {
            m_beaconSocket.close(error);
            return RetryResolve();
        }
        // Without multicast (some networks, some systems) a beacon sent straight here still counts.
        asio::error_code ignored;
        m_beaconSocket.set_option(asio::ip::multicast::join_group(asio::ip::make_address(kXPlaneBeaconGroup)),
                                  ignored);
        ReceiveBeacon();
    }

    void ReceiveBeacon() {
        m_beaconSocket.async_receive_from(
            asio::buffer(m_buffer), m_sender, [this](const asio::error_code& error, std::size_t size) {
                if (m_stopped || error == asio::error::operation_aborted)
                    return;
                if (!error) {
                    if (const auto beacon = ParseBeacon(m_buffer.data(), size)) {
                        asio::error_code ignored;
                        m_beaconSocket.close(ignored);
                        return Begin(udp::endpoint(m_sender.address(), beacon->Port));
                    }
                    m_shared.Count([](LinkCounters& c) { ++c.MalformedDatagrams; });
                }
                ReceiveBeacon();
            });
    }

    void Begin(const udp::endpoint& target) {
        m_begun = true;
        m_beaconTimer.cancel();
        m_shared.SetProblem(LinkProblem::None);
        m_target = target;
        m_shared.SetPeer(target.address().to_string() + ":" + std::to_string(target.port()));
        asio::error_code error;
        m_socket.open(target.protocol(), error);
        if (!error)
            m_socket.bind(udp::endpoint(target.protocol(), 0), error);
        if (error) {
            m_socket.close(error);
            return RetryResolve();
        }
        Subscribe(Frequency());
        m_lastHeard = std::chrono::steady_clock::now();
        Receive();
        Watch();
    }

    std::int32_t Frequency() const {
        const auto perSecond = 1000 / std::max<long long>(1, m_shared.settings.PollInterval.count());
        return static_cast<std::int32_t>(std::clamp<long long>(perSecond, 1, 50));
    }

    void Subscribe(std::int32_t frequency) {
        const auto& refs = XPlaneDatarefs();
        for (std::size_t i = 0; i < refs.size(); ++i) {
            asio::error_code ignored;
            m_socket.send_to(asio::buffer(BuildRrefRequest(frequency, static_cast<std::int32_t>(i), refs[i])),
                             m_target, 0, ignored);
        }
    }

    void Receive() {
        m_socket.async_receive_from(
            asio::buffer(m_buffer), m_sender, [this](const asio::error_code& error, std::size_t size) {
                if (m_stopped || error == asio::error::operation_aborted)
                    return;
                if (error) {
                    // Windows reports an earlier datagram's "port unreachable" here, and a datagram
                    // too long for the buffer; neither ends listening.
                    if (error == asio::error::message_size)
                        m_shared.Count([](LinkCounters& c) { ++c.MalformedDatagrams; });
                    return Receive();
                }
                if (m_sender != m_target) {
                    m_shared.Count([](LinkCounters& c) { ++c.ForeignDatagrams; });
                    return Receive();
                }
                const auto values =
                    size <= kXPlaneMaxDatagram ? ParseRrefPacket(m_buffer.data(), size) : std::nullopt;
                if (!values || !m_assembler.Take(*values))
                    m_shared.Count([](LinkCounters& c) { ++c.MalformedDatagrams; });
                if (values && m_assembler.Complete()) {
                    if (std::chrono::steady_clock::now() - m_lastHeard > m_shared.settings.SilenceLimit ||
                        !m_heard)
                        m_shared.Count([](LinkCounters& c) { ++c.Connections; });
                    m_heard = true;
                    m_lastHeard = std::chrono::steady_clock::now();
                    m_shared.Push(m_assembler.Sample(ComputerUtcNow()));
                }
                Receive();
            });
    }

    void Watch() {
        m_timer.expires_after(m_shared.settings.RetryInterval);
        m_timer.async_wait([this](const asio::error_code& error) {
            if (error || m_stopped)
                return;
            if (std::chrono::steady_clock::now() - m_lastHeard > m_shared.settings.SilenceLimit) {
                m_shared.Silent();
                if (!m_heard)
                    m_shared.SetProblem(LinkProblem::NothingAnswers);
                // Values from before the silence may belong to another flight; start from nothing.
                m_assembler.Reset();
                Subscribe(Frequency());
            }
            Watch();
        });
    }

    SimLink::Impl& m_shared;
    udp::socket m_socket;
    udp::socket m_beaconSocket;
    asio::steady_timer m_timer;
    asio::steady_timer m_beaconTimer;
    udp::endpoint m_target;
    udp::endpoint m_sender;
    // Room for any UDP datagram, so that none is cut (or, under Wine, written past the end) and a
    // longer one than X-Plane sends shows by its length.
    std::array<unsigned char, 65536> m_buffer{};
    XPlaneSampleAssembler m_assembler;
    std::chrono::steady_clock::time_point m_lastHeard;
    bool m_heard = false;
    bool m_begun = false;
    bool m_stopped = false;
};

} // namespace

SimLink::SimLink(const SimLinkSettings& settings) : m_impl(std::make_shared<Impl>(settings)) {
    m_impl->self = m_impl;
    Impl& impl = *m_impl;
    impl.thread = std::thread([&impl] {
        std::unique_ptr<FlightGearClient> flightGear;
        std::unique_ptr<XPlaneClient> xPlane;
        asio::post(impl.io, [&] {
            if (impl.stopping)
                return;
            if (impl.settings.Kind == SimulatorKind::FlightGear) {
                flightGear = std::make_unique<FlightGearClient>(impl);
                flightGear->Start();
            } else if (impl.settings.Kind == SimulatorKind::XPlane) {
                xPlane = std::make_unique<XPlaneClient>(impl);
                xPlane->Start();
            }
        });
        impl.io.run();
        // Stopped: cancel what the clients have under way and wait for every cancelled operation to
        // come back, since Windows may still write into a client's buffer until then.
        if (flightGear)
            flightGear->Stop();
        if (xPlane)
            xPlane->Stop();
        impl.io.restart();
        impl.io.run();
    });
}

SimLink::~SimLink() {
    m_impl->stopping = true;
    m_impl->work.reset();
    m_impl->io.stop();
    m_impl->thread.join();
}

LinkPoll SimLink::Poll() {
    LinkPoll poll;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    poll.State = m_impl->state;
    poll.Problem = m_impl->state == LinkState::Connected ? LinkProblem::None : m_impl->problem;
    poll.Samples.assign(m_impl->queue.begin(), m_impl->queue.end());
    m_impl->queue.clear();
    poll.Counters = m_impl->counters;
    poll.Peer = m_impl->peer;
    return poll;
}

} // namespace pimalorvesta
