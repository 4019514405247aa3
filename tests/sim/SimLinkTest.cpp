#include "sim/SimLink.h"

#include "FlightTape.h"
#include "ScriptedPeers.h"
#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "sim/FlightTracker.h"
#include "sim/XPlaneProtocol.h"

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::CompactFlight;
using testing::FlightTape;
using testing::MakeCompactFlight;

SimLinkSettings FastTiming() {
    SimLinkSettings timing;
    timing.PollInterval = 5ms;
    timing.SilenceLimit = 1000ms;
    timing.RetryInterval = 20ms;
    return timing;
}

// Ticks as the window's timer would until done says so; bounded.
template <typename Done>
bool TickUntil(FlightTracker& tracker, std::optional<FlightFormFill>& fill, Done done) {
    for (int i = 0; i < 10000; ++i) {
        const FlightTracker::Update update = tracker.Tick();
        EXPECT_EQ(update.JournalError, "");
        if (update.Fill) {
            EXPECT_FALSE(fill) << "the form is filled once";
            fill = update.Fill;
        }
        if (done())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

template <typename Condition> bool WaitFor(Condition condition) {
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// What every scripted flight must come to, whichever simulator flew it.
void ExpectFlightRecorded(const CompactFlight& flight, const FlightRecorder& recorder,
                          const std::optional<FlightFormFill>& fill, double fuelTolerance) {
    ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
    const auto& f = recorder.Current();
    EXPECT_EQ(f.Out.SimUtc, flight.Samples[flight.Out].SimUtc);
    EXPECT_EQ(f.Off.SimUtc, flight.Samples[flight.Off].SimUtc);
    EXPECT_EQ(f.On.SimUtc, flight.Samples[flight.On].SimUtc);
    EXPECT_EQ(f.In.SimUtc, flight.Samples[flight.In].SimUtc);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->DepartureHours + ":" + fill->DepartureMinutes, UtcClockText(f.Out.ComputerUtc));
    EXPECT_EQ(fill->ArrivalHours + ":" + fill->ArrivalMinutes, UtcClockText(f.In.ComputerUtc));
    EXPECT_EQ(fill->TimeZoneChange, "0");
    const double used = flight.Samples[flight.Out].FuelGallons - flight.Samples[flight.In].FuelGallons;
    EXPECT_NEAR(std::stod(fill->Fuel), used, fuelTolerance);
    EXPECT_EQ(fill->Altitude, "36000");
    EXPECT_EQ(fill->Speed, std::optional<std::string>("450"));
}

class SimLinkTest : public testing::TempWorkingDirTest {};

TEST_F(SimLinkTest, FlightGearFlightThroughDisconnectsJunkAndARestartOfTheProgram) {
    const CompactFlight flight = MakeCompactFlight();
    testing::ScriptedFlightGear::Faults faults;
    faults.DisconnectAt = {30, 31};
    faults.JunkLineAt = {70};
    faults.OversizedAt = {100};
    testing::ScriptedFlightGear peer(flight.Samples, faults);
    SimSettings settings;
    settings.Kind = testing::FlightGearKind();
    settings.Port = peer.Port();

    std::optional<FlightFormFill> fill;
    PhaseTime out;
    {
        FlightTracker first;
        first.LoadJournal();
        first.Configure(settings, FastTiming());
        ASSERT_TRUE(
            TickUntil(first, fill, [&] { return first.Recorder().Phase() == FlightPhase::Airborne; }));
        out = first.Recorder().Current().Out;
        EXPECT_EQ(first.Tick().Status.rfind("FlightGear: block off " + UtcClockText(out.ComputerUtc), 0), 0u);
    } // the program stops in the climb

    FlightTracker second;
    second.LoadJournal();
    EXPECT_EQ(second.Recorder().Phase(), FlightPhase::Airborne);
    second.Configure(settings, FastTiming());
    ASSERT_TRUE(TickUntil(second, fill, [&] { return fill.has_value(); }))
        << "served " << peer.Served() << " of " << flight.Samples.size() << ", phase "
        << static_cast<int>(second.Recorder().Phase()) << ", " << second.Tick().Status << " conn "
        << second.Counters().Connections << " bad " << second.Counters().MalformedReplies << " long "
        << second.Counters().OversizedLines << " samples " << second.Counters().Samples;
    ExpectFlightRecorded(flight, second.Recorder(), fill, 0.5);
    EXPECT_EQ(second.Recorder().Current().Out.ComputerUtc, out.ComputerUtc);
    EXPECT_EQ(fill->Departure, std::optional<std::string>("KSFO"));
    EXPECT_EQ(fill->Destination, std::optional<std::string>("KLAX"));

    const LinkCounters counters = second.Counters();
    EXPECT_GE(counters.Connections, 3u); // after the disconnects and each stream out of step
    EXPECT_GE(counters.MalformedReplies, 2u);
    EXPECT_GE(counters.OversizedLines, 1u);

    // The journal holds the finished flight, as the next start will read it.
    const FlightRecorder journal = FlightRecorder::FromJournal(ReadTextLines(kFlightJournalFileName));
    EXPECT_EQ(journal.Phase(), FlightPhase::Complete);
    EXPECT_EQ(journal.JournalLines(), second.Recorder().JournalLines());
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kFlightJournalFileName});
}

