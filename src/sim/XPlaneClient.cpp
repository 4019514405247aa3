// X-Plane's client: its UDP datarefs (the protocol is in XPlaneProtocol.h).
#include "sim/SimClient.h"
#include "sim/XPlaneProtocol.h"

#include <algorithm>
#include <array>
#include <memory>

namespace pimalorvesta {

namespace {

using asio::ip::udp;

// Subscribes to X-Plane's datarefs and takes the answers from the simulator's address and port only.
// Subscriptions are sent again whenever X-Plane has been silent, since it forgets them on a restart.
class XPlaneClient : public SimClient {
public:
    explicit XPlaneClient(LinkContext& link)
        : m_link(link), m_socket(link.Io()), m_beaconSocket(link.Io()), m_timer(link.Io()),
          m_beaconTimer(link.Io()) {}

    void Start() override {
        if (Settings().Host.empty())
            return ListenForBeacon();
        m_link.LookUp(Settings().Host, [this](const std::vector<asio::ip::address>& found) {
            if (m_stopped)
                return;
            // X-Plane answers on IPv4.
            const auto v4 = std::find_if(found.begin(), found.end(),
                                         [](const asio::ip::address& address) { return address.is_v4(); });
            if (v4 == found.end()) {
                m_link.SetProblem(LinkProblem::NameNotFound);
                return RetryResolve();
            }
            Begin(udp::endpoint(*v4, Settings().Port));
        });
    }

    void Stop() override {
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
    const SimLinkSettings& Settings() const { return m_link.Settings(); }

    void RetryResolve() {
        m_timer.expires_after(Settings().RetryInterval);
        m_timer.async_wait([this](const asio::error_code& error) {
            if (!error && !m_stopped)
                Start();
        });
    }

    void ListenForBeacon() {
        // No beacon for as long as the link waits for an answer: no X-Plane on this network.
        m_beaconTimer.expires_after(Settings().SilenceLimit);
        m_beaconTimer.async_wait([this](const asio::error_code& error) {
            if (!error && !m_stopped && !m_begun)
                m_link.SetProblem(LinkProblem::NotOnTheNetwork);
        });
        const std::uint16_t port = Settings().BeaconPort ? Settings().BeaconPort : kXPlaneBeaconPort;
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
                    m_link.Count(&LinkCounters::MalformedDatagrams);
                }
                ReceiveBeacon();
            });
    }

    void Begin(const udp::endpoint& target) {
        m_begun = true;
        m_beaconTimer.cancel();
        m_link.SetProblem(LinkProblem::None);
        m_target = target;
        m_link.SetPeer(target.address().to_string() + ":" + std::to_string(target.port()));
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

    // Near the ground X-Plane is asked for 20 answers a second (NearGroundPollInterval), since a
    // touchdown is over within a second.
    std::int32_t Frequency() const {
        auto interval = Settings().PollInterval;
        if (m_nearGround)
            interval = std::min(interval, Settings().NearGroundPollInterval);
        const auto perSecond = 1000 / std::max<long long>(1, interval.count());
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
                        m_link.Count(&LinkCounters::MalformedDatagrams);
                    return Receive();
                }
                if (m_sender != m_target) {
                    m_link.Count(&LinkCounters::ForeignDatagrams);
                    return Receive();
                }
                const auto values =
                    size <= kXPlaneMaxDatagram ? ParseRrefPacket(m_buffer.data(), size) : std::nullopt;
                if (!values || !m_assembler.Take(*values))
                    m_link.Count(&LinkCounters::MalformedDatagrams);
                if (values && m_assembler.Complete()) {
                    if (std::chrono::steady_clock::now() - m_lastHeard > Settings().SilenceLimit || !m_heard)
                        m_link.Count(&LinkCounters::Connections);
                    m_heard = true;
                    m_lastHeard = std::chrono::steady_clock::now();
                    SimSample sample = m_assembler.Sample(ComputerUtcNow());
                    if (NearGround(sample) != m_nearGround) {
                        m_nearGround = !m_nearGround;
                        Subscribe(Frequency());
                    }
                    m_link.Heard(std::move(sample));
                }
                Receive();
            });
    }

    void Watch() {
        m_timer.expires_after(Settings().RetryInterval);
        m_timer.async_wait([this](const asio::error_code& error) {
            if (error || m_stopped)
                return;
            if (std::chrono::steady_clock::now() - m_lastHeard > Settings().SilenceLimit) {
                // Heard before: the link is lost to silence; never heard: nothing answers there.
                if (m_heard)
                    m_link.Lost(LinkProblem::Silent);
                else
                    m_link.SetProblem(LinkProblem::NothingAnswers);
                // Values from before the silence may belong to another flight; start from nothing.
                m_assembler.Reset();
                Subscribe(Frequency());
            }
            Watch();
        });
    }

    LinkContext& m_link;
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
    bool m_nearGround = false; // subscribed at the rate for near the ground
    bool m_begun = false;
    bool m_stopped = false;
};

} // namespace

std::unique_ptr<SimClient> MakeXPlaneClient(LinkContext& link) {
    return std::make_unique<XPlaneClient>(link);
}

} // namespace pimalorvesta
