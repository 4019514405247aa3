#include "sim/FlightRecorder.h"

#include "FlightTape.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace pimalorvesta {
namespace {

using testing::FlightTape;

constexpr std::int64_t kDay = 86400;
const std::int64_t kMorning = DaysFromCivil(2026, 3, 14) * kDay + 10 * 3600; // 10:00:00 UTC
// The simulator's clock set to another time of day than the computer's.
const std::int64_t kSimMorning = kMorning + 5 * 3600 - 17;

FlightTape NewTape(std::int64_t computerStart = kMorning, std::int64_t simStart = kSimMorning) {
    return FlightTape(computerStart, simStart);
}

// The computer time of the next sample when the tape holds with step.
std::int64_t Next(const FlightTape& tape, int step = 1) {
    return tape.state.ComputerUtc + step;
}

TEST(FlightRecorderTest, GateToGateFlightGivesBlockTimesFuelAltitudeAndCruiseSpeed) {
    FlightTape tape = NewTape();
    const auto [out, off] = testing::FlyOut(tape);
    testing::FlyClimbAndCruise(tape);
    tape.Fly(300, -1400).Hold(1500, 5);
    const std::int64_t on = Next(tape);
    tape.state.AltitudeFt = 13;
    tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(20);
    tape.Taxi(30).Hold(10);
    tape.state.NearestAirport = "KLAX";
    tape.Taxi().Hold(300, 5);
    tape.Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(30);
    const std::int64_t in = Next(tape);
    tape.Parked().Hold(30);

    const FlightRecorder recorder = testing::Replay(tape.samples);
    const auto& flight = recorder.Current();
    ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
    EXPECT_EQ(flight.Out.ComputerUtc, out);
    EXPECT_EQ(flight.Off.ComputerUtc, off);
    EXPECT_EQ(flight.On.ComputerUtc, on);
    EXPECT_EQ(flight.In.ComputerUtc, in);
    // Both clocks are kept: the simulator's runs 5 hours less 17 seconds ahead here.
    for (const PhaseTime* t : {&flight.Out, &flight.Off, &flight.On, &flight.In})
        EXPECT_EQ(t->SimUtc - t->ComputerUtc, kSimMorning - kMorning);
    EXPECT_EQ(flight.DepartureAirport, "KSFO");
    EXPECT_EQ(flight.DestinationAirport, "KLAX");
    EXPECT_DOUBLE_EQ(flight.HighestAltitudeFt, 36000);
    EXPECT_EQ(flight.TouchAndGoes, 0);
    EXPECT_EQ(flight.Jumps, 0);

    // Fuel burns at half a gallon a second with the engines running: from OUT to the last sample
    // before the engines stopped.
    const double burnt = 0.5 * static_cast<double>((in - 1) - out);
    EXPECT_DOUBLE_EQ(flight.FuelAtOut - flight.FuelAtIn, burnt);

    const auto fill = recorder.FormFill();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->DepartureHours + ":" + fill->DepartureMinutes, "10:01"); // 10:01:35
    EXPECT_EQ(fill->ArrivalHours + ":" + fill->ArrivalMinutes, "11:58");     // 11:58:01
    EXPECT_EQ(fill->TimeZoneChange, "0");
    EXPECT_EQ(fill->Fuel, "3493"); // 3492.5 rounded
    EXPECT_EQ(fill->Altitude, "36000");
    EXPECT_EQ(fill->Speed, std::optional<std::string>("450"));
    EXPECT_EQ(fill->Departure, std::optional<std::string>("KSFO"));
    EXPECT_EQ(fill->Destination, std::optional<std::string>("KLAX"));
}

struct Expected {
    std::optional<std::int64_t> Out, Off, On, In; // computer times; nothing: not recorded
    FlightPhase Phase = FlightPhase::Complete;
    int TouchAndGoes = 0;
    int Jumps = 0;
    std::string Departure = "KSFO";
    std::optional<int> CruiseKt = 450;
};

struct Case {
    const char* name;
    std::function<Expected(FlightTape&)> fly;
};

// Up to the end of the cruise, recording OUT and OFF in expected.
void ToCruiseEnd(FlightTape& tape, Expected& expected) {
    const auto [out, off] = testing::FlyOut(tape);
    expected.Out = out;
    expected.Off = off;
    testing::FlyClimbAndCruise(tape);
}

// Descent, a landing that stays down, taxi and engines off, recording ON and IN.
void LandAndPark(FlightTape& tape, Expected& expected) {
    tape.Fly(300, -1400).Hold(1500, 5);
    tape.state.AltitudeFt = 13;
    expected.On = Next(tape);
    tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(20);
    tape.Taxi(30).Hold(10).Taxi().Hold(120, 5);
    tape.Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(10);
    expected.In = Next(tape);
    tape.Parked().Hold(30);
}