// X-Plane is asked for its usual rate away from the ground and for 20 answers a second near it: on the
// take-off roll and the landing.
TEST_F(SimLinkTest, XPlaneAnswersFasterNearTheGround) {
    const CompactFlight flight = MakeCompactFlight();
    testing::ScriptedXPlane peer(flight.Samples, {}, 5);
    SimSettings settings;
    settings.Kind = testing::XPlaneKind();
    settings.Host = "127.0.0.1";
    settings.Port = peer.Port();
    SimLinkSettings timing = FastTiming();
    timing.PollInterval = 500ms; // twice a second, as the program asks by default
    FlightTracker tracker;
    tracker.Configure(settings, timing);
    std::optional<FlightFormFill> fill;
    ASSERT_TRUE(TickUntil(tracker, fill, [&] { return fill.has_value(); }));
    EXPECT_EQ(peer.Frequencies(), (std::set<std::int32_t>{2, 20}));
}

// The pilot closes the program in the cruise, within the minute after the journal was last written,
// and starts it again after the descent: the highest altitude of the cruise is not lost.
TEST_F(SimLinkTest, AProgramClosedInTheCruiseAndStartedAfterTheDescentKeepsTheHighestAltitude) {
    const CompactFlight flight = MakeCompactFlight();
    std::size_t cruise = flight.Off;
    while (flight.Samples[cruise].AltitudeFt < 36000)
        ++cruise;
    SimSettings settings;
    settings.Kind = testing::FlightGearKind();
    std::optional<FlightFormFill> fill;
    {
        testing::ScriptedFlightGear peer({flight.Samples.begin(), flight.Samples.begin() + cruise + 3}, {});
        settings.Port = peer.Port();
        FlightTracker first;
        first.Configure(settings, FastTiming());
        ASSERT_TRUE(
            TickUntil(first, fill, [&] { return first.Recorder().Current().HighestAltitudeFt >= 36000; }));
    } // closed in the cruise
    ASSERT_TRUE(FileIsPresent(kFlightJournalFileName));

    // Started again on short final.
    testing::ScriptedFlightGear peer({flight.Samples.begin() + flight.On - 1, flight.Samples.end()}, {});
    settings.Port = peer.Port();
    FlightTracker second;
    second.LoadJournal();
    EXPECT_EQ(second.Recorder().Phase(), FlightPhase::Airborne);
    second.Configure(settings, FastTiming());
    ASSERT_TRUE(TickUntil(second, fill, [&] { return fill.has_value(); }));
    EXPECT_EQ(fill->Altitude, "36000");
    EXPECT_EQ(second.Recorder().Current().Out.SimUtc, flight.Samples[flight.Out].SimUtc);
}

