// The link against FlightGear's own physics: FlightGear flies a JSBSim Cessna 172 in 30 kt of wind
// (tests/sim/flightgear_e2e.sh jsbsim starts it in the air), nobody at the controls. The test asks
// FlightGear, in one write that it answers within one frame, for everything the link asks and for
// FlightGear's own figures, and reads the link's part with the link's parser: the true airspeed it
// gives is FlightGear's own, the air-relative speed the wind triangle gives, and not the speed over
// the ground. The program's link itself listens meanwhile on its own connection, and what it records
// shows the wind as well.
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

    std::uint16_t m_port = 0;
};

double Number(const std::string& text) {
    const std::optional<double> value = ParseDecimal(text);
    EXPECT_TRUE(value) << "\"" << text << "\"";
    return value.value_or(0);
}

// FlightGear's own figures, asked after the link's paths in the same write.
enum Own : std::size_t { TrueAirspeed, North, East, Down, WindNorth, WindEast, WindDown, OwnCount };
const std::vector<std::string> kOwnPaths = {
    "/fdm/jsbsim/velocities/vtrue-kts", "/velocities/speed-north-fps",      "/velocities/speed-east-fps",
    "/velocities/speed-down-fps",       "/environment/wind-from-north-fps", "/environment/wind-from-east-fps",
    "/environment/wind-from-down-fps",
};

TEST_F(FlightGearFlightModel, TheRecordedTrueAirspeedIsFlightGearsOwnAgainstTheAir) {
    Pilot pilot(m_port);
    ASSERT_EQ(pilot.Get("/sim/flight-model"), "jsb");
    ASSERT_TRUE(Flying(pilot)) << "FlightGear's flight model did not start moving the aircraft";
    EXPECT_EQ(pilot.Get("/environment/wind-speed-kt"), "30");

    SimLinkSettings settings;
    settings.Kind = KindFromText("FlightGear");
    settings.Host = "127.0.0.1";
    settings.Port = m_port;
    settings.PollInterval = 200ms;
    SimLink link(settings);
    std::vector<SimSample> recorded;

    std::vector<std::string> paths = FlightGearPaths();
    paths.insert(paths.end(), kOwnPaths.begin(), kOwnPaths.end());
    const std::size_t linkCount = FlightGearPaths().size();
    double largestWindEffect = 0;
    for (int snapshot = 0; snapshot < 8; ++snapshot) {
        SCOPED_TRACE("snapshot " + std::to_string(snapshot));
        std::this_thread::sleep_for(2s);
        const LinkPoll poll = link.Poll();
        recorded.insert(recorded.end(), poll.Samples.begin(), poll.Samples.end());

        const std::vector<std::string> replies = pilot.GetAll(paths);
        const std::vector<std::string> linkReplies(replies.begin(), replies.begin() + linkCount);
        const std::vector<std::string> own(replies.begin() + linkCount, replies.end());
        const std::optional<SimSample> sample = ParseFlightGearReplies(linkReplies, 0);
        ASSERT_TRUE(sample) << "the link's parser refused FlightGear's replies";

        const double trueAirspeed = Number(own[TrueAirspeed]);
        // The wind triangle: the velocity over the ground plus the wind's "from" vector is the
        // velocity through the air.
        const double north = Number(own[North]) + Number(own[WindNorth]);
        const double east = Number(own[East]) + Number(own[WindEast]);
        const double down = Number(own[Down]) + Number(own[WindDown]);
        const double throughTheAir =
            std::sqrt(north * north + east * east + down * down) / kFeetPerSecondPerKnot;
        // What a flight model without a true airspeed of its own gives: its Mach number in the air
        // (the link's paths 10 and 11).
        const double fromMach = Number(linkReplies[10]) * SpeedOfSoundKt(Number(linkReplies[11]));

        std::printf("snapshot %d: link's true airspeed %.2f kt, ground speed %.2f kt; FlightGear's true "
                    "airspeed %.2f kt, through the air %.2f kt, from Mach %.2f kt\n",
                    snapshot, sample->TrueAirspeedKt, sample->GroundSpeedKt, trueAirspeed, throughTheAir,
                    fromMach);
        EXPECT_GT(trueAirspeed, 30) << "the Cessna flies";
        EXPECT_NEAR(sample->TrueAirspeedKt, trueAirspeed, 2);
        EXPECT_NEAR(sample->TrueAirspeedKt, throughTheAir, 2);
        EXPECT_NEAR(fromMach, trueAirspeed, 2);
        // 30 kt of wind cannot part the two speeds by more.
        EXPECT_LE(std::fabs(sample->TrueAirspeedKt - sample->GroundSpeedKt), 30 + 2);
        largestWindEffect =
            std::max(largestWindEffect, std::fabs(sample->TrueAirspeedKt - sample->GroundSpeedKt));
    }
    // In 30 kt of wind the speed over the ground is never the speed through the air for long: even
    // straight across the wind they part by 6 kt.
    EXPECT_GE(largestWindEffect, 5) << "the true airspeed followed the ground speed";

    // What the link recorded meanwhile on its own connection: true airspeeds of a flying Cessna, and
    // the wind between them and the ground speeds.
    const LinkPoll last = link.Poll();
    recorded.insert(recorded.end(), last.Samples.begin(), last.Samples.end());
    ASSERT_GE(recorded.size(), 10u);
    double recordedWindEffect = 0;
    for (const SimSample& sample : recorded) {
        EXPECT_GT(sample.TrueAirspeedKt, 30);
        recordedWindEffect =
            std::max(recordedWindEffect, std::fabs(sample.TrueAirspeedKt - sample.GroundSpeedKt));
    }
    EXPECT_GE(recordedWindEffect, 5) << "the link recorded the ground speed as the true airspeed";
    std::printf("the link recorded %zu samples; true airspeed and ground speed parted by up to %.1f kt\n",
                recorded.size(), recordedWindEffect);
}

} // namespace
} // namespace pimalorvesta