TEST(FlightRecorderTest, EdgeCasesOfARealFlight) {
    const Case cases[] = {
        {"a bounced landing is one landing, from its first touch",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Fly(300, -1400).Hold(1500, 5);
             tape.state.AltitudeFt = 13;
             e.On = Next(tape);
             tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(2);
             tape.Fly(125, 0).Hold(3); // back in the air for three seconds
             tape.Fly(120, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(15);
             tape.Taxi().Hold(120, 5).Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(5);
             e.In = Next(tape);
             tape.Parked().Hold(10);
             return e;
         }},
        {"a touch-and-go is no landing; the flight ends at the last one",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Fly(300, -1400).Hold(1500, 5);
             tape.state.AltitudeFt = 13;
             tape.Fly(110, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(8);
             tape.Fly(120, 800).Hold(300, 5).Fly(110, 0).Hold(300, 5).Fly(100, -800).Hold(300, 5);
             tape.state.AltitudeFt = 13;
             e.On = Next(tape);
             tape.Fly(100, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(70);
             tape.Taxi().Hold(60, 5).Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(5);
             e.In = Next(tape);
             tape.Parked().Hold(10);
             e.TouchAndGoes = 1;
             return e;
         }},
        {"a paused simulator records nothing, whatever its frozen figures say",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Set([](SimSample& s) {
                     s.Paused = true;
                     s.OnGround = true;
                     s.EnginesRunning = false;
                     s.GroundSpeedKt = 0;
                     s.TrueAirspeedKt = 0;
                 })
                 .Hold(1800, 5);
             tape.Set([](SimSample& s) { s.Paused = false; });
             tape.Fly(450, 0).Hold(600, 5);
             LandAndPark(tape, e);
             return e;
         }},
        {"moved to another stand before take-off: the flight starts from there",
         [](FlightTape& tape) {
             Expected e;
             tape.Parked().Hold(30);
             tape.Set([](SimSample& s) { s.EnginesRunning = true; }).Taxi().Hold(60, 5);
             tape.Set([](SimSample& s) {
                     s.LatitudeDeg += 0.2;
                     s.NearestAirport = "KOAK";
                     s.GroundSpeedKt = 0;
                 })
                 .Hold(60);
             e.Out = Next(tape, 5);
             tape.Taxi().Hold(120, 5).Taxi(140).Hold(20);
             e.Off = Next(tape, 5);
             tape.state.NearestAirport.clear();
             testing::FlyClimbAndCruise(tape);
             LandAndPark(tape, e);
             e.Departure = "KOAK";
             return e;
         }},
        {"a jump ahead in the air keeps the flight",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Set([](SimSample& s) { s.LatitudeDeg += 5; }).Fly(450, 0).Hold(600, 5);
             LandAndPark(tape, e);
             e.Jumps = 1;
             return e;
         }},
        {"put back on the ground in flight: the pilot restarted, and the new flight counts",
         [](FlightTape& tape) {
             Expected first;
             ToCruiseEnd(tape, first);
             tape.Set([](SimSample& s) {
                 s.LatitudeDeg = 37.6;
                 s.AltitudeFt = 13;
                 s.NearestAirport = "KSFO";
             });
             tape.Taxi(0).Hold(60);
             Expected e;
             e.Out = Next(tape, 5);
             tape.Taxi().Hold(120, 5).Taxi(140).Hold(20);
             e.Off = Next(tape, 5);
             tape.state.NearestAirport.clear();
             tape.Fly(250, 1000).Hold(600, 5).Fly(300, 0).Hold(1200, 5);
             LandAndPark(tape, e);
             e.CruiseKt = 300;
             return e;
         }},
        {"a connection lost in the cruise and back after the landing",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Fly(300, -1400).Hold(1500, 5);
             tape.state.AltitudeFt = 13;
             tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(20);
             const std::int64_t gapEnd = tape.state.ComputerUtc;
             // Nothing heard from the last half hour of the cruise until the landing roll ended.
             const std::int64_t gapStart = gapEnd - 1500 - 20 - 1800;
             tape.samples.erase(std::remove_if(tape.samples.begin(), tape.samples.end(),
                                               [&](const SimSample& s) {
                                                   return s.ComputerUtc > gapStart && s.ComputerUtc <= gapEnd;
                                               }),
                                tape.samples.end());
             e.On = Next(tape); // the first sample back, on the ground at taxi speed
             tape.Taxi(30)
                 .Hold(10)
                 .Taxi()
                 .Hold(120, 5)
                 .Set([](SimSample& s) { s.GroundSpeedKt = 0; })
                 .Hold(5);
             e.In = Next(tape);
             tape.Parked().Hold(10);
             return e;
         }},
        {"taxied back to the stand without taking off: no flight",
         [](FlightTape& tape) {
             Expected e;
             tape.Parked().Hold(30);
             tape.Set([](SimSample& s) { s.EnginesRunning = true; }).Taxi().Hold(120, 5);
             tape.Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(10);
             tape.Parked().Hold(30);
             e.Phase = FlightPhase::Parked;
             e.Departure = "";
             e.CruiseKt.reset();
             return e;
         }},
        {"a take-off and a stop on the runway, then flying on: the full-stop landing was not the last",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Fly(300, -1400).Hold(1500, 5);
             tape.state.AltitudeFt = 13;
             tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(5);
             tape.Taxi(20).Hold(30).Taxi(120).Hold(20);
             tape.Fly(130, 800).Hold(300, 5).Fly(100, -800).Hold(300, 5);
             tape.state.AltitudeFt = 13;
             e.On = Next(tape);
             tape.Fly(100, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(5);
             tape.Taxi(20).Hold(30).Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(5);
             e.In = Next(tape);
             tape.Parked().Hold(10);
             e.TouchAndGoes = 1;
             return e;
         }},
        {"the landing roll lasts long at speed: after a minute on the ground it is a landing",
         [](FlightTape& tape) {
             Expected e;
             ToCruiseEnd(tape, e);
             tape.Fly(300, -1400).Hold(1500, 5);
             tape.state.AltitudeFt = 13;
             e.On = Next(tape);
             tape.Fly(90, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(59);
             tape.Hold(2);
             tape.Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(5);
             e.In = Next(tape);
             tape.Parked().Hold(10);
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTape tape = NewTape();
        const Expected e = c.fly(tape);
        const FlightRecorder recorder = testing::Replay(tape.samples);
        const auto& f = recorder.Current();
        EXPECT_EQ(recorder.Phase(), e.Phase);
        auto recorded = [&](const PhaseTime& t, bool reached) {
            return reached ? std::optional<std::int64_t>(t.ComputerUtc) : std::nullopt;
        };
        const bool done = recorder.Phase() == FlightPhase::Complete;
        EXPECT_EQ(recorded(f.Out, recorder.Phase() != FlightPhase::Parked), e.Out);
        EXPECT_EQ(recorded(f.Off, recorder.Phase() != FlightPhase::Parked), e.Off);
        EXPECT_EQ(recorded(f.On, done), e.On);
        EXPECT_EQ(recorded(f.In, done), e.In);
        EXPECT_EQ(f.TouchAndGoes, e.TouchAndGoes);
        EXPECT_EQ(f.Jumps, e.Jumps);
        EXPECT_EQ(f.DepartureAirport, e.Departure);
        EXPECT_EQ(recorder.CruiseSpeedKt(), e.CruiseKt);
        EXPECT_EQ(recorder.FormFill().has_value(), done);
    }
}

TEST(FlightRecorderTest, AFlightAcrossMidnightUtcFillsTheClockTimesOfEachDay) {
    FlightTape tape = NewTape(kMorning + 13 * 3600, kSimMorning); // OUT 23:01:35, IN 00:58:01
    testing::FlyOut(tape);
    testing::FlyClimbAndCruise(tape);
    testing::FlyDescentAndLanding(tape);
    const FlightRecorder recorder = testing::Replay(tape.samples);
    const auto fill = recorder.FormFill();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->DepartureHours + ":" + fill->DepartureMinutes, "23:01");
    EXPECT_EQ(fill->ArrivalHours + ":" + fill->ArrivalMinutes, "00:58");
    EXPECT_EQ(recorder.Current().In.ComputerUtc / kDay, recorder.Current().Out.ComputerUtc / kDay + 1);
}