TEST_F(SimLinkTest, XPlaneFoundByItsBeaconFlightThroughStrangersBrokenDatagramsAndARestart) {
    const CompactFlight flight = MakeCompactFlight();
    testing::ScriptedXPlane::Faults faults;
    faults.ForeignAt = {20, 60, flight.In - 1};
    faults.MalformedAt = {25, 90};
    faults.RestartAt = {80};
    testing::ScriptedXPlane peer(flight.Samples, faults, 5);

    SimSettings settings;
    settings.Kind = testing::XPlaneKind();
    settings.Host = ""; // found on the network
    SimLinkSettings timing = FastTiming();
    timing.SilenceLimit = 200ms;
    timing.RetryInterval = 50ms;
    timing.BeaconPort = testing::FreeUdpPort();

    std::optional<FlightFormFill> fill;
    {
        FlightTracker tracker;
        tracker.Configure(settings, timing);
        EXPECT_EQ(tracker.Tick().Status, "X-Plane: waiting");
        ASSERT_TRUE(WaitFor([&] {
            peer.SendBeacon(timing.BeaconPort);
            std::this_thread::sleep_for(10ms);
            return peer.Subscriptions() >= XPlaneDatarefs().size();
        }));
        ASSERT_TRUE(TickUntil(tracker, fill, [&] { return fill.has_value(); }));
        ExpectFlightRecorded(flight, tracker.Recorder(), fill, 1.0);
        // X-Plane names no airports.
        EXPECT_FALSE(fill->Departure);
        EXPECT_FALSE(fill->Destination);

        // The counters may trail the samples by a datagram or two.
        EXPECT_TRUE(WaitFor([&] {
            tracker.Tick();
            const LinkCounters c = tracker.Counters();
            return c.ForeignDatagrams >= 3 && c.MalformedDatagrams >= 6;
        }));
        const LinkCounters counters = tracker.Counters();
        EXPECT_GE(counters.ForeignDatagrams, 3u);
        EXPECT_GE(counters.MalformedDatagrams, 6u);
        EXPECT_GE(counters.Connections, 2u); // heard again after the restart's silence
        EXPECT_GE(peer.Subscriptions(), 2 * XPlaneDatarefs().size());
        EXPECT_EQ(tracker.Tick().Status, "X-Plane: block on " +
                                             UtcClockText(tracker.Recorder().Current().In.ComputerUtc) +
                                             " UTC. " + LandingLine(tracker.Recorder().Current()));
    }
    // Ending the link ends the subscriptions.
    EXPECT_TRUE(WaitFor([&] { return peer.Unsubscriptions() >= XPlaneDatarefs().size(); }));
}

TEST_F(SimLinkTest, ALostConnectionShowsAsLostAndComesBack) {
    const CompactFlight flight = MakeCompactFlight();
    testing::ScriptedFlightGear::Faults faults;
    faults.DisconnectAt = {10};
    testing::ScriptedFlightGear peer(flight.Samples, faults);
    SimLinkSettings settings = FastTiming();
    settings.Kind = testing::FlightGearKind();
    settings.Host = "127.0.0.1";
    settings.Port = peer.Port();
    settings.RetryInterval = 300ms;
    SimLink link(settings);
    std::vector<LinkState> states;
    std::size_t samples = 0;
    ASSERT_TRUE(WaitFor([&] {
        const LinkPoll poll = link.Poll();
        samples += poll.Samples.size();
        if (states.empty() || states.back() != poll.State)
            states.push_back(poll.State);
        return samples >= 20;
    }));
    EXPECT_EQ(states, (std::vector<LinkState>{LinkState::Waiting, LinkState::Connected, LinkState::Lost,
                                              LinkState::Connected}));
    EXPECT_EQ(link.Poll().Peer, "127.0.0.1:" + std::to_string(peer.Port()));
}

