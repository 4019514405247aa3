// A flight through the real FlightGear's property server: the test flies the aircraft by setting its
// properties (FlightGear started with --fdm=null, so nothing else moves it) while the program's own
// link and recorder listen on another connection. tests/sim/flightgear_e2e.sh starts FlightGear and
// passes its port in PIMALORVESTA_FLIGHTGEAR_PORT.
#include "FlightGearPilot.h"
#include "FlightGearRun.h"
#include "common/TextFile.h"
#include "forms/SimulatorPanel.h"
#include "logbook/FlightGpx.h"
#include "sim/FlightGearProtocol.h"
#include "sim/FlightTracker.h"

#include <asio.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace pimalorvesta {
namespace {

using namespace std::chrono_literals;
using testing::Pilot;

// What the status line said and when (m_log) tells a slow simulator from a wrong recording.
class FlightGearEndToEnd : public testing::FlightGearRun {
protected:
    void Tick(FlightTracker& tracker, std::optional<FlightFormFill>& fill) {
        const FlightTracker::Update update = tracker.Tick();
        EXPECT_EQ(update.JournalError, "");
        if (update.Fill)
            fill = update.Fill;
        if (update.Status != m_lastStatus) {
            const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - m_start)
                                     .count();
            const LinkCounters c = tracker.Counters();
            m_log.push_back(std::to_string(seconds) + " ms: " + update.Status + " (samples " +
                            std::to_string(c.Samples) + ", connections " + std::to_string(c.Connections) +
                            ")");
        }
        m_lastStatus = update.Status;
    }

    // Ticks the tracker as the window's timer does until the recorder is in phase; bounded.
    bool TickUntil(FlightTracker& tracker, FlightPhase phase, std::optional<FlightFormFill>& fill) {
        for (int i = 0; i < 300; ++i) {
            Tick(tracker, fill);
            if (tracker.Recorder().Phase() == phase)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Lets the simulator's clock run on while the aircraft holds its state.
    void Pass(FlightTracker& tracker, std::chrono::milliseconds time, std::optional<FlightFormFill>& fill) {
        for (auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
            Tick(tracker, fill);
            std::this_thread::sleep_for(100ms);
        }
    }

    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();

    // Flies at a true airspeed: the null flight model keeps the Mach number the pilot sets, and the
    // link reads it at the temperature FlightGear's environment has at the aircraft.
    static void FlyAt(Pilot& pilot, double knots) {
        const std::optional<double> celsius = ParseDecimal(pilot.Get("/environment/temperature-degc"));
        ASSERT_TRUE(celsius);
        char mach[32];
        std::snprintf(mach, sizeof mach, "%.6f", knots / SpeedOfSoundKt(*celsius));
        pilot.Set("/velocities/mach", mach);
    }

    // Flies at a true airspeed for a while. FlightGear's environment brings the air's temperature to
    // a new altitude over many seconds, more or fewer as the machine is loaded, so the Mach number
    // follows the temperature at every tick rather than waiting for the air to settle.
    void CruiseFor(Pilot& pilot, FlightTracker& tracker, std::chrono::milliseconds time, double knots,
                   std::optional<FlightFormFill>& fill) {
        for (auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
            FlyAt(pilot, knots);
            Tick(tracker, fill);
            std::this_thread::sleep_for(100ms);
        }
    }

    std::string m_lastStatus;
};

TEST_F(FlightGearEndToEnd, AScriptedFlightGivesItsBlockTimesAndFigures) {
    Pilot pilot(m_port);
    // On the stand at KSFO, engine off, 5,000 gallons aboard.
    pilot.Set("/sim/freeze/master", "false");
    pilot.Set("/gear/gear[0]/wow", "true");
    pilot.Set("/engines/engine[0]/running", "false");
    pilot.Set("/velocities/groundspeed-kt", "0");
    pilot.Set("/velocities/mach", "0");
    pilot.Set("/position/altitude-ft", "13");
    pilot.Set("/consumables/fuel/tank[0]/density-ppg", "6.7");
    pilot.Set("/consumables/fuel/tank[0]/level-gal_us", "5000");
    ASSERT_EQ(pilot.Get("/consumables/fuel/total-fuel-gal_us"), "5000");
    ASSERT_EQ(pilot.Get("/sim/airport/closest-airport-id"), "KSFO");

    FlightTracker tracker;
    SimSettings settings{KindFromText("FlightGear"), "127.0.0.1", m_port};
    SimLinkSettings timing;
    timing.PollInterval = 200ms;
    tracker.Configure(settings, timing);
    std::optional<FlightFormFill> fill;

    Pass(tracker, 1500ms, fill);
    EXPECT_EQ(m_lastStatus, "FlightGear: connected");
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::Parked);

    pilot.Set("/engines/engine[0]/running", "true");
    Pass(tracker, 1000ms, fill);
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::Parked) << "engines running on the stand are no OUT";