TEST(FlightRecorderTest, TheSimulatorsTimeAccelerationShowsInItsClockOnly) {
    FlightTape tape = NewTape();
    tape.SimSecondsPerSecond = 4;
    testing::FlyOut(tape);
    testing::FlyClimbAndCruise(tape);
    testing::FlyDescentAndLanding(tape);
    const FlightRecorder recorder = testing::Replay(tape.samples);
    const auto& f = recorder.Current();
    ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
    EXPECT_EQ(f.In.SimUtc - f.Out.SimUtc, 4 * (f.In.ComputerUtc - f.Out.ComputerUtc));
    // Four times the distance per sample is still flight, not a jump.
    EXPECT_EQ(f.Jumps, 0);
    EXPECT_EQ(recorder.CruiseSpeedKt(), 450);
}

TEST(FlightRecorderTest, CruiseSpeedIsTheMedianOfTheBandFlownLevelLongest) {
    FlightTape tape = NewTape();
    testing::FlyOut(tape);
    tape.Fly(250, 1500).Hold(400, 5);
    tape.state.AltitudeFt = 10000;
    tape.Fly(280, 0).Hold(300, 5); // a short level-off lower down
    tape.Fly(300, 1500).Hold(800, 5);
    tape.state.AltitudeFt = 30000;
    tape.Fly(440, 0).Hold(1000, 5).Fly(460, 0).Hold(1200, 5).Fly(455, 0).Hold(500, 5);
    testing::FlyDescentAndLanding(tape);
    const FlightRecorder recorder = testing::Replay(tape.samples);
    EXPECT_EQ(recorder.CruiseSpeedKt(), 455);
    EXPECT_EQ(recorder.FormFill()->Speed, std::optional<std::string>("455"));
}

