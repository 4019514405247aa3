// "Flight plan..." with SimBrief beside the file: the choice, the pilot's SimBrief name asked once and
// kept, the fetch on its own thread behind a message with Cancel, the same fill and note as the file
// import, and every answer that brings no plan shown in one error box with the report as it was.
#include "forms/SimBriefFetch.h"

#include "FormsFixture.h"
#include "ScriptedFetcher.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::SimBriefFetch;
using forms::TForm2Button;
using forms::TForm2Control;
using Lines = std::vector<std::string>;
using testing::ScriptedFetcher;

// The fixture folder comes in as a macro from the build, so the tests find the plans whatever
// folder they run in, as long as that macro holds a full path.
std::string PlanFixture(const std::string& name) {
    return std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name;
}
std::string Fixture(const std::string& name) {
    return ReadWholeFile(PlanFixture(name));
}

// SimBrief's error answer in its own XML: an <OFP> root with nothing but the <fetch> block, whose
// <status> carries the reason. The tests serve it with HTTP status 400 and expect the <status>
// text word for word in the error box.
constexpr const char* kUnknownUser =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OFP>\n<fetch>\n<userid></userid>\n"
    "<static_id></static_id>\n<status>Error: Unknown UserID</status>\n"
    "<time>0.0009</time>\n</fetch>\n</OFP>\n";
constexpr const char* kNoPlan =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OFP>\n<fetch>\n<userid>424242</userid>\n"
    "<static_id></static_id>\n<status>Error: No flight plan on file for the "
    "specified user</status>\n<time>0.0011</time>\n</fetch>\n</OFP>\n";

// Ends in "| " because the scripted desktop records the text offered in the input field after it.
// Nothing follows on a first fetch; a test that changes a kept name appends that name.
const std::string kNameQuestion = "ask: SimBrief | Your SimBrief user name, or your pilot ID (the number on "
                                  "your SimBrief account page): | ";
// Must stay above kFirstChoice, which is built from it: strings at namespace scope are initialised
// in the order they are defined in the file, so the other order would read a string not yet
// constructed.
const std::string kChoiceButtons = " | [From SimBrief] [From a file] [SimBrief name...]";
const std::string kFirstChoice = "choice: Flight plan | Fill the report from your latest SimBrief flight "
                                 "plan, or from a flight plan file?" +
                                 kChoiceButtons;
// The question once a name is kept. It differs from kFirstChoice by naming the pilot, so a test
// that expects it also proves that the kept name was read.
std::string ChoiceFor(const std::string& pilot) {
    return "choice: Flight plan | Fill the report from the latest SimBrief flight plan of " + pilot +
           ", or from a flight plan file?" + kChoiceButtons;
}
// The 30 seconds are written out here and in the timeout message, while the limit itself sits in
// the system fetcher's options. TheProgramFetchesFromSimBriefItselfOverHttps pins that limit, so a
// change to it has to reach all three.
std::string WaitFor(const std::string& pilot) {
    return "wait: SimBrief | Fetching the latest flight plan of " + pilot +
           " from SimBrief...\n\nThis gives up after 30 seconds.";
}

// Puts SimBriefFetch between a scripted desktop, which answers the questions and records them as
// events, and a scripted fetcher, which hands out queued answers and records addresses and
// requests. No test here reaches the network.
class SimBriefFetchTest : public testing::PresenterTest {
protected:
    // A fatal failure inside a helper returns from the helper only, so the tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE again. Without that they would go on with m_simBrief still null.
    void StartWithSimBrief() {
        ASSERT_NO_FATAL_FAILURE(StartReport());
        AppendTextLine("airline.dat", "KorMira Island Airways (KMA)");
        // The report presenter must exist first, as it is dereferenced here. The desktop and the
        // fetcher are used through these same objects later on, which is why a test can queue
        // answers after this call.
        m_simBrief = std::make_unique<SimBriefFetch>(*m_report, m_desktop, m_fetcher, kSimBriefFetchAddress);
        m_simBrief->OfferOnFlightPlanButton();
    }

    // "Flight plan..." and "From SimBrief", with the pilot's SimBrief name kept already.
    void FetchAs(const std::string& pilot, bool cancelTheWait = false) {
        SaveSimBriefPilot(pilot);
        // A fresh desktop drops the events and queued answers of an earlier click, so Events()
        // afterwards tells of this fetch alone. It is assigned in place because SimBriefFetch goes
        // on using m_desktop, and it must come before the queueing below, which it would wipe out.
        // The fetcher is not reset: its addresses and requests add up over several fetches.
        m_desktop = testing::ScriptedDesktop();
        if (cancelTheWait)
            m_desktop.QueueWaitCancel();
        m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
        // The click returns once the wait has ended, by an answer or by Cancel, so a test can
        // check the outcome on the next line.
        m_reportView.Click(TForm2Button::FlightPlanButton);
    }

