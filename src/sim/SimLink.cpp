#include "sim/SimLink.h"

#include "sim/SimClient.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace pimalorvesta {

namespace {

constexpr std::size_t kQueueLimit = 10000;

std::vector<std::string> SystemLookUp(const std::string& host) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::error_code error;
    const asio::ip::tcp::resolver::results_type results = resolver.resolve(host, "", error);
    std::vector<std::string> addresses;
    if (!error) {
        for (const auto& result : results)
            addresses.push_back(result.endpoint().address().to_string());
    }
    return addresses;
}

} // namespace

// What the network thread and the window share, behind one lock.
struct SimLink::Impl : LinkContext {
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

    asio::io_context& Io() override { return io; }
    const SimLinkSettings& Settings() const override { return settings; }

    void Heard(SimSample sample) override {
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

    void SetProblem(LinkProblem found) override {
        std::lock_guard<std::mutex> guard(lock);
        problem = found;
    }

    void Lost(LinkProblem why) override {
        std::lock_guard<std::mutex> guard(lock);
        if (state == LinkState::Connected)
            state = LinkState::Lost;
        problem = why;
    }

    void Count(std::uint64_t LinkCounters::*counter, std::uint64_t by) override {
        std::lock_guard<std::mutex> guard(lock);
        counters.*counter += by;
    }

    void SetPeer(const std::string& address) override {
        std::lock_guard<std::mutex> guard(lock);
        peer = address;
    }

    void LookUp(const std::string& host,
                std::function<void(const std::vector<asio::ip::address>&)> done) override {
        // An address needs no look-up.
        asio::error_code error;
        const asio::ip::address literal = asio::ip::make_address(host, error);
        if (!error) {
            asio::post(io, [done, literal] { done({literal}); });
            return;
        }
        auto lookUp = settings.LookUpHost ? settings.LookUpHost : SystemLookUp;
        std::thread([self = self, lookUp, host, done] {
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
            if (const std::shared_ptr<Impl> link = self.lock())
                asio::post(link->io, [done, addresses] { done(addresses); });
        }).detach();
    }
};

SimLink::SimLink(const SimLinkSettings& settings) : m_impl(std::make_shared<Impl>(settings)) {
    m_impl->self = m_impl;
    Impl& impl = *m_impl;
    impl.thread = std::thread([&impl] {
        std::unique_ptr<SimClient> client;
        asio::post(impl.io, [&] {
            if (impl.stopping || !impl.settings.Kind)
                return;
            client = impl.settings.Kind->MakeClient(impl);
            client->Start();
        });
        impl.io.run();
        // Stopped: cancel what the client has under way and wait for every cancelled operation to
        // come back, since Windows may still write into a client's buffer until then.
        if (client)
            client->Stop();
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