TEST(FlightRecorderTest, AJournalContinuesTheFlightAsIfNothingHadStopped) {
    FlightTape tape = NewTape();
    testing::FlyOut(tape);
    testing::FlyClimbAndCruise(tape);
    testing::FlyDescentAndLanding(tape);
    const FlightRecorder whole = testing::Replay(tape.samples);

    // Stopped in every phase in turn: the journal of the moment, then the rest of the samples.
    for (std::size_t stop : {std::size_t(5), std::size_t(100), std::size_t(300), std::size_t(1000),
                             std::size_t(1350), std::size_t(1396), std::size_t(1420)}) {
        SCOPED_TRACE(stop);
        ASSERT_LT(stop, tape.samples.size());
        const std::vector<SimSample> before(tape.samples.begin(), tape.samples.begin() + stop);
        const std::vector<SimSample> after(tape.samples.begin() + stop, tape.samples.end());
        const FlightRecorder first = testing::Replay(before);
        const FlightRecorder continued =
            testing::Replay(after, FlightRecorder::FromJournal(first.JournalLines()));
        // The phases and figures come out the same; only the level time between the last sample
        // before the stop and the first after it is not known to have been level.
        auto withoutLevel = [](std::vector<std::string> lines) {
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.rfind("level ", 0) == 0; }),
                        lines.end());
            return lines;
        };
        EXPECT_EQ(withoutLevel(continued.JournalLines()), withoutLevel(whole.JournalLines()));
        const double levelWhole = whole.Current().LevelSeconds.at(36).at(450);
        const double levelContinued = continued.Current().LevelSeconds.at(36).at(450);
        EXPECT_GE(levelContinued, levelWhole - 5);
        EXPECT_LE(levelContinued, levelWhole);
        EXPECT_EQ(continued.CruiseSpeedKt(), 450);
    }
}

TEST(FlightRecorderTest, JournalLinesNameEveryFigure) {
    FlightTape tape = NewTape();
    testing::FlyOut(tape);
    tape.Fly(280, 1800).Hold(20, 5).Fly(300, 0).Hold(10, 5);
    const FlightRecorder recorder = testing::Replay(tape.samples);
    const std::int64_t out = kMorning + 95, off = kMorning + 425;
    const std::int64_t sim = kSimMorning - kMorning;
    const std::vector<std::string> expected = {
        "Pimalorvesta flight journal 1",
        "phase airborne",
        "out " + std::to_string(out) + " " + std::to_string(out + sim),
        "off " + std::to_string(off) + " " + std::to_string(off + sim),
        "touchdown 0 0",
        "on 0 0",
        "in 0 0",
        "last-ground 0",
        "ground-since 0",
        "fuel-out 4967.500",
        "fuel-in 0.000",
        "highest 600.000",
        "departure KSFO",
        "destination ",
        "touch-and-goes 0",
        "jumps 0",
        "level 1 300 10.000",
        "track-step 5",
        // OUT: a phase, so a dense point; taxiing slowly, a point every five seconds.
        "point " + std::to_string(out) + " " + std::to_string(out + sim) +
            " 37.600347 -122.400000 0.0 15.0 4967.5 gd",
        "point " + std::to_string(out + 5) + " " + std::to_string(out + 5 + sim) +
            " 37.600694 -122.400000 0.0 15.0 4965.0 gs",
    };
    const std::vector<std::string> lines = recorder.JournalLines();
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    // The take-off roll is near the ground, a point a second; OFF is a phase; the climb-out is dense.
    const std::string offPoint = "point " + std::to_string(off) + " " + std::to_string(off + sim) + " ";
    const auto atOff = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.rfind(offPoint, 0) == 0; });
    ASSERT_NE(atOff, lines.end());
    EXPECT_EQ(atOff->substr(atOff->size() - 3), " ad");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 3), " ad");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("point ", 0) == 0; }),
              static_cast<std::ptrdiff_t>(recorder.Current().Track.Points().size()));
}

