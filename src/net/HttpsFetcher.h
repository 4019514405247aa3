#pragma once

#include "net/HttpsGet.h"

#include <memory>
#include <string>

namespace pimalorvesta {

// A request running on a thread of its own, so that the window that asked stays responsive.
class PendingFetch {
public:
    virtual ~PendingFetch() = default;
    // Never waits.
    virtual bool Finished() const = 0;
    // Asks the request to stop; Finished() follows soon.
    virtual void Cancel() = 0;
    // The answer, once Finished().
    virtual HttpsAnswer TakeAnswer() = 0;
};

// Starts requests. The program's is SystemHttpsFetcher; the presenters' tests script one.
class HttpsFetcher {
public:
    virtual ~HttpsFetcher() = default;
    virtual std::unique_ptr<PendingFetch> Start(const std::string& url) = 0;
    // How long a request may take and how large its answer may be, for messages.
    virtual const HttpsOptions& Options() const = 0;
};

// HttpsGet on a thread per request. A request is finished as soon as it is cancelled or its time is
// up, whatever its thread is doing; destroying it cancels it and never waits for the thread.
class SystemHttpsFetcher : public HttpsFetcher {
public:
    explicit SystemHttpsFetcher(HttpsOptions options = {});
    std::unique_ptr<PendingFetch> Start(const std::string& url) override;
    const HttpsOptions& Options() const override { return m_options; }

private:
    HttpsOptions m_options;
};

} // namespace pimalorvesta
