// The system's HTTPS (libcurl on Linux, WinHTTP on Windows) against a stand-in for SimBrief started by
// simbrief_server.py on 127.0.0.1 with a certificate authority of its own: every kind of answer SimBrief
// and the network can give, each with what the request reports.
#include "net/HttpsGet.h"

#include "common/TextFile.h"
#include "net/HttpsFetcher.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;

// The server's certificate names both 127.0.0.1 and localhost; Wine 8's WinHTTP matches only a name
// (an address gives ERROR_WINHTTP_SECURE_CERT_CN_INVALID), so the tests ask by name.
constexpr const char* kServerHost = "localhost";

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

std::string FileBytes(const std::string& name) {
    return ReadWholeFile(name);
}

std::string Fixture(const std::string& name) {
    return FileBytes(std::string(PIMALORVESTA_NET_FIXTURES) + "/" + name);
}

class HttpsGetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Setting("PIMALORVESTA_TEST_HTTPS_PORT").empty())
            << "run these tests through tests/net/simbrief_server.py, as ctest does";
    }

    static std::string Address(const char* portSetting, const std::string& query,
                               const char* scheme = "https") {
        return std::string(scheme) + "://" + kServerHost + ":" + Setting(portSetting) +
               "/api/xml.fetcher.php?" + query;
    }
    static std::string Trusted(const std::string& query) {
        return Address("PIMALORVESTA_TEST_HTTPS_PORT", query);
    }

    // The test's own authority is handed to libcurl; WinHTTP finds it in the test's Wine prefix.
    static HttpsOptions TestOptions() {
        HttpsOptions options;
        options.TrustedAuthorityFile = Setting("PIMALORVESTA_TEST_AUTHORITY");
        options.Timeout = 3s;
        return options;
    }

    static HttpsAnswer Get(const std::string& url, HttpsOptions options = TestOptions()) {
        const std::atomic<bool> cancel{false};
        return HttpsGet(url, options, cancel);
    }
};

