// A take-off, a short approach and a landing of FlightGear's JSBSim Cessna 172, flown through the
// property server by a small controller of the test's own (tests/sim/flightgear_e2e.sh landing starts
// FlightGear on the threshold of runway 26L at Honolulu, whose scenery Debian's FlightGear ships). The
// physics is FlightGear's: the test only moves the controls, and samples FlightGear's own figures at
// the touch, while the program's link and recorder listen on another connection.
#include "FlightGearPilot.h"
#include "FlightGearRun.h"
#include "common/TextFile.h"
#include "forms/SimulatorPanel.h"
#include "logbook/FlightGpx.h"
#include "sim/FlightGearProtocol.h"
#include "sim/FlightTracker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::Pilot;

// Runway 26L at PHNL: its threshold and its far end (08R's threshold), heading 270 true.
constexpr double kThresholdLatitude = 21.3068;
constexpr double kThresholdLongitude = -157.910597;
constexpr double kFarEndLongitude = -157.94585;
constexpr double kRunwayHeading = 270.0;
constexpr double kFeetPerDegreeLatitude = 364000;
constexpr double kFeetPerDegreeLongitude = 364000 * 0.93169; // times the cosine of the latitude

// What FlightGear says of the aircraft in one frame.
enum Path : std::size_t {
    Latitude,
    Longitude,
    HeightAgl,
    Heading,
    Pitch,
    Roll,
    Airspeed,
    VerticalSpeed,
    GroundSpeed,
    Wow0,
    Wow1,
    Wow2,
    PilotG,
    PilotGDamped,
    PitchRate,
    RollRate,
    YawRate,
    Running,
    Elapsed,
    Gmt,
    PathCount
};
const std::vector<std::string> kPaths = {
    "/position/latitude-deg",
    "/position/longitude-deg",
    "/position/altitude-agl-ft",
    "/orientation/heading-deg",
    "/orientation/pitch-deg",
    "/orientation/roll-deg",
    "/velocities/airspeed-kt",
    "/velocities/vertical-speed-fps",
    "/velocities/groundspeed-kt",
    "/gear/gear[0]/wow",
    "/gear/gear[1]/wow",
    "/gear/gear[2]/wow",
    "/accelerations/pilot-g",
    "/accelerations/pilot-gdamped",
    "/orientation/pitch-rate-degps",
    "/orientation/roll-rate-degps",
    "/orientation/yaw-rate-degps",
    "/engines/engine[0]/running",
    "/sim/time/elapsed-sec",
    "/sim/time/gmt",
};

constexpr const char* kThrottle = "/controls/engines/current-engine/throttle";
constexpr const char* kMixture = "/controls/engines/current-engine/mixture";

double Clamp(double value, double low, double high) {
    return std::max(low, std::min(high, value));
}

std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

struct Frame {
    double LatitudeDeg, LongitudeDeg, HeightAglFt, HeadingDeg, PitchDeg, RollDeg, AirspeedKt;
    double VerticalSpeedFpm, GroundSpeedKt, LoadG, DampedLoadG, PitchRate, RollRate, YawRate, ElapsedSec;
    bool OnGround, Running;
    std::string Gmt;
};

std::optional<Frame> ReadFrame(const std::vector<std::string>& replies) {
    double numbers[PathCount] = {};
    for (const std::size_t index :
         {Latitude, Longitude, HeightAgl, Heading, Pitch, Roll, Airspeed, VerticalSpeed, GroundSpeed, PilotG,
          PilotGDamped, PitchRate, RollRate, YawRate, Elapsed}) {
        const std::optional<double> number = ParseDecimal(replies[index]);
        if (!number)
            return std::nullopt;
        numbers[index] = *number;
    }
    Frame frame{};
    frame.LatitudeDeg = numbers[Latitude];
    frame.LongitudeDeg = numbers[Longitude];
    frame.HeightAglFt = numbers[HeightAgl];
    frame.HeadingDeg = numbers[Heading];
    frame.PitchDeg = numbers[Pitch];
    frame.RollDeg = numbers[Roll];
    frame.AirspeedKt = numbers[Airspeed];
    frame.VerticalSpeedFpm = numbers[VerticalSpeed] * 60;
    frame.GroundSpeedKt = numbers[GroundSpeed];
    frame.LoadG = numbers[PilotG];
    frame.DampedLoadG = numbers[PilotGDamped];
    frame.PitchRate = numbers[PitchRate];
    frame.RollRate = numbers[RollRate];
    frame.YawRate = numbers[YawRate];
    frame.ElapsedSec = numbers[Elapsed];
    frame.OnGround = replies[Wow0] == "true" || replies[Wow1] == "true" || replies[Wow2] == "true";
    frame.Running = replies[Running] == "true";
    frame.Gmt = replies[Gmt];
    return frame;
}