TEST(FlightRecorderTest, AJournalThatIsNotOneStartsWithNoFlight) {
    FlightTape tape = NewTape();
    testing::FlyOut(tape);
    tape.Fly(280, 1800).Hold(20, 5).Fly(300, 0).Hold(10, 5);
    const std::vector<std::string> good = testing::Replay(tape.samples).JournalLines();
    ASSERT_EQ(FlightRecorder::FromJournal(good).Phase(), FlightPhase::Airborne);

    struct Change {
        const char* name;
        std::size_t line;
        std::string text;
    };
    const Change changes[] = {
        {"another header", 0, "Pimalorvesta flight journal 2"},
        {"an unknown phase", 1, "phase cruising"},
        {"a time that is no number", 2, "out 17x 5"},
        {"a time too long for any clock", 2, "out 99999999999999999999 5"},
        {"a missing time", 3, "off 5"},
        {"a decimal comma", 9, "fuel-out 4967,5"},
        {"an endless figure", 11, "highest 1e400"},
        {"not a number at all", 11, "highest nan"},
        {"an airport that no simulator names", 12, "departure K SFO"},
        {"an airport with a control character", 12, std::string("departure KS\x01O")},
        {"a negative count", 14, "touch-and-goes -1"},
        {"a band above any aircraft", 16, "level 900 300 5.000"},
        {"a track step of none", 17, "track-step 0"},
        {"a point past the pole", 18, "point 1 2 91.000000 0.000000 0.0 0.0 0.0 gd"},
        {"a point neither on the ground nor in the air", 18, "point 1 2 1.000000 1.000000 0.0 0.0 0.0 xd"},
        {"a point short of a figure", 18, "point 1 2 1.000000 1.000000 0.0 0.0 gd"},
        {"a point with an endless altitude", 18, "point 1 2 1.000000 1.000000 1e400 0.0 0.0 gd"},
        {"negative seconds", 16, "level 1 300 -5.000"},
        {"an unknown line", 16, "wind 270 15"},
        {"an empty line", 16, ""},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = good;
        lines[c.line] = c.text;
        const FlightRecorder recorder = FlightRecorder::FromJournal(lines);
        EXPECT_EQ(recorder.Phase(), FlightPhase::Parked);
        EXPECT_EQ(recorder.Current().Out.ComputerUtc, 0);
    }
    EXPECT_EQ(FlightRecorder::FromJournal({}).Phase(), FlightPhase::Parked);
    EXPECT_EQ(FlightRecorder::FromJournal({good[0]}).Phase(), FlightPhase::Parked);
}

// A peer may send an altitude or a fuel quantity within its parser's bounds (metres, kilograms) that
// is larger still in feet or gallons. Such a sample is junk: the flight goes on as if it had not come,
// and the journal of the moment still reads back as the same flight.
TEST(FlightRecorderTest, FiguresNoAircraftShowsAreNotTaken) {
    const struct {
        const char* name;
        double altitudeFt;
        double fuelGallons;
    } junk[] = {
        {"far below the sea", -21801486.22, 5000},
        {"far above any aircraft", 3.28e7, 5000},
        {"more fuel than any tank", 1000, 1.25e7},
        {"less fuel than none", 1000, -1.25e7},
    };
    for (const auto& j : junk) {
        SCOPED_TRACE(j.name);
        // Parked, the first move under own power (which would start the flight) and the cruise.
        for (const std::size_t taken : {std::size_t(10), std::size_t(90), std::size_t(300)}) {
            SCOPED_TRACE(taken);
            FlightTape tape = NewTape();
            testing::FlyOut(tape);
            testing::FlyClimbAndCruise(tape);
            FlightRecorder recorder =
                testing::Replay(std::vector<SimSample>(tape.samples.begin(), tape.samples.begin() + taken));
            const std::vector<std::string> before = recorder.JournalLines();

            SimSample sample = tape.samples[taken];
            sample.AltitudeFt = j.altitudeFt;
            sample.FuelGallons = j.fuelGallons;
            EXPECT_FALSE(recorder.Take(sample));
            EXPECT_EQ(recorder.JournalLines(), before);
            EXPECT_EQ(FlightRecorder::FromJournal(recorder.JournalLines()).JournalLines(), before);
        }
    }
}

// The figures are the flight's, whole: cutting one to a field's width would enter a wrong figure. The
// report window keeps a field as it is when its figure does not fit, and says so.
TEST(FlightRecorderTest, FormFiguresAreTheFlightsEvenWhenNoFieldHoldsThem) {
    FlightTape tape = NewTape();
    tape.state.FuelGallons = 900000;
    tape.BurnGallonsPerSecond = 50;
    testing::FlyOut(tape);
    tape.Fly(250, 30000).Hold(600, 5); // up to 300,000 ft
    tape.Fly(1400, 0).Hold(600, 5);
    testing::FlyDescentAndLanding(tape);
    const auto fill = testing::Replay(tape.samples).FormFill();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->Fuel, "169250");
    EXPECT_EQ(fill->Altitude, "300000");
    // So high is beyond any aircraft: not counted as cruise.
    EXPECT_FALSE(fill->Speed);
}

