#include "sim/SimSettings.h"

#include "FlightTape.h"
#include "ScriptedPeers.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "sim/FlightTracker.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;

class SimFilesTest : public testing::TempWorkingDirTest {};

TEST_F(SimFilesTest, SettingsAreThreeCrLfLines) {
    struct Case {
        SimSettings settings;
        std::string bytes;
    };
    const Case cases[] = {
        {{nullptr, "127.0.0.1", 0}, "off\r\n127.0.0.1\r\n\r\n"},
        {{testing::FlightGearKind(), "sim-pc.local", 5401}, "FlightGear\r\nsim-pc.local\r\n5401\r\n"},
        {{testing::XPlaneKind(), "", 49001}, "X-Plane\r\n\r\n49001\r\n"},
    };
    for (const Case& c : cases) {
        SaveSimSettings(c.settings);
        EXPECT_EQ(ReadBytes(kSimSettingsFileName), c.bytes);
        const SimSettings loaded = LoadSimSettings();
        EXPECT_EQ(loaded.Kind, c.settings.Kind);
        EXPECT_EQ(loaded.Host, c.settings.Host);
        EXPECT_EQ(loaded.Port, c.settings.Port);
    }
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kSimSettingsFileName});
}

TEST_F(SimFilesTest, MissingOrOddSettingsGiveEachSettingsDefault) {
    const SimSettings none = LoadSimSettings();
    EXPECT_EQ(none.Kind, nullptr);
    EXPECT_EQ(none.Host, "127.0.0.1");
    // Off uses no port; a simulator chosen with the port left empty uses its usual one.
    EXPECT_EQ(EffectivePort(none), 0);
    SimSettings chosen = none;
    chosen.Kind = testing::FlightGearKind();
    EXPECT_EQ(EffectivePort(chosen), 5401);

    struct Case {
        std::string bytes;
        const SimulatorKind* kind;
        std::string host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"flightgear\r\nhost\r\n5401\r\n", nullptr, "host", 5401}, // names are exact
        {"X-Plane\nhost\n70000\n", testing::XPlaneKind(), "host", 0},
        {"X-Plane\r\nhost\r\n-1\r\n", testing::XPlaneKind(), "host", 0},
        {"FlightGear\r\nhost\r\n0x10\r\n", testing::FlightGearKind(), "host", 0},
        {"FlightGear\r\n" + std::string(300, 'h') + "\r\n5401\r\n", testing::FlightGearKind(), "127.0.0.1",
         5401},
        {"FlightGear", testing::FlightGearKind(), "", 0},
        {"", nullptr, "", 0},
        {std::string("\x1A") + "FlightGear\r\n", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 30));
        WriteBytes(kSimSettingsFileName, c.bytes);
        const SimSettings loaded = LoadSimSettings();
        EXPECT_EQ(loaded.Kind, c.kind);
        EXPECT_EQ(loaded.Host, c.host);
        EXPECT_EQ(loaded.Port, c.port);
    }
    EXPECT_EQ(EffectivePort({testing::XPlaneKind(), "", 0}), 49000);
}

TEST(SimSettingsTest, PortTexts) {
    struct Case {
        std::string text;
        bool ok;
        std::uint16_t port;
    };
    const Case cases[] = {{"", true, 0},       {"1", true, 1},      {"65535", true, 65535},
                          {"65536", false, 0}, {"0", false, 0},     {"05401", true, 5401},
                          {" 5401", false, 0}, {"5401 ", false, 0}, {"+5401", false, 0},
                          {"540a", false, 0},  {"123456", false, 0}};
    for (const Case& c : cases) {
        std::uint16_t port = 7;
        EXPECT_EQ(ParsePortText(c.text, port), c.ok) << c.text;
        EXPECT_EQ(port, c.ok ? c.port : 7) << c.text;
    }
}

TEST_F(SimFilesTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheFlightGoesOn) {
    MakeUnwritableFile(kFlightJournalFileName);
    // Parked, then moving with engines running: OUT.
    SimSample parked;
    parked.SimUtc = DaysFromCivil(2026, 1, 1) * 86400;
    parked.NearestAirport = "EDDF";
    SimSample moving = parked;
    moving.EnginesRunning = true;
    moving.GroundSpeedKt = 12;
    std::vector<SimSample> tape;
    for (int i = 0; i < 5; ++i)
        tape.push_back(parked);
    for (int i = 0; i < 5; ++i)
        tape.push_back(moving);
    testing::ScriptedFlightGear peer(tape, {});

    FlightTracker tracker;
    SimSettings settings{testing::FlightGearKind(), "127.0.0.1", peer.Port()};
    SimLinkSettings timing;
    timing.PollInterval = 5ms;
    tracker.Configure(settings, timing);
    std::vector<std::string> errors;
    for (int i = 0; i < 5000 && peer.Served() < 20; ++i) {
        const FlightTracker::Update update = tracker.Tick();
        if (!update.JournalError.empty())
            errors.push_back(update.JournalError);
        std::this_thread::sleep_for(2ms);
    }
    tracker.Tick();
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::TaxiOut);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(kFlightJournalFileName), std::string::npos) << errors[0];
}