// What the test itself saw of the landing, from FlightGear's own figures.
struct SeenLanding {
    bool Touched = false;
    double ElapsedAtTouch = 0;
    std::string GmtAtTouch;
    double LastAirborneFpm = 0; // /velocities/vertical-speed-fps in the last frame before the touch
    double TouchFpm = 0;        // ... and in the frame of the touch
    double PeakLoadG = 0;       // /accelerations/pilot-g from the touch over the next 3 seconds
    double PeakDampedLoadG = 0; // ... and /accelerations/pilot-gdamped
    double LongitudeAtTouch = 0;
    int Bounces = 0; // frames back on the wheels after frames off them, while still fast
};

// The flight as the test flew it (m_log) tells a controller's fault from the recorder's.
class FlightGearLandingEndToEnd : public testing::FlightGearRun {};

TEST_F(FlightGearLandingEndToEnd, TheRecorderGivesTheLandingTheFlightModelFlew) {
    Pilot pilot(m_port);
    ASSERT_EQ(pilot.Get("/sim/flight-model"), "jsb");
    ASSERT_EQ(pilot.Get("/sim/aircraft"), "c172p");
    // The property server opens before the flight model runs.
    bool ready = false;
    for (int i = 0; i < 600 && !ready; ++i) {
        ready = pilot.Get("/sim/signals/fdm-initialized") == "true";
        if (!ready)
            std::this_thread::sleep_for(500ms);
    }
    ASSERT_TRUE(ready) << "FlightGear's flight model did not start";

    FlightTracker tracker;
    SimSettings settings{KindFromText("FlightGear"), "127.0.0.1", m_port};
    SimLinkSettings timing;
    timing.PollInterval = 200ms;
    tracker.Configure(settings, timing);

    // On the threshold with the parking brake set and the engine off: fuel in both tanks, then
    // JSBSim's own engine start. (The aircraft's starter, tried here, caught and then stopped the
    // engine as it was let go in one try of two.)
    pilot.Set("/consumables/fuel/tank[0]/level-gal_us", "15");
    pilot.Set("/consumables/fuel/tank[1]/level-gal_us", "15");
    pilot.Set(kMixture, "0.9");
    pilot.Set(kThrottle, "0.2");
    pilot.Set("/controls/switches/magnetos", "3");
    pilot.Set("/fdm/jsbsim/propulsion/set-running", "-1");
    bool running = false;
    for (int i = 0; i < 50 && !running; ++i) {
        std::this_thread::sleep_for(200ms);
        running = pilot.Get("/engines/engine[0]/running") == "true";
    }
    ASSERT_TRUE(running) << "the engine did not start";
    tracker.Tick();
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::Parked);

    // The take-off roll: brakes off, full power, flaps up.
    pilot.Set("/sim/model/c172p/brake-parking", "0");
    pilot.Set("/controls/gear/brake-parking", "0");
    pilot.Set("/controls/gear/brake-left", "0");
    pilot.Set("/controls/gear/brake-right", "0");
    pilot.Set("/controls/flight/flaps", "0");
    pilot.Set(kThrottle, "1");

    enum class Stage { Roll, Climb, Approach, Flare, Rollout, Stopped };
    Stage stage = Stage::Roll;
    SeenLanding seen;
    double elevatorTrim = 0, pitchBias = 0, throttleBias = 0.35, lastElapsed = -1;
    bool previousOnGround = true;
    double highestAglFt = 0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::string>> controls;
    std::deque<std::pair<double, std::string>> recent;
    bool shownTouch = false;

    while (stage != Stage::Stopped) {
        ASSERT_LT(std::chrono::steady_clock::now() - started, 240s) << "the flight did not end";
        const std::vector<std::string> replies = pilot.SetAllThenGetAll(controls, kPaths);
        controls.clear();
        tracker.Tick();
        const std::optional<Frame> read = ReadFrame(replies);
        ASSERT_TRUE(read) << "FlightGear's answer is not numbers";
        const Frame& f = *read;
        const double dt = lastElapsed < 0 ? 0 : Clamp(f.ElapsedSec - lastElapsed, 0, 0.5);
        lastElapsed = f.ElapsedSec;
        highestAglFt = std::max(highestAglFt, f.HeightAglFt);

        // Left of the centre line is south, for an aircraft flying west.
        const double offLineFt = (f.LatitudeDeg - kThresholdLatitude) * kFeetPerDegreeLatitude;
        const double headingError = std::remainder(kRunwayHeading - f.HeadingDeg, 360.0);
        const double courseError = headingError - Clamp(offLineFt / 15, -20, 20);
        auto set = [&controls](const char* path, double value) { controls.emplace_back(path, Text(value)); };

        if (stage == Stage::Roll || stage == Stage::Rollout) {
            // Nose-wheel steering by the rudder pedals.
            set("/controls/flight/rudder",
                Clamp(0.1 * headingError - 0.1 * f.YawRate - 0.003 * offLineFt, -1, 1));
            set("/controls/flight/aileron", 0);
        }
        double pitchTarget = 0;
        switch (stage) {
        case Stage::Roll:
            set("/controls/flight/elevator", 0);
            if (f.AirspeedKt > 55) {
                stage = Stage::Climb;
                elevatorTrim = -0.05;
            }
            break;
        case Stage::Climb:
            // Pitch for 68 kt at full power.
            pitchTarget = Clamp(7 + 0.4 * (f.AirspeedKt - 68), 3, 10);
            if (f.HeightAglFt > 300) {
                stage = Stage::Approach;
                set("/controls/flight/flaps", 0.66);
                pitchBias = -1;
                throttleBias = 0.3;
            }
            break;
        case Stage::Approach: {
            // Down at 500 fpm by pitch, 62 kt by power.
            const double sinkTarget = -500;
            pitchBias = Clamp(pitchBias + 0.001 * (sinkTarget - f.VerticalSpeedFpm) * dt, -6, 6);
            pitchTarget = Clamp(pitchBias + 0.004 * (sinkTarget - f.VerticalSpeedFpm), -6, 6);
            throttleBias = Clamp(throttleBias + 0.005 * (62 - f.AirspeedKt) * dt, 0, 0.9);
            set(kThrottle, Clamp(throttleBias + 0.02 * (62 - f.AirspeedKt), 0, 1));
            if (f.HeightAglFt < 25)
                stage = Stage::Flare;
            break;
        }
        case Stage::Flare: {
            // The sink eased with the height, power off for the last feet.
            const double sinkTarget = -(std::max(f.HeightAglFt - 4, 0.0) * 8 + 90);
            set(kThrottle, f.HeightAglFt < 15 ? 0 : Clamp(throttleBias, 0, 0.3));
            pitchBias = Clamp(pitchBias + 0.002 * (sinkTarget - f.VerticalSpeedFpm) * dt, -6, 10);
            pitchTarget = Clamp(pitchBias + 0.006 * (sinkTarget - f.VerticalSpeedFpm), -2, 8);
            break;
        }
        case Stage::Rollout:
            // Flaps up and the elevator neutral on the wheels, or the wing lifts the aircraft off again.
            set(kThrottle, 0);
            set("/controls/flight/flaps", 0);
            set("/controls/flight/elevator", 0);
            if (f.ElapsedSec - seen.ElapsedAtTouch > 1) {
                set("/controls/gear/brake-left", 1);
                set("/controls/gear/brake-right", 1);
            }
            if (f.GroundSpeedKt < 1)
                controls.emplace_back(kMixture, "0"); // cut-off: the engine stops
            if (!f.Running && f.GroundSpeedKt < 0.5)
                stage = Stage::Stopped;
            break;
        case Stage::Stopped:
            break;
        }
        if (stage == Stage::Climb || stage == Stage::Approach || stage == Stage::Flare) {
            // Wings level on the centre line; the rudder straightens the nose in the last feet.
            const double bankTarget = f.HeightAglFt > 20 ? Clamp(1.5 * courseError, -12, 12) : 0;
            set("/controls/flight/aileron",
                Clamp(0.03 * (bankTarget - f.RollDeg) - 0.01 * f.RollRate, -0.6, 0.6));
            set("/controls/flight/rudder",
                f.HeightAglFt < 20 ? Clamp(0.05 * headingError - 0.1 * f.YawRate, -0.5, 0.5) : 0);
            // The elevator holds the pitch (positive pushes the nose down).
            const double pitchError = f.PitchDeg - pitchTarget;
            elevatorTrim = Clamp(elevatorTrim + 0.01 * pitchError * dt, -0.5, 0.3);
            set("/controls/flight/elevator",
                Clamp(elevatorTrim + 0.04 * pitchError + 0.015 * f.PitchRate, -1, 1));
            ASSERT_FALSE(f.OnGround && stage == Stage::Climb && f.HeightAglFt > 10)
                << "on the wheels in the climb";
        }
        if ((stage == Stage::Approach || stage == Stage::Flare) && f.OnGround) {
            stage = Stage::Rollout;
            seen.Touched = true;
            seen.ElapsedAtTouch = f.ElapsedSec;
            seen.GmtAtTouch = f.Gmt;
            seen.TouchFpm = f.VerticalSpeedFpm;
            seen.LongitudeAtTouch = f.LongitudeDeg;
        }
        if (stage == Stage::Approach || stage == Stage::Flare)
            seen.LastAirborneFpm = f.VerticalSpeedFpm;
        if (seen.Touched && f.ElapsedSec - seen.ElapsedAtTouch <= kLoadWindowSeconds) {
            seen.PeakLoadG = std::max(seen.PeakLoadG, f.LoadG);
            seen.PeakDampedLoadG = std::max(seen.PeakDampedLoadG, f.DampedLoadG);
        }
        if (seen.Touched && f.OnGround && !previousOnGround && f.GroundSpeedKt > kTaxiSpeedKt)
            ++seen.Bounces;
        previousOnGround = f.OnGround;

        char line[256];
        std::snprintf(
            line, sizeof line,
            "%7.2f s stage %d: agl %6.1f ft, %5.1f kt, %6.0f fpm, pitch %5.1f, bank %5.1f, heading %6.1f, "
            "%5.0f ft off the line, %5.1f kt over the ground, %4.2f g (damped %4.2f), wheels %s, lon %.5f",
            f.ElapsedSec, static_cast<int>(stage), f.HeightAglFt, f.AirspeedKt, f.VerticalSpeedFpm,
            f.PitchDeg, f.RollDeg, f.HeadingDeg, offLineFt, f.GroundSpeedKt, f.LoadG, f.DampedLoadG,
            f.OnGround ? "down" : "up", f.LongitudeDeg);
        m_log.push_back(line);
        // The frames around the touch, shown on every run: what each load reads as the wheels meet.
        recent.emplace_back(f.ElapsedSec, line);
        while (!seen.Touched && !recent.empty() && f.ElapsedSec - recent.front().first > 1.0)
            recent.pop_front();
        if (seen.Touched && !shownTouch && f.ElapsedSec - seen.ElapsedAtTouch > kLoadWindowSeconds) {
            for (const auto& [elapsed, text] : recent)
                std::printf("around the touch: %s\n", text.c_str());
            recent.clear();
            shownTouch = true;
        }
    }
    // The link hears the stop with the engine off.
    for (int i = 0; i < 50 && tracker.Recorder().Phase() != FlightPhase::Complete; ++i) {
        std::this_thread::sleep_for(100ms);
        tracker.Tick();
    }
    const double flownSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "c172p: flown in %.0f s; FlightGear's own sink at the touch %.0f fpm (the frame before: %.0f fpm), "
        "peak %.2f g (damped %.2f), %d bounces seen, touched %.0f ft past the threshold\n",
        flownSeconds, seen.TouchFpm, seen.LastAirborneFpm, seen.PeakLoadG, seen.PeakDampedLoadG, seen.Bounces,
        (kThresholdLongitude - seen.LongitudeAtTouch) * kFeetPerDegreeLongitude);

    ASSERT_TRUE(seen.Touched);
    EXPECT_TRUE(shownTouch);
    EXPECT_GT(highestAglFt, 290) << "the approach began from the height the climb reached";
    EXPECT_LT(seen.LongitudeAtTouch, kThresholdLongitude);
    EXPECT_GT(seen.LongitudeAtTouch, kFarEndLongitude) << "touched down beyond the runway";

    const FlightRecorder::Flight& flight = tracker.Recorder().Current();
    ASSERT_EQ(tracker.Recorder().Phase(), FlightPhase::Complete);
    EXPECT_EQ(flight.TouchAndGoes, 0);
    EXPECT_EQ(flight.Jumps, 0);
    EXPECT_LE(flight.Out.SimUtc, flight.Off.SimUtc);
    EXPECT_LT(flight.Off.SimUtc, flight.On.SimUtc);
    EXPECT_LE(flight.On.SimUtc, flight.In.SimUtc);
    // ON at the touch the test saw (FlightGear's clock counts whole seconds).
    const std::optional<std::int64_t> touchUtc = ParseIsoUtc(seen.GmtAtTouch);
    ASSERT_TRUE(touchUtc) << seen.GmtAtTouch;
    EXPECT_NEAR(static_cast<double>(flight.On.SimUtc), static_cast<double>(*touchUtc), 1);

    // The landing's figures against FlightGear's own: a sink of the same sign and order, the load the
    // wheels gave, the attitude of a flare.
    const LandingFigures& landing = flight.Landing;
    ASSERT_TRUE(landing.Recorded);
    const double ownSink = std::min(seen.TouchFpm, seen.LastAirborneFpm);
    EXPECT_LT(ownSink, 0) << "FlightGear's own vertical speed at the touch";
    EXPECT_LE(landing.VerticalSpeedFpm, -50);
    EXPECT_GE(landing.VerticalSpeedFpm, -900);
    EXPECT_LE(landing.VerticalSpeedFpm, ownSink / 2);
    EXPECT_GE(landing.VerticalSpeedFpm, ownSink * 2);
    // JSBSim's gear gives the touch's raw load as a spike of a frame or two (5 g seen here at a 250 fpm
    // touch, 1.0 a frame later), so the test's raw peak says only that the wheels took more than the
    // weight.
    // The link takes FlightGear's damped load, which every frame feeds: a gentle touch (about 250 fpm
    // here) reads as one, whichever frames the polls catch. Seen: 1.3 g where the raw spike read 2.4,
    // 1.9 g where it read 5.2 (the highest raw frame seen here); the band leaves room above that and
    // still refuses the raw figures of 2.3 to 4.7 g the link used to give for the same touch.
    ASSERT_TRUE(landing.PeakLoadG);
    EXPECT_GT(*landing.PeakLoadG, 1.02) << "a touchdown loads the wheels beyond the weight";
    EXPECT_LT(*landing.PeakLoadG, 2.2) << "a gentle touch reads as a gentle one";
    EXPECT_GT(seen.PeakLoadG, 1.02) << "FlightGear's own load at the touch";
    EXPECT_LT(seen.PeakDampedLoadG, 2.2) << "FlightGear's own damped load at the touch";
    EXPECT_GT(landing.PitchDeg, -2);
    EXPECT_LT(landing.PitchDeg, 12);
    EXPECT_LT(std::fabs(landing.BankDeg), 6);
    EXPECT_GT(landing.GroundSpeedKt, 40);
    EXPECT_LT(landing.GroundSpeedKt, 80);
    EXPECT_LE(landing.Bounces, 5);
    std::printf("the recorder: %.0f fpm, %.2f g, pitch %.1f, bank %.1f, %.0f kt, %d bounces; %s\n",
                landing.VerticalSpeedFpm, *landing.PeakLoadG, landing.PitchDeg, landing.BankDeg,
                landing.GroundSpeedKt, landing.Bounces, LandingLine(flight).c_str());

    // The .gpx written beside a saved report holds the landing and the track flown.
    WriteFlightGpx(GpxNameFor("REP00001.TXT"), forms::FlownGpx(flight));
    const std::optional<GpxSummary> kept = ReadFlightGpxSummary("REP00001.gpx");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->Landing);
    EXPECT_NEAR(kept->Landing->VerticalSpeedFpm, landing.VerticalSpeedFpm, 0.5);
    ASSERT_TRUE(kept->Landing->PeakLoadG);
    EXPECT_NEAR(*kept->Landing->PeakLoadG, *landing.PeakLoadG, 0.005);
    EXPECT_EQ(kept->Landing->Bounces, landing.Bounces);
    EXPECT_EQ(kept->Off, flight.Off.ComputerUtc);
    EXPECT_EQ(kept->On, flight.On.ComputerUtc);
    EXPECT_EQ(kept->In, flight.In.ComputerUtc);
    const std::optional<GpxFlight> whole = ParseFlightGpx(ReadWholeFile("REP00001.gpx"));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->Track.size(), flight.Track.Points().size());
    ASSERT_GE(whole->Track.size(), 20u) << "a point a second near the ground";
    double highestFt = -1000;
    for (const GpxPoint& point : whole->Track) {
        highestFt = std::max(highestFt, point.AltitudeFt);
        // Along the runway and its climb-out, never far off the centre line.
        EXPECT_NEAR(point.LatitudeDeg, kThresholdLatitude, 0.003);
        EXPECT_LE(point.LongitudeDeg, kThresholdLongitude + 0.001);
    }
    EXPECT_GT(highestFt, 280);
    EXPECT_LT(highestFt, 500);
    // The file against the GPX 1.1 schema.
    const std::string check = std::string(PIMALORVESTA_XMLLINT) + " --noout --nonet --schema '" +
                              PIMALORVESTA_GPX_SCHEMA + "' REP00001.gpx 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

} // namespace
} // namespace pimalorvesta