    // Text and position of each control in kControls, for comparing the report before and after.
    // Whether a control is shown is not part of it, so a test that cares about that checks Shown
    // itself.
    std::vector<std::pair<std::string, int>> Snapshot() const {
        std::vector<std::pair<std::string, int>> controls;
        for (std::size_t index = 0; index < std::size(forms::TForm2Form::kControls); ++index) {
            // Relies on the TForm2Control values running from 0 in step with kControls. The first
            // test uses the same rule to find the note's entry in a snapshot.
            const auto control = static_cast<TForm2Control>(index);
            controls.emplace_back(m_reportView.Of(control).Text, m_reportView.Of(control).Position);
        }
        return controls;
    }

    ScriptedFetcher m_fetcher;
    std::unique_ptr<SimBriefFetch> m_simBrief;
};

// Looks at the settings of the fetcher the program really uses, without sending anything.
TEST_F(SimBriefFetchTest, TheProgramFetchesFromSimBriefItselfOverHttps) {
    EXPECT_STREQ(kSimBriefFetchAddress, "https://www.simbrief.com/api/xml.fetcher.php");
    EXPECT_EQ(SystemHttpsFetcher().Options().Timeout, std::chrono::seconds(30));
    // 20 * 1024 * 1024 = 20971520 bytes, the "20 MB" that the message for a too large answer
    // speaks of.
    EXPECT_EQ(SystemHttpsFetcher().Options().MaxBytes, 20u * 1024u * 1024u);
    EXPECT_TRUE(SystemHttpsFetcher().Options().TrustedAuthorityFile.empty());
}

TEST_F(SimBriefFetchTest, FirstFetchAsksForTheNameKeepsItAndFillsAsThePlanFileDoes) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
    // The blanks around the name are there to be trimmed: the wait text, the address and the
    // settings file below must all hold plain "jdoe".
    m_desktop.QueueAnswer(std::string("  jdoe "));
    m_fetcher.QueueAnswer(ScriptedFetcher::Answer(200, Fixture("ofp-kgs.xml")), 3);

    m_reportView.Click(TForm2Button::FlightPlanButton);

    EXPECT_EQ(Events(), (Lines{kFirstChoice, kNameQuestion, WaitFor("jdoe")}));
    EXPECT_EQ(m_fetcher.Addresses, Lines{"https://www.simbrief.com/api/xml.fetcher.php?username=jdoe"});
    EXPECT_EQ(ReadBytes(kSimBriefSettingsFileName), "jdoe\r\n");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit1).Text, "KMA412");
    const std::string note = m_reportView.Of(TForm2Control::FlightPlanNote).Text;
    // The fuel line can be checked by hand: 2615 kg / 3.04 kg per US gal = 860.2, shown as 860.
    EXPECT_EQ(note, "From your latest SimBrief flight plan:\n"
                    "Fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal.\n"
                    "Filled: airline, flight, no. aboard, aircraft, departure, destination, route, cruise "
                    "speed, altitude, fuel in US gal, times in UTC.");
    EXPECT_TRUE(m_reportView.Of(TForm2Control::FlightPlanNote).Shown);
    // A request that ran to its end is let go before the click returns, unlike a cancelled one,
    // which stays until the next fetch.
    EXPECT_TRUE(m_fetcher.Requests.at(0)->Released);

    // The same plan as a file fills every control alike; only the note names another source.
    auto fetched = Snapshot();
    m_report->FillFromPlanFile(PlanFixture("ofp-kgs.xml"));
    auto fromFile = Snapshot();
    const auto note_ = static_cast<std::size_t>(TForm2Control::FlightPlanNote);
    // rfind with position 0 can match at the very start only, so this is a "starts with" test; it
    // is used the same way in the tests below.
    EXPECT_EQ(fromFile[note_].first.rfind("From ofp-kgs.xml:\n", 0), 0u) << fromFile[note_].first;
    // The note's text differs by its first line, so it is blanked on both sides; the note's
    // position is still compared.
    fetched[note_].first.clear();
    fromFile[note_].first.clear();
    EXPECT_EQ(fetched, fromFile);
    // Nothing of the report was saved.
    EXPECT_EQ(m_report->ReportName(), "Pimalorvesta");
    // The fetch added one file, simbrief.dat with the pilot's name.
    EXPECT_EQ(DirectoryNames(), (Lines{"airline.dat", "pilot.dat", "planes.dat", "simbrief.dat"}));
}

