// FlightGear's client: its property server over TCP (the protocol is in FlightGearProtocol.h).
#include "sim/FlightGearProtocol.h"
#include "sim/SimClient.h"

#include <algorithm>
#include <array>
#include <memory>

namespace pimalorvesta {

namespace {

using asio::ip::tcp;

// One connection after another to the property server; each poll asks every path and waits for as
// many lines. Anything out of step means the stream can no longer be trusted, so it is closed and
// opened afresh.
class FlightGearClient : public SimClient {
public:
    explicit FlightGearClient(LinkContext& link)
        : m_link(link), m_socket(link.Io()), m_timer(link.Io()), m_lines(kFlightGearMaxLine) {}

    void Start() override { Connect(); }

    void Stop() override {
        ++m_generation;
        m_timer.cancel();
        asio::error_code ignored;
        m_socket.close(ignored);
    }

private:
    const SimLinkSettings& Settings() const { return m_link.Settings(); }

    void Connect() {
        const unsigned generation = ++m_generation;
        m_link.LookUp(Settings().Host, [this, generation](const std::vector<asio::ip::address>& found) {
            if (generation != m_generation)
                return;
            if (found.empty())
                return RetryLater(LinkProblem::NameNotFound);
            std::vector<tcp::endpoint> endpoints;
            for (const asio::ip::address& address : found)
                endpoints.emplace_back(address, Settings().Port);
            asio::async_connect(m_socket, endpoints,
                                [this, generation](const asio::error_code& error, const tcp::endpoint& peer) {
                                    if (generation != m_generation)
                                        return;
                                    if (error)
                                        return RetryLater(LinkProblem::NothingAnswers);
                                    m_link.SetPeer(peer.address().to_string() + ":" +
                                                   std::to_string(peer.port()));
                                    m_link.Count(&LinkCounters::Connections);
                                    m_answered = false;
                                    m_lines.Clear();
                                    Send(FlightGearDataModeCommand(), generation);
                                    Poll(generation);
                                });
            // Connecting that hangs counts as nothing answering.
            Watch(generation, Settings().SilenceLimit, LinkProblem::NothingAnswers);
        });
    }

    void RetryLater(LinkProblem why) {
        m_link.Lost(why);
        const unsigned generation = ++m_generation;
        asio::error_code ignored;
        m_socket.close(ignored);
        m_timer.expires_after(Settings().RetryInterval);
        m_timer.async_wait([this, generation](const asio::error_code& error) {
            if (!error && generation == m_generation)
                Connect();
        });
    }

    // Gives up on what is under way after the limit, with the problem that silence means then.
    void Watch(unsigned generation, std::chrono::milliseconds limit, LinkProblem silence) {
        m_timer.expires_after(limit);
        m_timer.async_wait([this, generation, silence](const asio::error_code& error) {
            if (!error && generation == m_generation)
                RetryLater(silence);
        });
    }

    // What went wrong on a connection whose polls were answered as the property server answers is
    // what it says; on one that never was, another program is on the port.
    LinkProblem Unless(LinkProblem answered) const {
        return m_answered ? answered : LinkProblem::NotTheSimulator;
    }

    // A connection that ended, by the peer or by the network.
    LinkProblem Ended(const asio::error_code& error) const {
        return error == asio::error::eof ? LinkProblem::Closed : LinkProblem::Broken;
    }

    void Send(std::string bytes, unsigned generation) {
        auto buffer = std::make_shared<std::string>(std::move(bytes));
        asio::async_write(m_socket, asio::buffer(*buffer),
                          [this, buffer, generation](const asio::error_code& error, std::size_t) {
                              if (error && generation == m_generation)
                                  RetryLater(Ended(error));
                          });
    }

    void Poll(unsigned generation) {
        // Lines before a poll are none of ours: a peer out of step.
        if (m_lines.PendingLines() > 0)
            return OutOfStep();
        m_replies.clear();
        Send(FlightGearPollCommands(), generation);
        Watch(generation, Settings().SilenceLimit, Unless(LinkProblem::Silent));
        Read(generation);
    }

    void Read(unsigned generation) {
        m_socket.async_read_some(asio::buffer(m_buffer),
                                 [this, generation](const asio::error_code& error, std::size_t size) {
                                     if (generation != m_generation)
                                         return;
                                     if (error)
                                         return RetryLater(Ended(error));
                                     m_lines.Feed(m_buffer.data(), size);
                                     if (m_lines.OversizedLines() != m_oversizedSeen) {
                                         const std::size_t more = m_lines.OversizedLines() - m_oversizedSeen;
                                         m_oversizedSeen = m_lines.OversizedLines();
                                         m_link.Count(&LinkCounters::OversizedLines, more);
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
        // Near the ground a touchdown is over within a second: ask more often there.
        const auto interval = NearGround(*sample)
                                  ? std::min(Settings().PollInterval, Settings().NearGroundPollInterval)
                                  : Settings().PollInterval;
        m_link.Heard(std::move(*sample));
        m_timer.expires_after(interval);
        m_timer.async_wait([this, generation](const asio::error_code& error) {
            if (!error && generation == m_generation)
                Poll(generation);
        });
    }

    void OutOfStep() {
        m_link.Count(&LinkCounters::MalformedReplies);
        RetryLater(Unless(LinkProblem::OutOfStep));
    }

    LinkContext& m_link;
    tcp::socket m_socket;
    asio::steady_timer m_timer;
    LineSplitter m_lines;
    std::size_t m_oversizedSeen = 0;
    std::vector<std::string> m_replies;
    std::array<char, 1024> m_buffer{};
    unsigned m_generation = 0;
    bool m_answered = false; // a poll of this connection was answered
};

} // namespace

std::unique_ptr<SimClient> MakeFlightGearClient(LinkContext& link) {
    return std::make_unique<FlightGearClient>(link);
}

} // namespace pimalorvesta