    const std::optional<std::int64_t> simClockAtTaxi = ParseIsoUtc(pilot.Get("/sim/time/gmt"));
    pilot.Set("/velocities/groundspeed-kt", "15");
    FlyAt(pilot, 15);
    ASSERT_TRUE(TickUntil(tracker, FlightPhase::TaxiOut, fill)) << m_lastStatus;
    const PhaseTime out = tracker.Recorder().Current().Out;
    EXPECT_EQ(m_lastStatus, "FlightGear: block off " + UtcClockText(out.ComputerUtc) + " UTC");
    ASSERT_TRUE(simClockAtTaxi);
    EXPECT_NEAR(static_cast<double>(out.SimUtc), static_cast<double>(*simClockAtTaxi), 5);

    // Take-off and a climb in steps.
    pilot.Set("/velocities/groundspeed-kt", "150");
    Pass(tracker, 600ms, fill);
    pilot.Set("/gear/gear[0]/wow", "false");
    ASSERT_TRUE(TickUntil(tracker, FlightPhase::Airborne, fill)) << m_lastStatus;
    for (const char* altitude : {"5000", "12000", "20000", "28000", "36000"}) {
        pilot.Set("/position/altitude-ft", altitude);
        Pass(tracker, 400ms, fill);
    }
    // The cruise at 450 kt true, 20 kt more over the ground.
    pilot.Set("/velocities/groundspeed-kt", "470");
    pilot.Set("/consumables/fuel/tank[0]/level-gal_us", "3000");
    CruiseFor(pilot, tracker, 6000ms, 450, fill);

    // A jump ahead in the air, to above Oakland across the bay; FlightGear finds the closest airport
    // anew. (Software rendering of a city it has no scenery for is slow, so the flight stays here.)
    pilot.Set("/position/latitude-deg", "37.7213");
    pilot.Set("/position/longitude-deg", "-122.2207");
    // FlightGear looks for the closest airport now and then; on a loaded machine that can take long,
    // so the flight goes on after half a minute and the destination is whatever FlightGear says at IN.
    bool nearOakland = false;
    for (int i = 0; i < 30 && !nearOakland; ++i) {
        // FlightGear stops the aircraft when it is moved: the pilot keeps the speed up.
        CruiseFor(pilot, tracker, 1000ms, 450, fill);
        nearOakland = pilot.Get("/sim/airport/closest-airport-id") == "KOAK";
    }
    CruiseFor(pilot, tracker, 3000ms, 450, fill); // more of the cruise at 450 kt

    for (const char* altitude : {"24000", "12000", "4000", "500"}) {
        pilot.Set("/position/altitude-ft", altitude);
        FlyAt(pilot, 250);
        Pass(tracker, 400ms, fill);
    }
    // Touchdown at 130 kt, sinking at 3.5 ft/s (210 fpm) just before the wheels touch and 1.42 g on
    // them, wings level with the nose 4 degrees up; then slowing to taxi speed: the landing stays down.
    pilot.Set("/position/altitude-ft", "9");
    pilot.Set("/velocities/groundspeed-kt", "130");
    pilot.Set("/orientation/pitch-deg", "4");
    pilot.Set("/orientation/roll-deg", "0");
    pilot.Set("/accelerations/pilot-g", "1.02");
    pilot.Set("/velocities/vertical-speed-fps", "-3.5");
    Pass(tracker, 400ms, fill);
    pilot.Set("/velocities/vertical-speed-fps", "-1");
    pilot.Set("/accelerations/pilot-g", "1.42");
    pilot.Set("/gear/gear[0]/wow", "true");
    ASSERT_TRUE(TickUntil(tracker, FlightPhase::Landing, fill)) << m_lastStatus;
    // Held long enough for FlightGear's damped load (a 0.2 s filter, run every frame) to reach it.
    Pass(tracker, 1500ms, fill);
    pilot.Set("/accelerations/pilot-g", "1.0");
    pilot.Set("/velocities/vertical-speed-fps", "0");
    pilot.Set("/velocities/groundspeed-kt", "20");
    ASSERT_TRUE(TickUntil(tracker, FlightPhase::TaxiIn, fill)) << m_lastStatus;