// The kept name is all digits here, so the same run also shows the address taking it as userid.
TEST_F(SimBriefFetchTest, AKeptNameIsNotAskedAgainAndAPoundPlanFillsToo) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    m_fetcher.QueueAnswer(ScriptedFetcher::Answer(200, Fixture("ofp-lbs.xml")));
    FetchAs("481516");

    EXPECT_EQ(Events(), (Lines{ChoiceFor("481516"), WaitFor("481516")}));
    EXPECT_EQ(m_fetcher.Addresses, Lines{"https://www.simbrief.com/api/xml.fetcher.php?userid=481516"});
    EXPECT_NE(m_reportView.Of(TForm2Control::FlightPlanNote).Text.find("lb of jet fuel"), std::string::npos)
        << m_reportView.Of(TForm2Control::FlightPlanNote).Text;
    EXPECT_EQ(m_reportView.Of(TForm2Control::FlightPlanNote)
                  .Text.rfind("From your latest SimBrief flight plan:", 0),
              0u);
}

// A name of digits alone goes out as userid, leading zeros kept; one other character, as in
// "481516x", makes it a username. Letters, digits and "-._~" stay as they are and other bytes
// become %XX, so the "&" and "=" of "a&userid=1" cannot start a second parameter, and the two
// UTF-8 bytes of "ü" become %C3%BC.
TEST_F(SimBriefFetchTest, AddressTakesDigitsAsThePilotIdAndEncodesAnyName) {
    const struct {
        const char* pilot;
        const char* query;
    } cases[] = {
        {"481516", "?userid=481516"},         {"0042", "?userid=0042"},
        {"jdoe", "?username=jdoe"},           {"J.Doe-1_x~", "?username=J.Doe-1_x~"},
        {"jane doe", "?username=jane%20doe"}, {"a&userid=1", "?username=a%26userid%3D1"},
        {"481516x", "?username=481516x"},     {"J\xC3\xBCrgen", "?username=J%C3%BCrgen"},
        {"100%", "?username=100%25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pilot);
        EXPECT_EQ(SimBriefPlanAddress("https://example.test/api/xml.fetcher.php", c.pilot),
                  std::string("https://example.test/api/xml.fetcher.php") + c.query);
    }
}

// Spaces and tabs at the ends go, a space inside stays. A control character inside refuses the
// whole name instead of being dropped, since the name is kept as one line of the settings file.
// When adding cases, mind that a \x escape swallows every hex digit after it: "\x7Foe" works
// because "o" is not one.
TEST_F(SimBriefFetchTest, NameIsTrimmedAndOnlyAPrintableOneIsKept) {
    const struct {
        const char* typed;
        std::optional<std::string> kept;
    } cases[] = {
        {"jdoe", "jdoe"},      {" \tjdoe\t ", "jdoe"},   {"jane doe", "jane doe"},   {"", std::nullopt},
        {"   ", std::nullopt}, {"jd\noe", std::nullopt}, {"jd\x7Foe", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SimBriefPilotFromText(c.typed), c.kept);
    }
}

// Two ways to give no name, told apart: a blank answer gets a message, while Cancel, the
// std::nullopt below, ends without a word. The second click asks the first-time question again,
// which shows that the blank answer was not kept.
TEST_F(SimBriefFetchTest, AnEmptyNameOrCancelFetchesNothingAndKeepsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
    m_desktop.QueueAnswer(std::string("  "));
    const auto before = Snapshot();

    m_reportView.Click(TForm2Button::FlightPlanButton);

    EXPECT_EQ(Events(),
              (Lines{kFirstChoice, kNameQuestion,
                     "message: No SimBrief user name or pilot ID was typed, so nothing was fetched."}));
    EXPECT_TRUE(m_fetcher.Addresses.empty());
    EXPECT_FALSE(FileIsPresent(kSimBriefSettingsFileName));
    EXPECT_EQ(Snapshot(), before);

    m_desktop = testing::ScriptedDesktop();
    m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
    m_desktop.QueueAnswer(std::nullopt);
    m_reportView.Click(TForm2Button::FlightPlanButton);
    EXPECT_EQ(Events(), (Lines{kFirstChoice, kNameQuestion}));
    EXPECT_TRUE(m_fetcher.Addresses.empty());
    EXPECT_FALSE(FileIsPresent(kSimBriefSettingsFileName));
}

TEST_F(SimBriefFetchTest, ChangingTheNameKeepsTheNewOneAndFetchesWithIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    // Saved after SimBriefFetch was set up, yet the question names it: the kept name is read when
    // the button is pressed.
    SaveSimBriefPilot("oldname");
    m_desktop.QueueChoice(SimBriefFetch::kChangeName);
    m_desktop.QueueAnswer(std::string("newname"));
    m_fetcher.QueueAnswer(ScriptedFetcher::Answer(200, Fixture("ofp-kgs.xml")));

    m_reportView.Click(TForm2Button::FlightPlanButton);

    // The old name stands in the input field to be edited, and the fetch follows at once, without
    // putting the choice a second time.
    EXPECT_EQ(Events(), (Lines{ChoiceFor("oldname"), kNameQuestion + "oldname", WaitFor("newname")}));
    EXPECT_EQ(m_fetcher.Addresses, Lines{"https://www.simbrief.com/api/xml.fetcher.php?username=newname"});
    EXPECT_EQ(ReadBytes(kSimBriefSettingsFileName), "newname\r\n");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit1).Text, "KMA412");
}