TEST(FlightRecorderTest, TheFormTakesTheHighestAltitudeToTheNearestHundredFeet) {
    const struct {
        double highestFt;
        const char* altitude;
    } cases[] = {
        {36000, "36000"}, {36049, "36000"}, {36050, "36100"}, {36080, "36100"},
        {12375, "12400"}, {12325, "12300"}, {950, "1000"},    {99949, "99900"},
    };
    for (const auto& c : cases) {
        FlightTape tape = NewTape();
        testing::FlyOut(tape);
        tape.Fly(250, 0).Hold(60, 5);
        tape.state.AltitudeFt = c.highestFt;
        tape.Fly(250, 0).Hold(600, 5);
        tape.state.AltitudeFt = c.highestFt / 2;
        testing::FlyDescentAndLanding(tape);
        const FlightRecorder recorder = testing::Replay(tape.samples);
        EXPECT_DOUBLE_EQ(recorder.Current().HighestAltitudeFt, c.highestFt);
        const auto fill = recorder.FormFill();
        ASSERT_TRUE(fill) << c.highestFt;
        EXPECT_EQ(fill->Altitude, c.altitude) << c.highestFt;
    }
}

} // namespace
} // namespace pimalorvesta

namespace pimalorvesta {
namespace {

// One sample of a touchdown: in the air or on the wheels, with what the simulator says then.
struct TouchSample {
    bool OnGround;
    double Fpm;
    double Load;
    double Pitch = 2;
    double Bank = 0;
    double Knots = 130;
};

// From the cruise to a short final at 1,000 ft and 700 fpm down, a sample a second.
void ToShortFinal(FlightTape& tape, Expected& expected) {
    ToCruiseEnd(tape, expected);
    tape.Fly(300, -1400).Hold(1500, 5);
    tape.state.AltitudeFt = 1000;
    tape.Fly(140, -700).Hold(60);
}

// Plays the samples a second apart, on the ground at 13 ft.
void PlayTouch(FlightTape& tape, const std::vector<TouchSample>& touch) {
    for (const TouchSample& t : touch) {
        tape.ClimbFpm = 0;
        tape.Set([&t](SimSample& s) {
                s.OnGround = t.OnGround;
                s.EnginesRunning = true;
                s.VerticalSpeedFpm = t.Fpm;
                s.NormalLoadG = t.Load;
                s.PitchDeg = t.Pitch;
                s.BankDeg = t.Bank;
                s.GroundSpeedKt = t.Knots;
                s.TrueAirspeedKt = t.Knots;
                s.AltitudeFt = t.OnGround ? 13 : 20;
            })
            .Hold(1);
    }
}

// The roll-out, the taxi and the engines off.
void RollOutAndPark(FlightTape& tape, Expected& expected) {
    tape.Set([](SimSample& s) {
            s.PitchDeg = 0;
            s.BankDeg = 0;
            s.NormalLoadG = 1.0;
        })
        .Taxi(60)
        .Hold(15)
        .Taxi()
        .Hold(60, 5)
        .Set([](SimSample& s) { s.GroundSpeedKt = 0; })
        .Hold(5);
    expected.In = Next(tape);
    tape.Parked().Hold(10);
}

struct Landing {
    double Fpm;
    std::optional<double> Load;
    double Pitch, Bank, Knots;
    int Bounces;
    int TouchAndGoes = 0;
};

struct TouchCase {
    const char* name;
    std::function<Expected(FlightTape&)> fly;
    Landing expected;
};

TEST(FlightRecorderTest, TouchdownsGiveTheLandingsFiguresOfItsFirstTouch) {
    const TouchCase cases[] = {
        {"a firm landing: the sink of the last sample in the air, the peak load after the touch",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -560, 1.02, 3}, {false, -620, 1.05, 2.5, 0.4, 138}});
             e.On = Next(tape);
             PlayTouch(tape,
                       {{true, -180, 1.41, 2.2, 0.3, 137}, {true, -20, 1.62, 1, 0, 134}, {true, 0, 1.1}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-620, 1.62, 2.2, 0.3, 137, 0}},
        {"a butter landing",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -150, 1.01, 5}, {false, -85, 1.02, 5.5}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -40, 1.04, 5.2, -0.2, 112}, {true, 0, 1.03, 3}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-85, 1.04, 5.2, -0.2, 112, 0}},
        {"a bounce: the first touch's figures, and one bounce counted",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -410, 1.0}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -200, 1.45, 3, 1, 131},
                              {false, 150, 0.9},
                              {false, 60, 0.95},
                              {false, -300, 1.0},
                              {true, -250, 1.9, 4, 2, 120}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-410, 1.45, 3, 1, 131, 1}},
        {"two bounces: still the first touch's figures",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -480, 1.0}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -300, 1.55, 2, 0, 128},
                              {false, 200, 0.8},
                              {false, -100, 0.9},
                              {false, -350, 1.0},
                              {true, -200, 1.7},
                              {false, 80, 0.9},
                              {true, -90, 1.2}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-480, 1.55, 2, 0, 128, 2}},
        {"a touch-and-go is not the landing: the landing after it is",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -700, 1.0}, {true, -300, 2.1, 1, 0, 120}, {true, 0, 1.2}});
             tape.Fly(120, 800).Hold(300, 5).Fly(110, 0).Hold(300, 5).Fly(100, -600).Hold(60);
             PlayTouch(tape, {{false, -230, 1.01, 4}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -100, 1.21, 4.5, 0, 95}, {true, 0, 1.05}});
             RollOutAndPark(tape, e);
             e.TouchAndGoes = 1;
             return e;
         },
         {-230, 1.21, 4.5, 0, 95, 0, 1}},
        {"a crosswind landing on one wheel: the bank at the touch",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -260, 1.03, 3, -5.5}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -210, 1.33, 2.8, -4.5, 126}, {true, 0, 1.1, 2, -1}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-260, 1.33, 2.8, -4.5, 126, 0}},
        {"a landing after a pause on short final: the frozen figures count for nothing",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             tape.Set([](SimSample& s) {
                     s.Paused = true;
                     s.OnGround = true;
                     s.VerticalSpeedFpm = -3000;
                     s.NormalLoadG = 4.0;
                 })
                 .Hold(600, 5);
             tape.Set([](SimSample& s) { s.Paused = false; });
             PlayTouch(tape, {{false, -350, 1.0}});
             e.On = Next(tape);
             PlayTouch(tape, {{true, -150, 1.28, 3, 0.5, 125}, {true, 0, 1.0}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-350, 1.28, 3, 0.5, 125, 0}},
        {"a gap in the samples at the touch: the approach long before says nothing of it",
         [](FlightTape& tape) {
             Expected e;
             ToShortFinal(tape, e);
             PlayTouch(tape, {{false, -900, 1.0}});
             // Nothing heard for the next five seconds.
             tape.state.ComputerUtc += 5;
             tape.state.SimUtc += 5;
             e.On = Next(tape);
             PlayTouch(tape, {{true, -240, 1.36, 2, 0, 122}, {true, 0, 1.0}});
             RollOutAndPark(tape, e);
             return e;
         },
         {-240, 1.36, 2, 0, 122, 0}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTape tape = NewTape();
        const Expected e = c.fly(tape);
        const FlightRecorder recorder = testing::Replay(tape.samples);
        const auto& f = recorder.Current();
        ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
        EXPECT_EQ(f.On.ComputerUtc, e.On);
        EXPECT_EQ(f.In.ComputerUtc, e.In);
        EXPECT_EQ(f.TouchAndGoes, c.expected.TouchAndGoes);
        ASSERT_TRUE(f.Landing.Recorded);
        EXPECT_DOUBLE_EQ(f.Landing.VerticalSpeedFpm, c.expected.Fpm);
        EXPECT_EQ(f.Landing.PeakLoadG, c.expected.Load);
        EXPECT_DOUBLE_EQ(f.Landing.PitchDeg, c.expected.Pitch);
        EXPECT_DOUBLE_EQ(f.Landing.BankDeg, c.expected.Bank);
        EXPECT_DOUBLE_EQ(f.Landing.GroundSpeedKt, c.expected.Knots);
        EXPECT_EQ(f.Landing.Bounces, c.expected.Bounces);
        // The journal keeps the landing as it was.
        const FlightRecorder again = FlightRecorder::FromJournal(recorder.JournalLines());
        EXPECT_EQ(again.JournalLines(), recorder.JournalLines());
        EXPECT_EQ(again.Current().Landing.Bounces, c.expected.Bounces);
        EXPECT_EQ(again.Current().Landing.PeakLoadG, c.expected.Load);
    }
}

