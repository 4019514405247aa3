#include "net/HttpsGet.h"

#include <cerrno>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace pimalorvesta {

namespace {

struct Transfer {
    const HttpsOptions& Options;
    const std::atomic<bool>& Cancel;
    std::string Body;
    bool TooLarge = false;
};

// Receiving stops at the first byte past the bound, whatever the server announced.
std::size_t TakeBytes(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t length = size * count;
    if (length > transfer.Options.MaxBytes - transfer.Body.size()) {
        transfer.TooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    transfer.Body.append(data, length);
    return length;
}

// libcurl calls this at least once a second while it waits, so a cancel ends the request soon.
int CheckCancel(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->Cancel.load() ? 1 : 0;
}

HttpsFailure FailureOf(CURLcode code, long osError) {
    switch (code) {
    case CURLE_OK:
        return HttpsFailure::None;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpsFailure::Cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpsFailure::NotHttps;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpsFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return HttpsFailure::CouldNotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpsFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpsFailure::Certificate;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpsFailure::TooLarge;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HttpsFailure::ConnectionLost;
    default:
        return osError == ECONNRESET ? HttpsFailure::ConnectionLost : HttpsFailure::Other;
    }
}

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

} // namespace

HttpsAnswer HttpsGet(const std::string& url, const HttpsOptions& options, const std::atomic<bool>& cancel) {
    HttpsAnswer answer;
    if (!IsHttpsUrl(url)) {
        answer.Failure = HttpsFailure::NotHttps;
        return answer;
    }
    // Not thread-safe in every libcurl the program may meet, so once, whichever thread comes first.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) {
        answer.Failure = HttpsFailure::Other;
        answer.Detail = "libcurl could not start a request";
        return answer;
    }
    Transfer transfer{options, cancel, {}, false};
    char error[CURL_ERROR_SIZE] = {};
    CURL* const handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // HTTPS only, redirects included: a redirect to http:// ends the request unfollowed.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.TrustedAuthorityFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.TrustedAuthorityFile.c_str());
    // Threads and signals do not mix; libcurl then resolves names on a thread of its own.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.Timeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBytes));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Pimalorvesta");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &TakeBytes);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(handle);
    long osError = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &osError);
    if (transfer.TooLarge) {
        answer.Failure = HttpsFailure::TooLarge;
        return answer;
    }
    answer.Failure = FailureOf(code, osError);
    if (answer.Failure == HttpsFailure::Cancelled)
        return answer;
    if (answer.Failure != HttpsFailure::None) {
        answer.Detail = error[0] != '\0' ? error : curl_easy_strerror(code);
        return answer;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.Status);
    answer.Body = std::move(transfer.Body);
    return answer;
}

} // namespace pimalorvesta
