#include "net/HttpsGet.h"

#include "common/AsciiCase.h"

#include <string_view>

namespace pimalorvesta {

bool IsHttpsUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() &&
           EqualIgnoringAsciiCase(std::string_view(url).substr(0, scheme.size()), scheme);
}

std::string DescribeHttpsFailure(const HttpsAnswer& answer, std::chrono::milliseconds timeout,
                                 std::size_t maxBytes) {
    std::string text;
    switch (answer.Failure) {
    case HttpsFailure::None:
        text = "The server answered with status " + std::to_string(answer.Status) + ".";
        break;
    case HttpsFailure::Cancelled:
        text = "The request was cancelled.";
        break;
    case HttpsFailure::NotHttps:
        text = "The address is not a secure (https://) one, and nothing is fetched without encryption.";
        break;
    case HttpsFailure::HostNotFound:
        text = "The server's name could not be looked up: this computer may have no network "
               "connection, or there is no such host.";
        break;
    case HttpsFailure::CouldNotConnect:
        text = "No connection to the server could be made: it refused, or this computer has no network "
               "connection to it.";
        break;
    case HttpsFailure::Certificate:
        text = "The secure connection to the server failed: its certificate is not valid or not "
               "trusted by this computer.";
        break;
    case HttpsFailure::TimedOut:
        text = "The server gave no complete answer within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
               " seconds.";
        break;
    case HttpsFailure::TooLarge:
        text = "The server's answer is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
               " MB, which no flight plan is.";
        break;
    case HttpsFailure::ConnectionLost:
        text = "The connection to the server broke before its answer was complete.";
        break;
    case HttpsFailure::Other:
        text = "The request failed.";
        break;
    }
    if (!answer.Detail.empty())
        text += " (" + answer.Detail + ")";
    return text;
}

} // namespace pimalorvesta