    pilot.Set("/consumables/fuel/tank[0]/level-gal_us", "2950");
    pilot.Set("/velocities/groundspeed-kt", "0");
    Pass(tracker, 600ms, fill);
    EXPECT_EQ(tracker.Recorder().Phase(), FlightPhase::TaxiIn) << "stopped with the engine running is no IN";
    const std::string closestAtIn = pilot.Get("/sim/airport/closest-airport-id");
    pilot.Set("/engines/engine[0]/running", "false");
    ASSERT_TRUE(TickUntil(tracker, FlightPhase::Complete, fill)) << m_lastStatus;

    const auto& flight = tracker.Recorder().Current();
    EXPECT_LE(flight.Out.ComputerUtc, flight.Off.ComputerUtc);
    EXPECT_LT(flight.Off.ComputerUtc, flight.On.ComputerUtc);
    EXPECT_LE(flight.On.ComputerUtc, flight.In.ComputerUtc);
    EXPECT_EQ(flight.Jumps, 1);
    EXPECT_EQ(flight.TouchAndGoes, 0);
    ASSERT_TRUE(flight.Landing.Recorded);
    EXPECT_NEAR(flight.Landing.VerticalSpeedFpm, -210, 0.5);
    ASSERT_TRUE(flight.Landing.PeakLoadG);
    EXPECT_NEAR(*flight.Landing.PeakLoadG, 1.42, 0.01);
    EXPECT_NEAR(flight.Landing.PitchDeg, 4, 0.01);
    EXPECT_NEAR(flight.Landing.GroundSpeedKt, 130, 0.5);
    EXPECT_EQ(flight.Landing.Bounces, 0);
    // The flight as its .gpx beside a saved report holds it.
    WriteFlightGpx(GpxNameFor("REP00001.TXT"), forms::FlownGpx(flight));
    const auto kept = ReadFlightGpxSummary("REP00001.gpx");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->Landing);
    EXPECT_NEAR(kept->Landing->VerticalSpeedFpm, -210, 0.5);
    ASSERT_TRUE(kept->Landing->PeakLoadG);
    EXPECT_NEAR(*kept->Landing->PeakLoadG, *flight.Landing.PeakLoadG, 0.005);
    EXPECT_EQ(kept->On, flight.On.ComputerUtc);
    EXPECT_EQ(kept->In, flight.In.ComputerUtc);
    EXPECT_EQ(ParseFlightGpx(ReadWholeFile("REP00001.gpx"))->Track.size(), flight.Track.Points().size());
    // The file against the GPX 1.1 schema.
    const std::string check = std::string(PIMALORVESTA_XMLLINT) + " --noout --nonet --schema '" +
                              PIMALORVESTA_GPX_SCHEMA + "' REP00001.gpx 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
    ASSERT_TRUE(fill) << "the form is filled at IN";
    EXPECT_EQ(fill->DepartureHours + ":" + fill->DepartureMinutes, UtcClockText(flight.Out.ComputerUtc));
    EXPECT_EQ(fill->ArrivalHours + ":" + fill->ArrivalMinutes, UtcClockText(flight.In.ComputerUtc));
    EXPECT_EQ(fill->TimeZoneChange, "0");
    EXPECT_EQ(fill->Fuel, "2050");
    EXPECT_EQ(fill->Altitude, "36000");
    EXPECT_EQ(fill->Speed, std::optional<std::string>("450"));
    EXPECT_EQ(fill->Departure, std::optional<std::string>("KSFO"));
    EXPECT_TRUE(closestAtIn == "KOAK" || closestAtIn == "KSFO") << closestAtIn;
    EXPECT_EQ(fill->Destination, std::optional<std::string>(closestAtIn));
    EXPECT_EQ(m_lastStatus,
              "FlightGear: block on " + UtcClockText(flight.In.ComputerUtc) + " UTC. " + LandingLine(flight));
    const LinkCounters counters = tracker.Counters();
    EXPECT_EQ(counters.MalformedReplies, 0u);
    EXPECT_EQ(counters.OversizedLines, 0u);
    EXPECT_EQ(counters.Connections, 1u);
    std::printf("FlightGear flight: %llu samples; OUT %s, OFF %s, ON %s, IN %s UTC by the computer's clock\n",
                static_cast<unsigned long long>(counters.Samples),
                UtcClockText(flight.Out.ComputerUtc).c_str(), UtcClockText(flight.Off.ComputerUtc).c_str(),
                UtcClockText(flight.On.ComputerUtc).c_str(), UtcClockText(flight.In.ComputerUtc).c_str());
}

} // namespace
} // namespace pimalorvesta
