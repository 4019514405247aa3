#include "common/WideText.h"
#include "net/HttpsGet.h"

#include <chrono>
#include <condition_variable>
#include <cwchar>
#include <mutex>
#include <thread>
#include <vector>
#include <windows.h>
#include <winhttp.h>

namespace pimalorvesta {

namespace {

using Clock = std::chrono::steady_clock;

HttpsFailure FailureOf(DWORD error) {
    switch (error) {
    case ERROR_WINHTTP_OPERATION_CANCELLED:
        return HttpsFailure::Cancelled;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_REDIRECT_FAILED:
        return HttpsFailure::NotHttps;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return HttpsFailure::HostNotFound;
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return HttpsFailure::CouldNotConnect;
    case ERROR_WINHTTP_TIMEOUT:
        return HttpsFailure::TimedOut;
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return HttpsFailure::Certificate;
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        return HttpsFailure::ConnectionLost;
    default:
        return HttpsFailure::Other;
    }
}

std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        GetModuleHandleW(L"winhttp.dll"), error, 0,
                                        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length != 0 && text != nullptr) {
        std::wstring wide(text, length);
        while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
            wide.pop_back();
        message = FromWide(wide);
    }
    if (text != nullptr)
        LocalFree(text);
    return "WinHTTP error " + std::to_string(error) + (message.empty() ? "" : ": " + message);
}

// The handles of one request. A cancel from another thread closes the request handle, which ends a
// call waiting on it at once; the watcher below does the same at the deadline.
class Request {
public:
    ~Request() {
        Close(m_request);
        Close(m_connection);
        Close(m_session);
    }

    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;

private:
    static void Close(HINTERNET handle) {
        if (handle != nullptr)
            WinHttpCloseHandle(handle);
    }
};

HINTERNET OpenSession() {
    // The system's proxy settings: Windows 8.1 and later find them themselves; earlier ones take the
    // proxy that netsh winhttp set.
    HINTERNET session = WinHttpOpen(L"Pimalorvesta", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr)
        session = WinHttpOpen(L"Pimalorvesta", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
    return session;
}

std::wstring HeaderText(HINTERNET request, DWORD which) {
    DWORD bytes = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX))
        return std::wstring();
    return std::wstring(buffer.data(), bytes / sizeof(wchar_t));
}

} // namespace