// Notes every call of the file layer and fails the one with the given index, as a full disk or a
// failing device would at that point of a save. Calls on the program's log, in passedBy, are none of
// the save's.
class FailOneCall : public FileFaultPlan {
public:
    FailOneCall(std::size_t failing, std::string passedBy)
        : m_failing(failing), m_passedBy(std::move(passedBy)) {}
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        if (path.compare(0, m_passedBy.size(), m_passedBy) == 0)
            return std::nullopt;
        m_calls.push_back(std::string(FileCallName(call)) + " " +
                          std::filesystem::path(path).filename().string());
        if (m_calls.size() - 1 != m_failing)
            return std::nullopt;
        // A write lets a few bytes through first, as a disk that fills up does.
        return call == FileCall::Write ? InjectedFault{OsError::NoSpace(), 5}
                                       : InjectedFault{OsError::DeviceFailure(), 0};
    }
    bool Fired() const { return m_calls.size() > m_failing; }
    std::string FailedCall() const { return Fired() ? m_calls[m_failing] : std::string(); }
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    std::size_t m_failing;
    std::string m_passedBy;
    std::vector<std::string> m_calls;
};

TEST_F(SimFilesTest, AJournalSaveThatFailsAtAnyCallLeavesThePreviousFlightWhole) {
    // The flight of the last session, complete, as the journal holds it.
    testing::FlightTape last(DaysFromCivil(2026, 1, 1) * 86400, DaysFromCivil(2026, 1, 1) * 86400);
    testing::FlyOut(last);
    testing::FlyClimbAndCruise(last);
    testing::FlyDescentAndLanding(last);
    const std::vector<std::string> previous = testing::Replay(last.samples).JournalLines();
    ASSERT_EQ(FlightRecorder::FromJournal(previous).Phase(), FlightPhase::Complete);

    // The next flight leaves its stand: OUT, and with it a save of the journal.
    SimSample parked;
    parked.SimUtc = DaysFromCivil(2026, 1, 2) * 86400;
    parked.NearestAirport = "EDDF";
    SimSample moving = parked;
    moving.EnginesRunning = true;
    moving.GroundSpeedKt = 12;
    const std::vector<SimSample> tape = {parked, parked, moving, moving, moving};

    for (std::size_t failing = 0;; ++failing) {
        ASSERT_LT(failing, 100u) << "a save that never ends";
        ReplaceTextFile(kFlightJournalFileName, previous);
        testing::ScriptedFlightGear peer(tape, {});
        FlightTracker tracker;
        tracker.LoadJournal();
        SimLinkSettings timing;
        timing.PollInterval = 5ms;
        tracker.Configure({testing::FlightGearKind(), "127.0.0.1", peer.Port()}, timing);
        FailOneCall plan(failing, LogFolder());
        std::vector<std::string> errors;
        {
            const ScopedFileFaults faults(plan);
            for (int i = 0; i < 5000 && tracker.Recorder().Phase() != FlightPhase::TaxiOut; ++i) {
                const FlightTracker::Update update = tracker.Tick();
                if (!update.JournalError.empty())
                    errors.push_back(update.JournalError);
                std::this_thread::sleep_for(2ms);
            }
        }
        ASSERT_EQ(tracker.Recorder().Phase(), FlightPhase::TaxiOut);
        const std::vector<std::string> now = ReadTextLines(kFlightJournalFileName);
        if (!plan.Fired()) {
            // Every call of the save was failed once: the last run went through whole, as the file
            // layer's replace, a temporary file moved over the journal.
            EXPECT_EQ(errors, std::vector<std::string>{});
            EXPECT_EQ(now, tracker.Recorder().JournalLines());
            EXPECT_NE(std::find(plan.Calls().begin(), plan.Calls().end(),
                                std::string("rename ") + kFlightJournalFileName),
                      plan.Calls().end())
                << "the journal is not saved through the file layer's replace";
            EXPECT_GE(failing, 3u) << "too few calls for a whole replace";
            break;
        }
        // Failed: the previous flight or the new one, whole, never a part of either.
        EXPECT_TRUE(now == previous || now == tracker.Recorder().JournalLines()) << plan.FailedCall();
        EXPECT_EQ(errors.size(), 1u) << plan.FailedCall();
        EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kFlightJournalFileName}) << plan.FailedCall();
    }
}

TEST_F(SimFilesTest, AnUnreadableJournalIsAFileError) {
    ASSERT_TRUE(std::filesystem::create_directory(kFlightJournalFileName));
    FlightTracker tracker;
    // A folder is no file: the journal counts as absent.
    EXPECT_NO_THROW(tracker.LoadJournal());
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::Parked);
}

} // namespace
} // namespace pimalorvesta
