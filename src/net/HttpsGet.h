#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace pimalorvesta {

// One GET over HTTPS with the system's own machinery: libcurl with the system's certificate store and
// proxy settings on Linux, WinHTTP on Windows. Plain HTTP is never spoken, neither asked for nor
// reached by a redirect.

// Why a request brought no answer, in the terms a pilot can act on.
enum class HttpsFailure {
    None,            // an answer came, whatever its status
    Cancelled,       // the pilot stopped it
    NotHttps,        // the address, or a redirect, is not https://
    HostNotFound,    // the name does not resolve: no such host, or no network to ask
    CouldNotConnect, // the host refused, or no route to it
    Certificate,     // the secure connection failed: a certificate that is not trusted, or no TLS
    TimedOut,        // no complete answer within the time allowed
    TooLarge,        // the answer is larger than allowed
    ConnectionLost,  // the connection broke before the answer was complete
    Other,           // anything else; Detail says what
};

struct HttpsAnswer {
    HttpsFailure Failure = HttpsFailure::None;
    long Status = 0;    // the HTTP status, when an answer came
    std::string Body;   // the answer's bytes as they came, decoded from any transfer compression
    std::string Detail; // the library's own words about a failure, for the message's end
};

struct HttpsOptions {
    // The whole request, from resolving the name to the answer's last byte.
    std::chrono::milliseconds Timeout{std::chrono::seconds(30)};
    // Receiving stops as soon as the answer is larger.
    std::size_t MaxBytes = 20u * 1024u * 1024u;
    // libcurl only: a certificate authority file trusted instead of the system's store. The tests' own
    // authority comes in here; the program never sets it, and no setting of the pilot's reaches it.
    std::string TrustedAuthorityFile;
};

// Blocks until the answer is in or the request failed. cancel may be set from another thread at any
// time; the request then ends soon with HttpsFailure::Cancelled. Never throws for network trouble.
HttpsAnswer HttpsGet(const std::string& url, const HttpsOptions& options, const std::atomic<bool>& cancel);

// Whether url is an https:// address, the only kind this layer fetches.
bool IsHttpsUrl(const std::string& url);

// A sentence for a failure, with the detail at its end where there is one.
std::string DescribeHttpsFailure(const HttpsAnswer& answer, std::chrono::milliseconds timeout,
                                 std::size_t maxBytes);

} // namespace pimalorvesta
