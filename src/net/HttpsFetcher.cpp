#include "net/HttpsFetcher.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace pimalorvesta {

namespace {

using Clock = std::chrono::steady_clock;

// A moment past the request's own time limit, for the request to say itself why it ended.
constexpr auto kGrace = std::chrono::seconds(2);

// What the request's thread and the window share; the thread keeps it alive for as long as it runs.
struct Shared {
    std::atomic<bool> Cancel{false};
    std::mutex Mutex;
    bool Done = false;
    HttpsAnswer Answer;
};

// The window never waits for the thread: a cancelled request, or one past its time, counts as finished
// at once, and its thread is left to end on its own (some WinHTTPs, Wine's among them, let a blocking
// call run on until the server answers even after its handle was closed).
class ThreadFetch : public PendingFetch {
public:
    ThreadFetch(std::string url, const HttpsOptions& options)
        : m_shared(std::make_shared<Shared>()), m_deadline(Clock::now() + options.Timeout + kGrace),
          m_thread([shared = m_shared, url = std::move(url), options] {
              HttpsAnswer answer = HttpsGet(url, options, shared->Cancel);
              std::lock_guard<std::mutex> lock(shared->Mutex);
              shared->Answer = std::move(answer);
              shared->Done = true;
          }) {}

    ~ThreadFetch() override {
        m_shared->Cancel = true;
        bool done = false;
        {
            std::lock_guard<std::mutex> lock(m_shared->Mutex);
            done = m_shared->Done;
        }
        if (done)
            m_thread.join();
        else
            m_thread.detach();
    }

    bool Finished() const override {
        if (m_shared->Cancel || Clock::now() >= m_deadline)
            return true;
        std::lock_guard<std::mutex> lock(m_shared->Mutex);
        return m_shared->Done;
    }

    void Cancel() override { m_shared->Cancel = true; }

    HttpsAnswer TakeAnswer() override {
        std::lock_guard<std::mutex> lock(m_shared->Mutex);
        if (m_shared->Done && !m_shared->Cancel)
            return std::move(m_shared->Answer);
        HttpsAnswer unfinished;
        unfinished.Failure = m_shared->Cancel ? HttpsFailure::Cancelled : HttpsFailure::TimedOut;
        return unfinished;
    }

private:
    std::shared_ptr<Shared> m_shared;
    Clock::time_point m_deadline;
    std::thread m_thread;
};

} // namespace

SystemHttpsFetcher::SystemHttpsFetcher(HttpsOptions options) : m_options(std::move(options)) {}

std::unique_ptr<PendingFetch> SystemHttpsFetcher::Start(const std::string& url) {
    return std::make_unique<ThreadFetch>(url, m_options);
}

} // namespace pimalorvesta