HttpsAnswer HttpsGet(const std::string& url, const HttpsOptions& options, const std::atomic<bool>& cancel) {
    HttpsAnswer answer;
    if (!IsHttpsUrl(url)) {
        answer.Failure = HttpsFailure::NotHttps;
        return answer;
    }
    if (!options.TrustedAuthorityFile.empty()) {
        // WinHTTP trusts the system's store only; a test trusts its authority in its own Wine prefix.
        answer.Failure = HttpsFailure::Other;
        answer.Detail = "WinHTTP takes no certificate authority file";
        return answer;
    }
    const auto fail = [&answer](DWORD error) {
        answer.Failure = FailureOf(error);
        if (answer.Failure != HttpsFailure::Cancelled)
            answer.Detail = SystemMessage(error);
        return answer;
    };

    const std::wstring wideUrl = ToWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wideUrl.c_str(), static_cast<DWORD>(wideUrl.size()), 0, &parts))
        return fail(GetLastError());
    if (parts.nScheme != INTERNET_SCHEME_HTTPS) {
        answer.Failure = HttpsFailure::NotHttps;
        return answer;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    Request request;
    std::mutex closing;
    const Clock::time_point deadline = Clock::now() + options.Timeout;
    bool timedOut = false;
    bool finished = false;
    std::condition_variable wake;

    request.m_session = OpenSession();
    if (request.m_session == nullptr)
        return fail(GetLastError());
    const int timeout = static_cast<int>(options.Timeout.count());
    WinHttpSetTimeouts(request.m_session, timeout, timeout, timeout, timeout);
    // Only TLS 1.2: older ones are broken, and SimBrief speaks it. (TLS 1.3 is left to the system's
    // defaults, as WinHTTP of older systems refuses the flag and Wine 8's fails the handshake with it.)
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    WinHttpSetOption(request.m_session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
    request.m_connection = WinHttpConnect(request.m_session, host.c_str(), parts.nPort, 0);
    if (request.m_connection == nullptr)
        return fail(GetLastError());
    request.m_request =
        WinHttpOpenRequest(request.m_connection, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    if (request.m_request == nullptr)
        return fail(GetLastError());
    // Redirects are followed only from HTTPS to HTTPS; one to http:// comes back as it is, and is refused
    // below.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(request.m_request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));

    // Cancels and the deadline reach the blocking calls by closing the request's handle, which WinHTTP
    // documents as the way to end a request in progress.
    std::thread watcher([&] {
        std::unique_lock<std::mutex> lock(closing);
        while (!finished) {
            if (cancel.load() || Clock::now() >= deadline) {
                timedOut = !cancel.load();
                WinHttpCloseHandle(request.m_request);
                request.m_request = nullptr;
                return;
            }
            wake.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    const auto stopWatcher = [&] {
        {
            std::lock_guard<std::mutex> lock(closing);
            finished = true;
        }
        wake.notify_all();
        watcher.join();
    };
    // What ended a call: the watcher's close, or WinHTTP's own reason.
    const auto failAfterCall = [&](DWORD error) {
        stopWatcher();
        if (cancel.load()) {
            answer.Failure = HttpsFailure::Cancelled;
            return answer;
        }
        if (timedOut) {
            answer.Failure = HttpsFailure::TimedOut;
            return answer;
        }
        return fail(error);
    };

    // The request handle is used only while the watcher has not closed it: each call takes it under
    // the lock, and a handle closed meanwhile makes the call fail at once.
    const auto handle = [&] {
        std::lock_guard<std::mutex> lock(closing);
        return request.m_request;
    };
    HINTERNET current = handle();
    if (current == nullptr ||
        !WinHttpSendRequest(current, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return failAfterCall(GetLastError());
    current = handle();
    if (current == nullptr || !WinHttpReceiveResponse(current, nullptr))
        return failAfterCall(GetLastError());

    DWORD status = 0;
    DWORD statusBytes = sizeof(status);
    current = handle();
    if (current == nullptr ||
        !WinHttpQueryHeaders(current, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusBytes, WINHTTP_NO_HEADER_INDEX))
        return failAfterCall(GetLastError());
    if (status >= 300 && status < 400) {
        const std::wstring location = HeaderText(current, WINHTTP_QUERY_LOCATION);
        if (location.compare(0, 5, L"http:") == 0 || location.compare(0, 5, L"HTTP:") == 0) {
            stopWatcher();
            answer.Failure = HttpsFailure::NotHttps;
            answer.Detail = "redirected to " + FromWide(location);
            return answer;
        }
    }
    const std::wstring announced = HeaderText(current, WINHTTP_QUERY_CONTENT_LENGTH);
    unsigned long long expected = 0;
    const bool lengthKnown = !announced.empty();
    if (lengthKnown)
        expected = std::wcstoull(announced.c_str(), nullptr, 10);
    if (lengthKnown && expected > options.MaxBytes) {
        stopWatcher();
        answer.Failure = HttpsFailure::TooLarge;
        return answer;
    }

    std::string body;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        DWORD read = 0;
        current = handle();
        if (current == nullptr ||
            !WinHttpReadData(current, chunk.data(), static_cast<DWORD>(chunk.size()), &read))
            return failAfterCall(GetLastError());
        if (read == 0)
            break;
        if (read > options.MaxBytes - body.size()) {
            stopWatcher();
            answer.Failure = HttpsFailure::TooLarge;
            return answer;
        }
        body.append(chunk.data(), read);
    }
    stopWatcher();
    if (cancel.load()) {
        answer.Failure = HttpsFailure::Cancelled;
        return answer;
    }
    if (lengthKnown && body.size() != expected) {
        answer.Failure = HttpsFailure::ConnectionLost;
        answer.Detail = std::to_string(body.size()) + " of " + std::to_string(expected) + " bytes came";
        return answer;
    }
    answer.Status = static_cast<long>(status);
    answer.Body = std::move(body);
    return answer;
}

} // namespace pimalorvesta