TEST_F(HttpsGetTest, PlansAndSimBriefsOwnErrorAnswersComeAsTheServerSentThem) {
    const struct {
        const char* query;
        long status;
        std::string body;
    } cases[] = {
        {"userid=1001", 200, Fixture("../plan/fixtures/ofp-kgs.xml")},
        {"username=lbpilot", 200, Fixture("../plan/fixtures/ofp-lbs.xml")},
        {"userid=999999", 400, Fixture("answers/unknown-user.xml")},
        {"username=noplan", 400, Fixture("answers/no-plan.xml")},
        {"username=broken", 500, "<html><body><h1>500 Internal Server Error</h1></body></html>"},
        {"username=text", 200, "Service temporarily unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ASSERT_FALSE(c.body.empty());
        const HttpsAnswer answer = Get(Trusted(c.query));
        EXPECT_EQ(answer.Failure, HttpsFailure::None) << answer.Detail;
        EXPECT_EQ(answer.Status, c.status);
        EXPECT_EQ(answer.Body, c.body);
    }
}

TEST_F(HttpsGetTest, EveryFailureIsNamedAndBringsNoBody) {
    HttpsOptions quick = TestOptions();
    quick.Timeout = 1500ms;
    const struct {
        const char* name;
        std::string url;
        HttpsFailure failure;
        HttpsOptions options;
    } cases[] = {
        {"slow answer", Trusted("username=slow"), HttpsFailure::TimedOut, quick},
        {"cut connection", Trusted("username=cut"), HttpsFailure::ConnectionLost, TestOptions()},
        {"over 20 MB, no length", Trusted("username=huge"), HttpsFailure::TooLarge, TestOptions()},
        {"over 20 MB announced", Trusted("username=announced"), HttpsFailure::TooLarge, TestOptions()},
        {"redirect to plain HTTP", Trusted("username=downgrade"), HttpsFailure::NotHttps, TestOptions()},
        {"plain HTTP asked for", Address("PIMALORVESTA_TEST_PLAIN_HTTP_PORT", "userid=1001", "http"),
         HttpsFailure::NotHttps, TestOptions()},
        {"certificate of another authority", Address("PIMALORVESTA_TEST_ROGUE_HTTPS_PORT", "userid=1001"),
         HttpsFailure::Certificate, TestOptions()},
        {"TLS asked of a plain HTTP server", Address("PIMALORVESTA_TEST_PLAIN_HTTP_PORT", "userid=1001"),
         HttpsFailure::Certificate, TestOptions()},
        {"refused", Address("PIMALORVESTA_TEST_CLOSED_PORT", "userid=1001"), HttpsFailure::CouldNotConnect,
         TestOptions()},
        {"no such host", "https://no-such-host.invalid/api/xml.fetcher.php?userid=1001",
         HttpsFailure::HostNotFound, TestOptions()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpsAnswer answer = Get(c.url, c.options);
        EXPECT_EQ(answer.Failure, c.failure) << "status " << answer.Status << ", " << answer.Detail;
        EXPECT_TRUE(answer.Body.empty());
    }
}

#ifndef _WIN32
// Only the test's run trusts its authority: the system's store, which the program uses, does not.
TEST_F(HttpsGetTest, TheSystemsStoreDoesNotTrustTheTestsAuthority) {
    HttpsOptions system = TestOptions();
    system.TrustedAuthorityFile.clear();
    EXPECT_EQ(Get(Trusted("userid=1001"), system).Failure, HttpsFailure::Certificate);
}
#endif

// The request itself stops at a cancel from another thread, well before its two minutes: libcurl within
// a second, Wine's WinHTTP when the server answers 20 s later. Had the cancel not reached it, that answer
// would come back whole.
TEST_F(HttpsGetTest, ACancelFromAnotherThreadEndsTheRequestWithoutItsAnswer) {
    HttpsOptions patient = TestOptions();
    patient.Timeout = 120s;
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    const HttpsAnswer answer = HttpsGet(Trusted("username=slow"), patient, cancel);
    canceller.join();
    EXPECT_EQ(answer.Failure, HttpsFailure::Cancelled) << answer.Detail;
    EXPECT_TRUE(answer.Body.empty());
}

// The window is never held up: a cancelled request is finished at once, and so is one past its time,
// while their threads end on their own.
TEST_F(HttpsGetTest, TheFetchersRequestIsFinishedAtACancelOrItsTime) {
    HttpsOptions patient = TestOptions();
    patient.Timeout = 60s;
    SystemHttpsFetcher fetcher(patient);
    std::unique_ptr<PendingFetch> pending = fetcher.Start(Trusted("username=slow"));
    EXPECT_FALSE(pending->Finished());
    pending->Cancel();
    EXPECT_TRUE(pending->Finished());
    EXPECT_EQ(pending->TakeAnswer().Failure, HttpsFailure::Cancelled);
    pending.reset();

    HttpsOptions quick = TestOptions();
    quick.Timeout = 1s;
    SystemHttpsFetcher hasty(quick);
    pending = hasty.Start(Trusted("username=slow"));
    const auto giveUp = std::chrono::steady_clock::now() + 15s;
    while (!pending->Finished() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(pending->Finished());
    EXPECT_EQ(pending->TakeAnswer().Failure, HttpsFailure::TimedOut);
}

TEST_F(HttpsGetTest, TheFetcherBringsTheAnswerFromItsThread) {
    SystemHttpsFetcher fetcher(TestOptions());
    const std::unique_ptr<PendingFetch> pending = fetcher.Start(Trusted("userid=1001"));
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!pending->Finished() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    const HttpsAnswer answer = pending->TakeAnswer();
    EXPECT_EQ(answer.Failure, HttpsFailure::None) << answer.Detail;
    EXPECT_EQ(answer.Body, Fixture("../plan/fixtures/ofp-kgs.xml"));
}

TEST(HttpsAddressTest, OnlyHttpsAddressesAreFetched) {
    for (const char* url :
         {"https://www.simbrief.com/api/xml.fetcher.php", "HTTPS://x.example/", "Https://a"})
        EXPECT_TRUE(IsHttpsUrl(url)) << url;
    for (const char* url : {"http://www.simbrief.com/api/xml.fetcher.php", "https://", "ftp://x.example/",
                            "file:///etc/passwd", "", "www.simbrief.com", " https://x.example/"})
        EXPECT_FALSE(IsHttpsUrl(url)) << url;
    const std::atomic<bool> cancel{false};
    EXPECT_EQ(HttpsGet("http://127.0.0.1:1/", HttpsOptions(), cancel).Failure, HttpsFailure::NotHttps);
}

} // namespace
} // namespace pimalorvesta
