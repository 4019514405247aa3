// The whole road from "Flight plan..." to the filled report, with the system's HTTPS on its own thread
// against the stand-in for SimBrief: what the pilot sees for a plan, for SimBrief's own refusals and for
// the network's troubles.
#include "FormsFixture.h"
#include "common/TextFile.h"
#include "forms/SimBriefFetch.h"
#include "net/HttpsFetcher.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::SimBriefFetch;
using forms::TForm2Button;
using forms::TForm2Control;
using namespace std::chrono_literals;

// The server's certificate names both 127.0.0.1 and localhost; Wine 8's WinHTTP matches only a name
// (an address gives ERROR_WINHTTP_SECURE_CERT_CN_INVALID), so the tests ask by name.
constexpr const char* kServerHost = "localhost";

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

class SimBriefServerTest : public testing::PresenterTest {
protected:
    void SetUp() override {
        testing::PresenterTest::SetUp();
        ASSERT_FALSE(Setting("PIMALORVESTA_TEST_HTTPS_PORT").empty())
            << "run these tests through tests/net/simbrief_server.py, as ctest does";
        HttpsOptions options;
        options.TrustedAuthorityFile = Setting("PIMALORVESTA_TEST_AUTHORITY");
        options.Timeout = 2s;
        m_fetcher = std::make_unique<SystemHttpsFetcher>(options);
        ASSERT_NO_FATAL_FAILURE(StartReport());
        AppendTextLine("airline.dat", "KorMira Island Airways (KMA)");
        m_simBrief = std::make_unique<SimBriefFetch>(*m_report, m_desktop, *m_fetcher,
                                                     "https://" + std::string(kServerHost) + ":" +
                                                         Setting("PIMALORVESTA_TEST_HTTPS_PORT") +
                                                         "/api/xml.fetcher.php");
        m_simBrief->OfferOnFlightPlanButton();
    }

    // "Flight plan...", "From SimBrief" for pilot; the last event, the error box's or the wait's.
    std::string FetchAs(const std::string& pilot, bool cancelTheWait = false) {
        SaveSimBriefPilot(pilot);
        m_desktop = testing::ScriptedDesktop();
        if (cancelTheWait)
            m_desktop.QueueWaitCancel();
        m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
        m_reportView.Click(TForm2Button::FlightPlanButton);
        return Events().empty() ? std::string() : Events().back();
    }

    std::string Shown(TForm2Control control) const { return m_reportView.Of(control).Text; }

    std::unique_ptr<SystemHttpsFetcher> m_fetcher;
    std::unique_ptr<SimBriefFetch> m_simBrief;
};

TEST_F(SimBriefServerTest, PlansInKilogramsAndPoundsFillTheReport) {
    EXPECT_EQ(FetchAs("1001").rfind("wait: SimBrief | Fetching the latest flight plan of 1001", 0), 0u)
        << Events().back();
    EXPECT_EQ(Shown(TForm2Control::Edit1), "KMA412");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "860");
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote)
                  .rfind("From your latest SimBrief flight plan:\nFuel used: 2615 kg", 0),
              0u)
        << Shown(TForm2Control::FlightPlanNote);

    EXPECT_EQ(FetchAs("lbpilot").rfind("wait: ", 0), 0u) << Events().back();
    EXPECT_NE(Shown(TForm2Control::FlightPlanNote).find("25453 lb of jet fuel"), std::string::npos)
        << Shown(TForm2Control::FlightPlanNote);
    EXPECT_EQ(m_report->ReportName(), "Pimalorvesta");
}

TEST_F(SimBriefServerTest, EachAnswerWithoutAPlanSaysWhyAndLeavesTheReport) {
    m_reportView.Type(TForm2Control::Edit1, "0050");
    const struct {
        const char* pilot;
        const char* says;
    } cases[] = {
        {"999999", "error: SimBrief gave no flight plan. SimBrief says: Error: Unknown UserID\n"},
        {"noplan",
         "error: SimBrief gave no flight plan. SimBrief says: Error: No flight plan on file for the "
         "specified user\n"},
        {"slow",
         "error: The flight plan could not be fetched from SimBrief. The server gave no complete answer "
         "within 2 seconds."},
        {"cut",
         "error: The flight plan could not be fetched from SimBrief. The connection to the server broke"},
        {"huge",
         "error: The flight plan could not be fetched from SimBrief. The server's answer is larger than "
         "20 MB"},
        {"downgrade",
         "error: The flight plan could not be fetched from SimBrief. The address is not a secure"},
        {"html",
         "error: SimBrief's answer holds no flight plan: its root element is <html>, not SimBrief's <OFP>."},
        {"text", "error: SimBrief's answer holds no flight plan: it is not XML; it begins \"Service"},
        {"broken", "error: SimBrief's answer holds no flight plan: its root element is <html>, not "
                   "SimBrief's <OFP> (HTTP status 500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pilot);
        const std::string last = FetchAs(c.pilot);
        EXPECT_EQ(last.rfind(c.says, 0), 0u) << last;
        EXPECT_EQ(Shown(TForm2Control::Edit1), "0050");
        EXPECT_FALSE(m_reportView.Of(TForm2Control::FlightPlanNote).Shown);
    }
}

TEST_F(SimBriefServerTest, CancelLeavesTheReportWhileTheRequestEnds) {
    EXPECT_EQ(FetchAs("slow", true), "wait cancelled");
    EXPECT_EQ(Shown(TForm2Control::Edit1), "");
    // The next fetch works while the cancelled one may still be ending.
    FetchAs("1001");
    EXPECT_EQ(Shown(TForm2Control::Edit1), "KMA412");
}

} // namespace
} // namespace pimalorvesta