// Each way a link that was heard gets lost shows in the status line with its reason while the link
// tries again, and goes to the log with the link's coming back.
TEST_F(SimLinkTest, EachLossSaysWhyInTheStatusAndTheLog) {
    const CompactFlight flight = MakeCompactFlight();
    struct Case {
        const char* name;
        testing::ScriptedFlightGear::Faults flightGear;
        bool xPlane;
        std::string status;
    };
    testing::ScriptedFlightGear::Faults closing, resetting, junk, silent;
    closing.DisconnectAt = {10};
    resetting.ResetAt = {10};
    junk.JunkLineAt = {10};
    silent.SilentAt = {10};
    const Case cases[] = {
        {"FlightGear closes", closing, false, "lost: FlightGear closed the connection, trying again"},
        {"the connection is reset", resetting, false, "lost: the FlightGear connection broke, trying again"},
        {"FlightGear answers out of step", junk, false,
         "lost: FlightGear answered out of step, trying again"},
        {"FlightGear falls silent", silent, false, "lost: no answer from FlightGear for 0.2 s, trying again"},
        {"X-Plane falls silent", {}, true, "lost: no answer from X-Plane for 0.2 s, trying again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<testing::ScriptedFlightGear> flightGear;
        std::optional<testing::ScriptedXPlane> xPlane;
        SimSettings settings;
        if (c.xPlane) {
            testing::ScriptedXPlane::Faults faults;
            faults.RestartAt = {10};
            faults.SilenceMs = 1500;
            xPlane.emplace(flight.Samples, faults, 5);
            settings.Kind = testing::XPlaneKind();
            settings.Port = xPlane->Port();
        } else {
            flightGear.emplace(flight.Samples, c.flightGear);
            settings.Kind = testing::FlightGearKind();
            settings.Port = flightGear->Port();
        }
        SimLinkSettings timing = FastTiming();
        timing.SilenceLimit = 200ms;
        timing.RetryInterval = c.xPlane ? 50ms : 300ms;
        std::vector<std::string> statuses;
        {
            FlightTracker tracker;
            tracker.Configure(settings, timing);
            std::optional<FlightFormFill> fill;
            EXPECT_TRUE(TickUntil(tracker, fill, [&] {
                const std::string status = tracker.Tick().Status;
                if (statuses.empty() || statuses.back() != status)
                    statuses.push_back(status);
                // The flight's phase follows.
                return status.rfind(c.status + "; ", 0) == 0;
            })) << ::testing::PrintToString(statuses);
            // Heard again afterwards.
            EXPECT_TRUE(TickUntil(tracker, fill, [&] { return tracker.Counters().Connections >= 2; }));
            EXPECT_TRUE(WaitFor([&] {
                tracker.Tick();
                return tracker.Tick().Status.rfind(std::string(settings.Kind->Text) + ": ", 0) == 0;
            })) << tracker.Tick().Status;
        }
        const std::string log = LogText();
        const std::string peer = "127.0.0.1:" + std::to_string(settings.Port);
        for (const std::string& line :
             {std::string("link: listening to ") + settings.Kind->Text + " at " + peer,
              std::string("link: ") + settings.Kind->Text + " connected at " + peer,
              "link: " + c.status + "; ",
              std::string("link: ") + settings.Kind->Text + " connected again at " + peer,
              std::string("link: ") + settings.Kind->Text + " ended; "})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

// When the simulator goes away altogether, the status says so first, then what trying again finds.
TEST_F(SimLinkTest, ASimulatorThatQuitsIsLostThenNothingAnswers) {
    const CompactFlight flight = MakeCompactFlight();
    std::optional<testing::ScriptedFlightGear> peer(std::in_place, flight.Samples,
                                                    testing::ScriptedFlightGear::Faults{});
    SimSettings settings;
    settings.Kind = testing::FlightGearKind();
    settings.Port = peer->Port();
    const std::string port = std::to_string(settings.Port);
    SimLinkSettings timing = FastTiming();
    timing.RetryInterval = 300ms;
    FlightTracker tracker;
    tracker.Configure(settings, timing);
    std::optional<FlightFormFill> fill;
    ASSERT_TRUE(TickUntil(tracker, fill, [&] { return tracker.Counters().Samples >= 5; }));
    peer.reset();
    std::vector<std::string> statuses;
    EXPECT_TRUE(TickUntil(tracker, fill, [&] {
        const std::string status = tracker.Tick().Status;
        if (statuses.empty() || statuses.back() != status)
            statuses.push_back(status);
        return status.rfind("lost: nothing answers", 0) == 0;
    })) << ::testing::PrintToString(statuses);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], "lost: FlightGear closed the connection, trying again");
    EXPECT_EQ(statuses.back(), "lost: nothing answers on 127.0.0.1:" + port +
                                   ": is FlightGear running with --telnet=" + port + "?");
}

// With nothing to hear, the link says why as far as it can tell, and still ends at once.
TEST_F(SimLinkTest, NothingHeardSaysWhyAndEndsAtOnce) {
    // Another program on the port: it takes the connection (the system does, for a listening socket)
    // and never answers.
    asio::io_context io;
    asio::ip::tcp::acceptor silent(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const std::uint16_t silentPort = silent.local_endpoint().port();
    struct Case {
        const char* name;
        const SimulatorKind* kind;
        std::string host;
        std::uint16_t port;
        LinkProblem problem;
    };
    const Case cases[] = {
        {"nothing listens", testing::FlightGearKind(), "127.0.0.1", testing::FreeUdpPort(),
         LinkProblem::NothingAnswers},
        {"an address nobody has", testing::FlightGearKind(), "192.0.2.1", 5401, LinkProblem::NothingAnswers},
        {"a name nobody has", testing::FlightGearKind(), "no-such-host.invalid", 5401,
         LinkProblem::NameNotFound},
        {"a program that says nothing", testing::FlightGearKind(), "127.0.0.1", silentPort,
         LinkProblem::NotTheSimulator},
        {"no X-Plane at the address", testing::XPlaneKind(), "127.0.0.1", testing::FreeUdpPort(),
         LinkProblem::NothingAnswers},
        {"an X-Plane host nobody has", testing::XPlaneKind(), "no-such-host.invalid", 49000,
         LinkProblem::NameNotFound},
        {"no X-Plane on the network", testing::XPlaneKind(), "", 49000, LinkProblem::NotOnTheNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimLinkSettings settings = FastTiming();
        settings.Kind = c.kind;
        settings.Host = c.host;
        settings.Port = c.port;
        settings.SilenceLimit = 200ms;
        settings.BeaconPort = testing::FreeUdpPort();
        SimLink link(settings);
        LinkPoll poll;
        EXPECT_TRUE(WaitFor([&] {
            poll = link.Poll();
            return poll.Problem != LinkProblem::None;
        }));
        EXPECT_EQ(poll.Problem, c.problem);
        EXPECT_EQ(poll.State, LinkState::Waiting);
        EXPECT_TRUE(poll.Samples.empty());
    }
}

// A name look-up can take the resolver's whole timeout, and the resolver cannot be interrupted.
// Ending the link (another simulator chosen, a host edited, the window closed) must not wait for it:
// the window's thread ends the link. The look-up here answers only when the test lets it; a link that
// waited for it would end only when the watchdog lets the look-up answer, after the test's patience.
TEST_F(SimLinkTest, EndingTheLinkNeverWaitsForANameLookUp) {
    struct LookUp {
        std::promise<void> started;
        std::promise<void> answer;
        std::once_flag answered;
        std::atomic<bool> linkEnded{false};
        std::atomic<bool> answeredAfterTheEnd{false};
        std::promise<void> done;
        void Answer() {
            std::call_once(answered, [this] { answer.set_value(); });
        }
    };
    auto lookUp = std::make_shared<LookUp>();
    std::shared_future<void> answer = lookUp->answer.get_future().share();
    std::future<void> started = lookUp->started.get_future();
    std::future<void> done = lookUp->done.get_future();

    SimLinkSettings settings = FastTiming();
    settings.Kind = testing::FlightGearKind();
    settings.Host = "flightsim-pc";
    settings.Port = 5401;
    settings.LookUpHost = [lookUp, answer](const std::string& host) {
        EXPECT_EQ(host, "flightsim-pc");
        lookUp->started.set_value();
        answer.wait();
        lookUp->answeredAfterTheEnd = lookUp->linkEnded.load();
        lookUp->done.set_value();
        return std::vector<std::string>{"127.0.0.1"};
    };

    std::promise<void> testEnded;
    std::thread watchdog([lookUp, ended = testEnded.get_future()] {
        if (ended.wait_for(30s) == std::future_status::timeout)
            lookUp->Answer();
    });
    {
        SimLink link(settings);
        started.wait();
        EXPECT_EQ(link.Poll().State, LinkState::Waiting);
    }
    lookUp->linkEnded = true;
    lookUp->Answer();
    done.wait();
    testEnded.set_value();
    watchdog.join();
    EXPECT_TRUE(lookUp->answeredAfterTheEnd) << "ending the link waited for the name look-up";
}

TEST(TrackerStatusTest, OneLineForEachStateOfLinkAndFlight) {
    FlightRecorder::Flight flight;
    const std::int64_t day = DaysFromCivil(2026, 3, 14) * 86400;
    flight.Out.ComputerUtc = day + 10 * 3600 + 32 * 60 + 59;
    flight.Off.ComputerUtc = day + 10 * 3600 + 45 * 60;
    flight.Touchdown.ComputerUtc = flight.On.ComputerUtc = day + 12 * 3600 + 1 * 60;
    flight.In.ComputerUtc = day + 86400 + 5 * 60;
    struct Case {
        const SimulatorKind* kind;
        LinkState state;
        LinkProblem problem;
        FlightPhase phase;
        std::string status;
    };
    const Case cases[] = {
        {nullptr, LinkState::Connected, LinkProblem::None, FlightPhase::TaxiOut, ""},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::None, FlightPhase::Parked,
         "FlightGear: waiting at 127.0.0.1:5401"},
        {testing::XPlaneKind(), LinkState::Connected, LinkProblem::None, FlightPhase::Parked,
         "X-Plane: connected"},
        {testing::FlightGearKind(), LinkState::Connected, LinkProblem::None, FlightPhase::TaxiOut,
         "FlightGear: block off 10:32 UTC"},
        {testing::FlightGearKind(), LinkState::Connected, LinkProblem::None, FlightPhase::Airborne,
         "FlightGear: block off 10:32, airborne 10:45 UTC"},
        {testing::FlightGearKind(), LinkState::Connected, LinkProblem::None, FlightPhase::Landing,
         "FlightGear: touched down 12:01 UTC"},
        {testing::FlightGearKind(), LinkState::Connected, LinkProblem::None, FlightPhase::TaxiIn,
         "FlightGear: landed 12:01 UTC"},
        {testing::FlightGearKind(), LinkState::Connected, LinkProblem::None, FlightPhase::Complete,
         "FlightGear: block on 00:05 UTC. air 1:16, block 13:32"},
        {testing::FlightGearKind(), LinkState::Lost, LinkProblem::None, FlightPhase::Airborne,
         "FlightGear: lost, trying again; block off 10:32, airborne 10:45 UTC"},
        // Lost: why, and whether the link tries again by itself or the pilot has something to mend.
        {testing::FlightGearKind(), LinkState::Lost, LinkProblem::Closed, FlightPhase::Airborne,
         "lost: FlightGear closed the connection, trying again; block off 10:32, airborne 10:45 UTC"},
        {testing::FlightGearKind(), LinkState::Lost, LinkProblem::Broken, FlightPhase::Parked,
         "lost: the FlightGear connection broke, trying again"},
        {testing::FlightGearKind(), LinkState::Lost, LinkProblem::OutOfStep, FlightPhase::Parked,
         "lost: FlightGear answered out of step, trying again"},
        {testing::XPlaneKind(), LinkState::Lost, LinkProblem::Silent, FlightPhase::TaxiOut,
         "lost: no answer from X-Plane for 5 s, trying again; block off 10:32 UTC"},
        {testing::XPlaneKind(), LinkState::Lost, LinkProblem::NothingAnswers, FlightPhase::Parked,
         "lost: nothing answers on 127.0.0.1:49000: is X-Plane running there?"},
        {testing::FlightGearKind(), LinkState::Lost, LinkProblem::NameNotFound, FlightPhase::Parked,
         "lost: host flightsim-pc not found"},
        // A connection that ends before the simulator ever answered.
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::Closed, FlightPhase::Parked,
         "127.0.0.1:5401 closed the connection: is FlightGear running with --telnet=5401?"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::Broken, FlightPhase::Parked,
         "the connection to 127.0.0.1:5401 broke: is FlightGear running with --telnet=5401?"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::None, FlightPhase::TaxiOut,
         "FlightGear: waiting at 127.0.0.1:5401; block off 10:32 UTC"},
        // While nothing is heard: what is wrong, and what to do.
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::NothingAnswers, FlightPhase::Parked,
         "nothing answers on 127.0.0.1:5401: is FlightGear running with --telnet=5401?"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::NameNotFound, FlightPhase::Parked,
         "host flightsim-pc not found"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::NameNotFound, FlightPhase::TaxiOut,
         "Host: the simulator's computer, 127.0.0.1 for this one; block off 10:32 UTC"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::NotTheSimulator, FlightPhase::Parked,
         "127.0.0.1:5401 answers, but not as FlightGear: is FlightGear running with --telnet=5401?"},
        {testing::XPlaneKind(), LinkState::Waiting, LinkProblem::NothingAnswers, FlightPhase::Parked,
         "nothing answers on 127.0.0.1:49000: is X-Plane running there?"},
        {testing::XPlaneKind(), LinkState::Waiting, LinkProblem::NotOnTheNetwork, FlightPhase::Parked,
         "X-Plane not found on the network: is it running?"},
        {testing::FlightGearKind(), LinkState::Waiting, LinkProblem::NothingAnswers, FlightPhase::Airborne,
         "nothing answers on 127.0.0.1:5401: is FlightGear running with --telnet=5401?; block off 10:32, "
         "airborne 10:45 UTC"},
    };
    for (const Case& c : cases) {
        flight.Phase = c.phase;
        LinkStatus link;
        link.Kind = c.kind;
        link.State = c.state;
        link.Problem = c.problem;
        link.Host = c.problem != LinkProblem::NameNotFound ? "127.0.0.1"
                    : c.phase == FlightPhase::Parked       ? "flightsim-pc"
                                                           : "";
        link.Port = c.kind == testing::XPlaneKind() ? 49000 : 5401;
        link.Peer = "127.0.0.1:5401";
        link.SilenceLimit = 5s;
        EXPECT_EQ(TrackerStatus(link, flight), c.status);
    }
}

} // namespace
} // namespace pimalorvesta
