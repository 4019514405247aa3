#include "net/HttpsFetcher.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace pimalorvesta {

namespace {

class ThreadFetch : public PendingFetch {
public:
    ThreadFetch(std::string url, const HttpsOptions& options)
        : m_thread([this, url = std::move(url), options] {
              HttpsAnswer answer = HttpsGet(url, options, m_cancel);
              std::lock_guard<std::mutex> lock(m_mutex);
              m_answer = std::move(answer);
              m_finished = true;
          }) {}

    ~ThreadFetch() override {
        m_cancel = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Finished() const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }

    void Cancel() override { m_cancel = true; }

    HttpsAnswer TakeAnswer() override {
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_answer);
    }

private:
    std::atomic<bool> m_cancel{false};
    mutable std::mutex m_mutex;
    bool m_finished = false;
    HttpsAnswer m_answer;
    // Last, so that everything it uses exists before it starts.
    std::thread m_thread;
};

} // namespace

SystemHttpsFetcher::SystemHttpsFetcher(HttpsOptions options) : m_options(std::move(options)) {}

std::unique_ptr<PendingFetch> SystemHttpsFetcher::Start(const std::string& url) {
    return std::make_unique<ThreadFetch>(url, m_options);
}

} // namespace pimalorvesta
