// The link against FlightGear's own physics: FlightGear flies a JSBSim Cessna 172 in 30 kt of wind
// (tests/sim/flightgear_e2e.sh jsbsim starts it in the air), nobody at the controls. The test freezes
// the simulation now and then, so that what the program's link read and what FlightGear shows belong
// to one instant, and compares them: the true airspeed recorded is FlightGear's own, the air-relative
// speed the wind triangle gives, and not the speed over the ground.
#include "FlightGearPilot.h"
#include "sim/FlightGearProtocol.h"
#include "sim/SimLink.h"

#include <algorithm>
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

constexpr double kFeetPerSecondPerKnot = 1852.0 / 0.3048 / 3600.0;

double Number(Pilot& pilot, const std::string& path) {
    const std::optional<double> value = ParseDecimal(pilot.Get(path));
    EXPECT_TRUE(value) << path;
    return value.value_or(0);
}

class FlightGearFlightModel : public ::testing::Test {
protected:
    void SetUp() override {
        const char* port = std::getenv("PIMALORVESTA_FLIGHTGEAR_PORT");
        ASSERT_TRUE(port) << "PIMALORVESTA_FLIGHTGEAR_PORT names the port of a running FlightGear";
        m_port = static_cast<std::uint16_t>(std::atoi(port));
    }

    // The property server opens before the flight model runs: waits until the aircraft moves.
    static bool Flying(Pilot& pilot) {
        std::string before = pilot.Get("/position/latitude-deg");
        for (int i = 0; i < 600; ++i) {
            std::this_thread::sleep_for(500ms);
            const std::string now = pilot.Get("/position/latitude-deg");
            if (pilot.Get("/sim/signals/fdm-initialized") == "true" && now != before)
                return true;
            before = now;
        }
        return false;
    }

    // The latest sample the link has taken while the simulation stood frozen; bounded.
    static std::optional<SimSample> FrozenSample(SimLink& link) {
        std::optional<SimSample> frozen;
        int frozenSamples = 0;
        for (int i = 0; i < 300 && frozenSamples < 3; ++i) {
            std::this_thread::sleep_for(100ms);
            for (const SimSample& sample : link.Poll().Samples) {
                if (sample.Paused) {
                    frozen = sample;
                    ++frozenSamples;
                }
            }
        }
        return frozenSamples >= 3 ? frozen : std::nullopt;
    }

    std::uint16_t m_port = 0;
};

TEST_F(FlightGearFlightModel, TheRecordedTrueAirspeedIsFlightGearsOwnAgainstTheAir) {
    Pilot pilot(m_port);
    ASSERT_EQ(pilot.Get("/sim/flight-model"), "jsb");
    ASSERT_TRUE(Flying(pilot)) << "FlightGear's flight model did not start moving the aircraft";
    EXPECT_EQ(pilot.Get("/environment/wind-speed-kt"), "30");

    SimLinkSettings settings;
    settings.Kind = SimulatorKind::FlightGear;
    settings.Host = "127.0.0.1";
    settings.Port = m_port;
    settings.PollInterval = 200ms;
    SimLink link(settings);

    double largestWindEffect = 0;
    for (int snapshot = 0; snapshot < 4; ++snapshot) {
        SCOPED_TRACE("snapshot " + std::to_string(snapshot));
        // Some seconds of flight, then one instant held still.
        pilot.Set("/sim/freeze/master", "false");
        std::this_thread::sleep_for(3s);
        link.Poll();
        pilot.Set("/sim/freeze/master", "true");
        const std::optional<SimSample> sample = FrozenSample(link);
        ASSERT_TRUE(sample) << "the link heard nothing while FlightGear stood frozen";

        const double trueAirspeed = Number(pilot, "/fdm/jsbsim/velocities/vtrue-kts");
        const double groundSpeed = Number(pilot, "/velocities/groundspeed-kt");
        // The wind triangle: the velocity over the ground plus the wind's "from" vector is the
        // velocity through the air.
        const double north =
            Number(pilot, "/velocities/speed-north-fps") + Number(pilot, "/environment/wind-from-north-fps");
        const double east =
            Number(pilot, "/velocities/speed-east-fps") + Number(pilot, "/environment/wind-from-east-fps");
        const double down =
            Number(pilot, "/velocities/speed-down-fps") + Number(pilot, "/environment/wind-from-down-fps");
        const double throughTheAir =
            std::sqrt(north * north + east * east + down * down) / kFeetPerSecondPerKnot;
        // What a flight model without a true airspeed of its own gives: its Mach number in the air.
        const double fromMach = Number(pilot, "/velocities/mach") *
                                SpeedOfSoundKt(Number(pilot, "/environment/temperature-degc"));

        std::printf("snapshot %d: recorded true airspeed %.2f kt, ground speed %.2f kt; FlightGear's true "
                    "airspeed %.2f kt, through the air %.2f kt, from Mach %.2f kt, ground speed %.2f kt\n",
                    snapshot, sample->TrueAirspeedKt, sample->GroundSpeedKt, trueAirspeed, throughTheAir,
                    fromMach, groundSpeed);
        EXPECT_GT(trueAirspeed, 30) << "the Cessna flies";
        EXPECT_NEAR(sample->TrueAirspeedKt, trueAirspeed, 2);
        EXPECT_NEAR(sample->TrueAirspeedKt, throughTheAir, 2);
        EXPECT_NEAR(fromMach, trueAirspeed, 2);
        EXPECT_NEAR(sample->GroundSpeedKt, groundSpeed, 0.5);
        // 30 kt of wind cannot part the two speeds by more.
        EXPECT_LE(std::fabs(sample->TrueAirspeedKt - sample->GroundSpeedKt), 30 + 2);
        largestWindEffect =
            std::max(largestWindEffect, std::fabs(sample->TrueAirspeedKt - sample->GroundSpeedKt));
    }
    pilot.Set("/sim/freeze/master", "false");
    // In 30 kt of wind the speed over the ground is never the speed through the air for long: even
    // straight across the wind they part by 6 kt.
    EXPECT_GE(largestWindEffect, 5) << "the recorded true airspeed followed the ground speed";
}

} // namespace
} // namespace pimalorvesta