TEST_F(SimBriefFetchTest, FromAFileOpensTheChooserAndCancelDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    m_desktop.QueueChoice(SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-kgs.xml"));
    m_reportView.Click(TForm2Button::FlightPlanButton);
    // ASSERT rather than EXPECT, because the next line indexes the second event.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].rfind("open file: Fill the report from a flight plan |", 0), 0u) << Events()[1];
    EXPECT_EQ(m_reportView.Of(TForm2Control::FlightPlanNote).Text.rfind("From ofp-kgs.xml:", 0), 0u);

    m_desktop = testing::ScriptedDesktop();
    const auto before = Snapshot();
    // No choice is queued on the fresh desktop, and a question without a queued answer counts as
    // cancelled.
    m_reportView.Click(TForm2Button::FlightPlanButton); // the question cancelled
    EXPECT_EQ(Events(), Lines{kFirstChoice});
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_fetcher.Addresses.empty());
}

TEST_F(SimBriefFetchTest, CancelWhileFetchingLeavesTheReportAndLetsTheRequestEndOnItsOwn) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    // Taken before the fetch, so the comparison below shows that the plan queued for the cancelled
    // request never reached the report.
    const auto before = Snapshot();
    m_fetcher.QueueAnswer(ScriptedFetcher::Answer(200, Fixture("ofp-kgs.xml")), 1000);
    FetchAs("jdoe", true);

    EXPECT_EQ(Events(), (Lines{ChoiceFor("jdoe"), WaitFor("jdoe"), "wait cancelled"}));
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(m_fetcher.Requests.size(), 1u);
    // Cancel asks the request to stop; it does not wait for it and does not let go of it.
    EXPECT_TRUE(m_fetcher.Requests[0]->Cancelled);
    // Kept until it has ended, which a cancelled request has, and let go at the next fetch.
    EXPECT_FALSE(m_fetcher.Requests[0]->Released);
    m_fetcher.QueueAnswer(ScriptedFetcher::Answer(200, Fixture("ofp-kgs.xml")));
    FetchAs("jdoe");
    // Index 0 is still the cancelled request, since the fetcher keeps its requests in order;
    // starting the second fetch is what released it.
    EXPECT_TRUE(m_fetcher.Requests[0]->Released);
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit1).Text, "KMA412");
}