TEST(FlightRecorderTest, ASimulatorThatPublishesNoLoadGivesTheLandingWithoutIt) {
    FlightTape tape = NewTape();
    Expected e;
    ToShortFinal(tape, e);
    tape.Set([](SimSample& s) {
            s.OnGround = true;
            s.VerticalSpeedFpm = -190;
            s.GroundSpeedKt = 130;
        })
        .Hold(3);
    RollOutAndPark(tape, e);
    for (SimSample& s : tape.samples)
        s.NormalLoadG.reset();
    const FlightRecorder recorder = testing::Replay(tape.samples);
    ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
    EXPECT_FALSE(recorder.Current().Landing.PeakLoadG);
    EXPECT_EQ(LandingLine(recorder.Current())
                  .rfind("Landed \xE2\x88\x92"
                         "700 fpm, 0 bounces; air ",
                         0),
              0u)
        << LandingLine(recorder.Current());
    const FlightRecorder again = FlightRecorder::FromJournal(recorder.JournalLines());
    EXPECT_EQ(again.JournalLines(), recorder.JournalLines());
}

TEST(FlightRecorderTest, TheLandingLineGivesTheLandingAndBothTimes) {
    FlightRecorder::Flight f;
    f.Phase = FlightPhase::Complete;
    f.Out.ComputerUtc = kMorning;
    f.Off.ComputerUtc = kMorning + 9 * 60 + 10;
    f.On.ComputerUtc = f.Off.ComputerUtc + 1 * 3600 + 47 * 60 + 20; // 1:47:20
    f.In.ComputerUtc = kMorning + 2 * 3600 + 4 * 60 + 31;           // 2:04:31, to the nearest minute
    f.Landing.Recorded = true;
    f.Landing.VerticalSpeedFpm = -142.4;
    f.Landing.PeakLoadG = 1.184;
    f.Landing.Bounces = 1;
    EXPECT_EQ(LandingLine(f), "Landed \xE2\x88\x92"
                              "142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05");
    f.Landing.Bounces = 2;
    f.Landing.VerticalSpeedFpm = 12; // a landing in a climb: a gust at the touch
    EXPECT_EQ(LandingLine(f), "Landed 12 fpm, 1.18 g, 2 bounces; air 1:47, block 2:05");
    f.Landing = LandingFigures(); // a journal of a flight recorded before the landing was
    EXPECT_EQ(LandingLine(f), "air 1:47, block 2:05");
    f.Phase = FlightPhase::TaxiIn;
    EXPECT_EQ(LandingLine(f), "");
    EXPECT_EQ(HoursMinutesText(15 * 3600 + 59 * 60 + 40), "16:00");
    EXPECT_EQ(HoursMinutesText(29), "0:00");
}

} // namespace
} // namespace pimalorvesta

