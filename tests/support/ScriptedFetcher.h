#pragma once

#include "net/HttpsFetcher.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta::testing {

// A fetcher whose answers the test queues; it records each address asked for, and whether the
// request was cancelled. A request is finished at once, or after it was asked pollsBeforeDone times.
class ScriptedFetcher : public HttpsFetcher {
public:
    void QueueAnswer(HttpsAnswer answer, int pollsBeforeDone = 0) {
        m_answers.push_back({std::move(answer), pollsBeforeDone});
    }
    static HttpsAnswer Answer(long status, std::string body) {
        HttpsAnswer answer;
        answer.Status = status;
        answer.Body = std::move(body);
        return answer;
    }
    static HttpsAnswer Failure(HttpsFailure failure, std::string detail = {}) {
        HttpsAnswer answer;
        answer.Failure = failure;
        answer.Detail = std::move(detail);
        return answer;
    }

    std::unique_ptr<PendingFetch> Start(const std::string& url) override {
        Addresses.push_back(url);
        auto state = std::make_shared<State>();
        if (!m_answers.empty()) {
            state->Answer = std::move(m_answers.front().first);
            state->PollsLeft = m_answers.front().second;
            m_answers.pop_front();
        } else {
            // Nothing scripted: the request never ends, as one to a server that never answers.
            state->PollsLeft = -1;
        }
        Requests.push_back(state);
        return std::make_unique<Pending>(state);
    }
    const HttpsOptions& Options() const override { return m_options; }

    struct State {
        HttpsAnswer Answer;
        int PollsLeft = 0;
        bool Cancelled = false;
        bool Released = false; // the presenter let go of the request
    };

    std::vector<std::string> Addresses;
    std::vector<std::shared_ptr<State>> Requests;

private:
    class Pending : public PendingFetch {
    public:
        explicit Pending(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        ~Pending() override { m_state->Released = true; }
        bool Finished() const override {
            if (m_state->Cancelled)
                return true;
            if (m_state->PollsLeft < 0)
                return false;
            if (m_state->PollsLeft == 0)
                return true;
            --m_state->PollsLeft;
            return false;
        }
        void Cancel() override { m_state->Cancelled = true; }
        HttpsAnswer TakeAnswer() override {
            if (m_state->Cancelled)
                return Failure(HttpsFailure::Cancelled);
            return m_state->Answer;
        }

    private:
        std::shared_ptr<State> m_state;
    };

    std::deque<std::pair<HttpsAnswer, int>> m_answers;
    HttpsOptions m_options;
};

} // namespace pimalorvesta::testing