// The cases fall into three groups: SimBrief's own refusal, quoted from its <status>; a transport
// failure, with the library's detail in brackets if there is one; and an answer that is no plan,
// with a reason. Each must give one error event after the wait and leave the controls unchanged.
TEST_F(SimBriefFetchTest, EveryAnswerWithoutAPlanIsOneErrorBoxAndTheReportStaysAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    // Something typed by the pilot, so that a failed fetch that cleared or overwrote the flight
    // would show in the snapshot.
    m_reportView.Type(TForm2Control::Edit1, "0050");
    const auto before = Snapshot();
    // Starts on a new line after a refusal or a transport failure. The messages for an answer
    // without a plan carry the same sentence after a space, so those cases spell it out.
    const std::string left = "\nThe report was left as it was.";
    const std::string unfetched = "The flight plan could not be fetched from SimBrief. ";
    const struct {
        const char* name;
        HttpsAnswer answer;
        std::string message;
    } cases[] = {
        {"unknown user", ScriptedFetcher::Answer(400, kUnknownUser),
         "SimBrief gave no flight plan. SimBrief says: Error: Unknown UserID" + left},
        {"no plan yet", ScriptedFetcher::Answer(400, kNoPlan),
         "SimBrief gave no flight plan. SimBrief says: Error: No flight plan on file for the specified user" +
             left},
        {"no such host", ScriptedFetcher::Failure(HttpsFailure::HostNotFound, "Could not resolve host"),
         unfetched +
             "The server's name could not be looked up: this computer may have no network connection, or "
             "there is no such host. (Could not resolve host)" +
             left},
        {"refused", ScriptedFetcher::Failure(HttpsFailure::CouldNotConnect),
         unfetched +
             "No connection to the server could be made: it refused, or this computer has no network "
             "connection to it." +
             left},
        {"certificate", ScriptedFetcher::Failure(HttpsFailure::Certificate, "unable to get local issuer"),
         unfetched +
             "The secure connection to the server failed: its certificate is not valid or not trusted by "
             "this computer. (unable to get local issuer)" +
             left},
        {"timeout", ScriptedFetcher::Failure(HttpsFailure::TimedOut),
         unfetched + "The server gave no complete answer within 30 seconds." + left},
        {"too large", ScriptedFetcher::Failure(HttpsFailure::TooLarge),
         unfetched + "The server's answer is larger than 20 MB, which no flight plan is." + left},
        {"cut", ScriptedFetcher::Failure(HttpsFailure::ConnectionLost),
         unfetched + "The connection to the server broke before its answer was complete." + left},
        {"plain http", ScriptedFetcher::Failure(HttpsFailure::NotHttps),
         unfetched +
             "The address is not a secure (https://) one, and nothing is fetched without encryption." + left},
        {"not xml", ScriptedFetcher::Answer(200, "Service temporarily unavailable"),
         "SimBrief's answer holds no flight plan: it is not XML; it begins \"Service temporarily "
         "unavailable\". The report was left as it was."},
        {"html", ScriptedFetcher::Answer(200, "<html><body>Down for maintenance</body></html>"),
         "SimBrief's answer holds no flight plan: its root element is <html>, not SimBrief's <OFP>. The "
         "report was left as it was."},
        {"server error", ScriptedFetcher::Answer(500, "<html><body>500</body></html>"),
         "SimBrief's answer holds no flight plan: its root element is <html>, not SimBrief's <OFP> (HTTP "
         "status 500). The report was left as it was."},
        {"empty", ScriptedFetcher::Answer(200, ""),
         "SimBrief's answer holds no flight plan: it is empty. The report was left as it was."},
        {"empty plan", ScriptedFetcher::Answer(200, "<OFP><fetch><status>Success</status></fetch></OFP>"),
         "SimBrief's answer holds no flight plan: it holds nothing that a report could take from a flight "
         "plan. The report was left as it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_fetcher.QueueAnswer(c.answer);
        // Starts each case with a fresh desktop, so the events compared below are that case's own.
        FetchAs("jdoe");
        EXPECT_EQ(Events(), (Lines{ChoiceFor("jdoe"), WaitFor("jdoe"), "error: " + c.message}));
        EXPECT_EQ(Snapshot(), before);
    }
    // After all the cases the folder holds the name's file and no saved report.
    EXPECT_EQ(DirectoryNames(), (Lines{"airline.dat", "pilot.dat", "planes.dat", "simbrief.dat"}));
}

// The name is saved before anything is fetched, so a failed save ends the action there: the third
// event is the error, with no wait message and no address asked for.
TEST_F(SimBriefFetchTest, ANameThatCannotBeKeptIsOneErrorBoxAndNoFetch) {
    ASSERT_NO_FATAL_FAILURE(StartWithSimBrief());
    // A folder where the settings file belongs: it cannot be replaced.
    std::filesystem::create_directory(kSimBriefSettingsFileName);
    m_desktop.QueueChoice(SimBriefFetch::kFromSimBrief);
    m_desktop.QueueAnswer(std::string("jdoe"));
    m_reportView.Click(TForm2Button::FlightPlanButton);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1], kNameQuestion);
    EXPECT_EQ(Events()[2].rfind("error: ", 0), 0u) << Events()[2];
    // The message has to name the file, so that the pilot can tell what stands in the way.
    EXPECT_NE(Events()[2].find("simbrief.dat"), std::string::npos) << Events()[2];
    EXPECT_TRUE(m_fetcher.Addresses.empty());
}

} // namespace
} // namespace pimalorvesta