namespace pimalorvesta {
namespace {

TEST(FlightRecorderTest, TheTrackIsDenseNearTheGroundSparseAwayFromItAndBoundedForFifteenHours) {
    FlightTape tape = NewTape();
    tape.state.LatitudeDeg = -60; // fifteen hours north at 450 kt: 112 degrees of latitude
    testing::FlyOut(tape);
    tape.Fly(280, 1800).Hold(1200, 1);
    tape.state.AltitudeFt = 36000;
    tape.Set([](SimSample& s) { s.HeightAglFt = 36000; });
    tape.Fly(450, 0).Hold(15 * 3600, 1); // a sample a second for fifteen hours
    tape.Fly(300, -1400).Hold(1500, 1);
    tape.state.AltitudeFt = 400;
    tape.Set([](SimSample& s) { s.HeightAglFt = 400; });
    tape.Fly(140, -700).Hold(30);
    tape.state.AltitudeFt = 13;
    tape.Set([](SimSample& s) {
            s.OnGround = true;
            s.HeightAglFt = 0;
        })
        .Taxi(130)
        .Hold(20)
        .Taxi()
        .Hold(60)
        .Set([](SimSample& s) { s.GroundSpeedKt = 0; })
        .Hold(5)
        .Parked()
        .Hold(5);
    const FlightRecorder recorder = testing::Replay(tape.samples);
    ASSERT_EQ(recorder.Phase(), FlightPhase::Complete);
    const auto& f = recorder.Current();
    const std::vector<TrackPoint>& points = f.Track.Points();
    ASSERT_LE(points.size(), kMaxTrackPoints);
    EXPECT_GT(points.size(), kMaxTrackPoints / 4);
    EXPECT_EQ(points.front().ComputerUtc, f.Out.ComputerUtc);
    EXPECT_EQ(points.back().ComputerUtc, f.In.ComputerUtc);
    std::int64_t longestCruiseGap = 0, longestLandingGap = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int64_t gap = points[i].SimUtc - points[i - 1].SimUtc;
        EXPECT_GT(gap, 0);
        if (points[i].AltitudeFt > 30000)
            longestCruiseGap = std::max(longestCruiseGap, gap);
        if (points[i].SimUtc > f.On.SimUtc - 30 && points[i].SimUtc <= f.On.SimUtc + 20)
            longestLandingGap = std::max(longestLandingGap, gap);
    }
    EXPECT_EQ(longestLandingGap, 1) << "a point a second around the touchdown";
    EXPECT_GE(longestCruiseGap, kTrackStepSeconds);
    EXPECT_LE(longestCruiseGap, 60) << "still a point a minute over fifteen hours";

    // The journal holds the track as it was.
    const FlightRecorder again = FlightRecorder::FromJournal(recorder.JournalLines());
    EXPECT_EQ(again.Current().Track.Points(), points);
    EXPECT_EQ(again.Current().Track.StepSeconds(), f.Track.StepSeconds());
}

} // namespace
} // namespace pimalorvesta
