#include "sim/FlightGearProtocol.h"
#include "sim/XPlaneProtocol.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

// The replies of one poll of a parked aircraft at KSFO, in the order of FlightGearPaths().
std::vector<std::string> ParkedReplies() {
    return {"2026-12-15T13:15:31",
            "false",
            "true",
            "true",
            "true",
            "false",
            "",
            "",
            "",
            "0.0123",
            "0",
            "15",
            "",
            "13.5",
            "37.6188",
            "-122.3754",
            "2412.8",
            "KSFO",
            "0",
            "1.0021",
            "-0.24",
            "0.13",
            "3.2"};
}

TEST(FlightGearProtocolTest, PollAsksEveryPathWithCrLf) {
    const std::string commands = FlightGearPollCommands();
    EXPECT_EQ(commands.substr(0, 19), "get /sim/time/gmt\r\n");
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = commands.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, FlightGearPaths().size());
    EXPECT_EQ(FlightGearDataModeCommand(), "data\r\n");
    EXPECT_EQ(ParkedReplies().size(), FlightGearPaths().size());
}

TEST(FlightGearProtocolTest, RepliesBecomeASampleInTheReportsUnits) {
    std::vector<std::string> replies = ParkedReplies();
    const auto parked = ParseFlightGearReplies(replies, 1000);
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->ComputerUtc, 1000);
    EXPECT_EQ(parked->SimUtc, DaysFromCivil(2026, 12, 15) * 86400 + 13 * 3600 + 15 * 60 + 31);
    EXPECT_FALSE(parked->Paused);
    EXPECT_TRUE(parked->OnGround);
    EXPECT_FALSE(parked->EnginesRunning);
    EXPECT_DOUBLE_EQ(parked->AltitudeFt, 13.5);
    EXPECT_DOUBLE_EQ(parked->FuelGallons, 2412.8);
    EXPECT_EQ(parked->NearestAirport, "KSFO");

    // In the air with the second engine running: Mach 0.7846 at -56.5 degrees is 450 kt true, whatever the
    // ground speed.
    replies[2] = replies[3] = replies[4] = "false";
    replies[6] = "true";
    replies[10] = "0.784565";
    replies[11] = "-56.5";
    replies[1] = "true";
    const auto flying = ParseFlightGearReplies(replies, 1000);
    ASSERT_TRUE(flying);
    EXPECT_FALSE(flying->OnGround);
    EXPECT_TRUE(flying->EnginesRunning);
    EXPECT_TRUE(flying->Paused);
    EXPECT_NEAR(flying->TrueAirspeedKt, 450, 0.01);
}

// The true airspeed is against the air, whatever the wind. FlightGear's body velocities
// (/velocities/[uvw]Body-fps) are against the Earth and come to the ground speed; its flight models
// give their Mach number against the air, and JSBSim its own true airspeed as well. The first rows
// are what FlightGear 2020.3 gave in single polls of a JSBSim Cessna 172 at 4,000 ft with 30 kt of
// wind from the west: JSBSim's true airspeed is taken as it is; without it (YASim, or the null
// flight model) the Mach number at the air's temperature gives it.
// What a JSBSim Cessna 172 touching down gives: feet per second, g, degrees, feet.
TEST(FlightGearProtocolTest, TheLandingsFiguresInTheReportsUnits) {
    std::vector<std::string> replies = ParkedReplies();
    replies[18] = "-3.0833";
    replies[19] = "1.4123";
    replies[20] = "4.25";
    replies[21] = "-3.5";
    replies[22] = "0.8";
    const auto sample = ParseFlightGearReplies(replies, 0);
    ASSERT_TRUE(sample);
    EXPECT_NEAR(sample->VerticalSpeedFpm, -185, 0.01);
    EXPECT_EQ(sample->NormalLoadG, std::optional<double>(1.4123));
    EXPECT_DOUBLE_EQ(sample->PitchDeg, 4.25);
    EXPECT_DOUBLE_EQ(sample->BankDeg, -3.5);
    EXPECT_EQ(sample->HeightAglFt, std::optional<double>(0.8));
    EXPECT_TRUE(NearGround(*sample) == false) << "parked: on the ground and not rolling";

    // A flight model that publishes no load, and no height above the ground: neither is made up. Before
    // FlightGear's flight model is initialized its vertical speed (and with it pitch and roll) answer
    // with the empty text: the aircraft stands, so they read as none.
    replies[19] = replies[22] = "";
    replies[18] = replies[20] = replies[21] = "";
    const auto without = ParseFlightGearReplies(replies, 0);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->NormalLoadG);
    EXPECT_FALSE(without->HeightAglFt);
    EXPECT_EQ(without->VerticalSpeedFpm, 0);
    EXPECT_EQ(without->PitchDeg, 0);
    EXPECT_EQ(without->BankDeg, 0);
}

// Frames of FlightGear's property tree around a touch, both loads as the property server gave them
// (the first and the bounce are a JSBSim c172p landing at 247 fpm, Debian's FlightGear 2020.3): the
// raw load spikes for the one frame the wheels meet the runway, the damped one rises and falls over a
// few tenths of a second. A poll answers with whichever frame it meets, so the landing's load must be
// the damped one; a firm touch holds the load long enough for the damped one to show it.
TEST(FlightGearProtocolTest, TheLandingsLoadIsFlightGearsDampedOneNotAFramesSpike) {
    struct Frame {
        double rawG, dampedG;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        double peakG;
    };
    const Case cases[] = {
        {"a gentle touch: a one-frame spike of the raw load",
         {{1.04, 1.04}, {2.37, 1.23}, {1.20, 1.32}, {1.00, 1.24}, {1.02, 1.14}, {0.99, 1.10}},
         1.32},
        {"a firm touch: the load held for half a second",
         {{1.05, 1.05}, {2.90, 1.80}, {2.60, 2.15}, {2.40, 2.30}, {2.20, 2.26}, {1.60, 1.98}, {1.10, 1.55}},
         2.30},
        {"a bounce: back on the wheels, a smaller spike",
         {{0.83, 0.95}, {0.80, 0.91}, {1.25, 0.94}, {0.98, 0.96}, {0.99, 0.97}, {1.01, 1.01}},
         1.01},
    };
    const std::vector<std::string> paths = FlightGearPaths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double peak = 0;
        for (const Frame& frame : c.frames) {
            // The replies in the order asked, each the value of the path asked for.
            std::vector<std::string> replies = ParkedReplies();
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (paths[i] == "/accelerations/pilot-g")
                    replies[i] = std::to_string(frame.rawG);
                else if (paths[i] == "/accelerations/pilot-gdamped")
                    replies[i] = std::to_string(frame.dampedG);
            }
            const auto sample = ParseFlightGearReplies(replies, 0);
            ASSERT_TRUE(sample);
            ASSERT_TRUE(sample->NormalLoadG) << "the load is asked for";
            peak = std::max(peak, *sample->NormalLoadG);
        }
        EXPECT_NEAR(peak, c.peakG, 1e-9);
    }
}

TEST(SimSampleTest, NearTheGroundIsLowInTheAirOrRollingFastOnTheWheels) {
    struct Case {
        bool onGround;
        double knots;
        std::optional<double> agl;
        bool near;
    };
    const Case cases[] = {
        {true, 0, 0.0, false},
        {true, 15, 0.0, false},
        {true, 31, 0.0, true},
        {false, 140, 499.0, true},
        {false, 140, 500.0, false},
        {false, 450, 36000.0, false},
        {false, 140, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SimSample s;
        s.OnGround = c.onGround;
        s.GroundSpeedKt = c.knots;
        s.HeightAglFt = c.agl;
        EXPECT_EQ(NearGround(s), c.near) << c.onGround << " " << c.knots;
    }
}

TEST(FlightGearProtocolTest, TrueAirspeedIsAgainstTheAirWhateverTheWind) {
    struct Case {
        const char* name;
        const char* groundSpeed;
        const char* mach;
        const char* celsius;
        const char* jsbsimTrueAirspeed;
        double trueAirspeedKt;
    };
    const Case cases[] = {
        {"JSBSim, 23 kt of head wind", "46.9826562", "0.1064998231", "11.92828058", "70.2412979", 70.2412979},
        {"JSBSim, 10 kt of tail wind", "88.85670337", "0.1214568611", "12.13501258", "80.13454972",
         80.13454972},
        {"the same without JSBSim's own figure", "46.9826562", "0.1064998231", "11.92828058", "", 70.07},
        {"parked in the standard atmosphere at sea level", "0", "0", "15", "", 0},
        {"Mach 1 at 15 degrees is the speed of sound", "661", "1", "15", "", 661.48},
        {"a jet at 36,000 ft", "470", "0.784565", "-56.5", "", 450},
        {"a jet with 120 kt of tail wind", "570", "0.784565", "-56.5", "", 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> replies = ParkedReplies();
        replies[9] = c.groundSpeed;
        replies[10] = c.mach;
        replies[11] = c.celsius;
        replies[12] = c.jsbsimTrueAirspeed;
        const auto sample = ParseFlightGearReplies(replies, 0);
        ASSERT_TRUE(sample);
        EXPECT_NEAR(sample->TrueAirspeedKt, c.trueAirspeedKt, 0.01);
        EXPECT_DOUBLE_EQ(sample->GroundSpeedKt, std::stod(c.groundSpeed));
    }
}

TEST(FlightGearProtocolTest, HostileRepliesAreRefused) {
    struct Case {
        const char* name;
        std::size_t index;
        std::string reply;
    };
    const Case cases[] = {
        {"a clock without seconds", 0, "2026-12-15T13:15"},
        {"a clock with a zone", 0, "2026-12-15T13:15:31Z"},
        {"month 13", 0, "2026-13-15T13:15:31"},
        {"hour 24", 0, "2026-12-15T24:15:31"},
        {"a clock of letters", 0, "YYYY-MM-DDTHH:MM:SS"},
        {"an empty clock", 0, ""},
        {"a flag that is no flag", 2, "yes"},
        {"a flag with a blank", 5, "true "},
        {"a speed that is a word", 9, "fast"},
        {"a speed with a decimal comma", 9, "12,5"},
        {"an endless speed", 10, "1e999"},
        {"not a number", 10, "nan"},
        {"infinity", 13, "inf"},
        {"a huge figure", 10, "1e300"},
        {"a negative Mach number", 10, "-0.5"},
        {"air at absolute zero", 11, "-273.15"},
        {"air colder than absolute zero", 11, "-300"},
        {"a missing temperature", 11, ""},
        {"a JSBSim airspeed that is a word", 12, "fast"},
        {"a negative JSBSim airspeed", 12, "-3"},
        {"an endless JSBSim airspeed", 12, "1e999"},
        {"two numbers", 13, "13 14"},
        {"a hex number", 13, "0x10"},
        {"a latitude past the pole", 14, "91"},
        {"a longitude past the date line", 15, "-180.5"},
        {"a missing altitude", 13, ""},
        {"a vertical speed that is a word", 18, "down"},
        {"an endless load", 19, "1e999"},
        {"a load that is a word", 19, "high"},
        {"a pitch past a full turn", 20, "400"},
        {"a height that is no number", 22, "3,2"},
        {"a line with a NUL", 16,
         std::string("24\0"
                     "12",
                     5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> replies = ParkedReplies();
        replies[c.index] = c.reply;
        EXPECT_FALSE(ParseFlightGearReplies(replies, 0));
    }
    std::vector<std::string> replies = ParkedReplies();
    replies.pop_back();
    EXPECT_FALSE(ParseFlightGearReplies(replies, 0)) << "one reply short";
    replies = ParkedReplies();
    replies.push_back("extra");
    EXPECT_FALSE(ParseFlightGearReplies(replies, 0)) << "one reply too many";
}

TEST(FlightGearProtocolTest, AnAirportNameThatIsNoIdentifierIsLeftOut) {
    for (const std::string& name : {std::string("KSFO KLAX"),
                                    std::string("K\xC3\x9C"
                                                "X"),
                                    std::string("ABCDEFGHI"), std::string("=cmd"), std::string()}) {
        std::vector<std::string> replies = ParkedReplies();
        replies[17] = name;
        const auto sample = ParseFlightGearReplies(replies, 0);
        ASSERT_TRUE(sample) << name;
        EXPECT_EQ(sample->NearestAirport, "") << name;
    }
}

TEST(LineSplitterTest, SplitsAtLfDropsCrAndDropsOversizedLinesWhole) {
    LineSplitter lines(8);
    const std::string stream = "one\r\ntwo\nthree-is-too-long\r\nfour\r\n12345678\r\n123456789\r\nfi";
    // Fed a byte at a time, as a slow peer would send it.
    for (const char c : stream)
        lines.Feed(&c, 1);
    std::vector<std::string> got;
    while (auto line = lines.Next())
        got.push_back(*line);
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "four", "12345678"}));
    EXPECT_EQ(lines.OversizedLines(), 2u);
    lines.Feed("ve\r\n", 4);
    EXPECT_EQ(lines.Next(), std::optional<std::string>("five"));
    EXPECT_EQ(lines.PendingLines(), 0u);
}

TEST(LineSplitterTest, AnEndlessLineNeverGrowsTheBuffer) {
    LineSplitter lines(kFlightGearMaxLine);
    const std::string junk(1 << 16, 'x');
    for (int i = 0; i < 64; ++i)
        lines.Feed(junk.data(), junk.size());
    lines.Feed("\r\nok\r\n", 6);
    EXPECT_EQ(lines.Next(), std::optional<std::string>("ok"));
    EXPECT_EQ(lines.OversizedLines(), 1u);
}

std::string RrefAnswer(const std::vector<std::pair<std::int32_t, float>>& values) {
    std::string packet("RREF,", 5);
    for (const auto& [index, value] : values) {
        char bytes[8];
        std::memcpy(bytes, &index, 4);
        std::memcpy(bytes + 4, &value, 4);
        packet.append(bytes, 8);
    }
    return packet;
}

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(XPlaneProtocolTest, SubscriptionIs413BytesLittleEndian) {
    const std::string request = BuildRrefRequest(5, 258, "sim/time/zulu_time_sec");
    ASSERT_EQ(request.size(), 413u);
    EXPECT_EQ(request.substr(0, 5), std::string("RREF\0", 5));
    EXPECT_EQ(request.substr(5, 8), std::string("\x05\0\0\0\x02\x01\0\0", 8));
    EXPECT_EQ(request.substr(13, 22), "sim/time/zulu_time_sec");
    EXPECT_EQ(request.substr(35), std::string(378, '\0'));
    // A name too long for the field still ends with a NUL.
    EXPECT_EQ(BuildRrefRequest(0, 0, std::string(500, 'a')).back(), '\0');
}

TEST(XPlaneProtocolTest, AnswersGiveTheirPairs) {
    const std::string packet = RrefAnswer({{0, 3600.5f}, {13, -122.375f}});
    const auto values = ParseRrefPacket(Bytes(packet), packet.size());
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[1].Index, 13);
    EXPECT_FLOAT_EQ((*values)[1].Value, -122.375f);
}

TEST(XPlaneProtocolTest, HostileDatagramsAreRefused) {
    const std::string good = RrefAnswer({{0, 1.0f}});
    const std::string cases[] = {
        "",
        "RREF",
        good.substr(0, good.size() - 1),
        "RREG," + good.substr(5),
        good + "x",
        std::string("BECN\0", 5),
        std::string(1501, 'R'),
        "RREF," + std::string(1496, '\0'), // a whole number of pairs, but longer than any answer
    };
    for (const std::string& packet : cases)
        EXPECT_FALSE(ParseRrefPacket(Bytes(packet), packet.size())) << packet.size() << " bytes";
}

TEST(XPlaneProtocolTest, AssemblerRefusesForeignIndexesAndImpossibleValues) {
    XPlaneSampleAssembler assembler;
    std::vector<RrefValue> all;
    for (std::size_t i = 0; i < XPlaneDatarefs().size(); ++i)
        all.push_back({static_cast<std::int32_t>(i), 0.0f});
    all[0].Value = 23 * 3600 + 30 * 60; // zulu 23:30
    all[1].Value = 1 * 3600 + 30 * 60;  // local 01:30, two hours ahead: the next day there
    all[2].Value = 74;                  // local day of the year: 16 March
    all[4].Value = 1;                   // on the ground
    all[6].Value = 1;                   // the second engine runs
    all[9].Value = 10;                  // m/s
    all[11].Value = 100;                // m
    all[12].Value = 37.5f;
    all[14].Value = 3040;  // kg of jet fuel
    all[15].Value = 5;     // high-bypass jet
    all[16].Value = -142;  // fpm
    all[17].Value = 1.25f; // g
    all[18].Value = 3.5f;  // pitch, degrees
    all[19].Value = -2;    // roll, degrees
    all[20].Value = 0.5f;  // m above the ground
    EXPECT_TRUE(assembler.Take({all.begin(), all.end() - 1}));
    EXPECT_FALSE(assembler.Complete());
    EXPECT_TRUE(assembler.Take({all.back()}));
    ASSERT_TRUE(assembler.Complete());

    const std::int64_t computer = DaysFromCivil(2026, 3, 16) * 86400 + 12 * 3600;
    const SimSample sample = assembler.Sample(computer);
    EXPECT_EQ(sample.SimUtc, DaysFromCivil(2026, 3, 15) * 86400 + 23 * 3600 + 30 * 60);
    EXPECT_TRUE(sample.OnGround);
    EXPECT_TRUE(sample.EnginesRunning);
    EXPECT_NEAR(sample.GroundSpeedKt, 19.438, 0.001);
    EXPECT_NEAR(sample.AltitudeFt, 328.084, 0.001);
    EXPECT_NEAR(sample.FuelGallons, 1000, 0.001);
    EXPECT_DOUBLE_EQ(sample.VerticalSpeedFpm, -142);
    EXPECT_EQ(sample.NormalLoadG, std::optional<double>(1.25));
    EXPECT_DOUBLE_EQ(sample.PitchDeg, 3.5);
    EXPECT_DOUBLE_EQ(sample.BankDeg, -2);
    EXPECT_NEAR(*sample.HeightAglFt, 1.6404, 0.0001);

    struct Bad {
        const char* name;
        RrefValue value;
    };
    const Bad bads[] = {
        {"an index never asked for", {99, 1.0f}},
        {"a negative index", {-1, 1.0f}},
        {"a time of day past midnight", {0, 90000.0f}},
        {"a latitude past the pole", {12, 95.0f}},
        {"infinity", {9, std::numeric_limits<float>::infinity()}},
        {"not a number", {11, std::numeric_limits<float>::quiet_NaN()}},
        {"a day of the year past its end", {2, 400.0f}},
        {"a pitch past a full turn", {18, 361.0f}},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.name);
        EXPECT_FALSE(assembler.Take({bad.value}));
        EXPECT_EQ(assembler.Sample(computer).SimUtc, sample.SimUtc);
        EXPECT_NEAR(assembler.Sample(computer).LatitudeDeg, 37.5, 1e-9);
    }
    // Piston engines burn avgas, lighter than jet fuel.
    EXPECT_TRUE(assembler.Take({{15, 1.0f}, {14, 272.0f}}));
    EXPECT_NEAR(assembler.Sample(computer).FuelGallons, 100, 0.001);
}

std::string Beacon(unsigned char major, std::int32_t host, std::int32_t role, std::uint16_t port,
                   const std::string& name) {
    std::string packet("BECN\0", 5);
    packet.push_back(static_cast<char>(major));
    packet.push_back(2);
    auto put = [&packet](const void* data, std::size_t size) {
        packet.append(static_cast<const char*>(data), size);
    };
    const std::int32_t version = 120012;
    put(&host, 4);
    put(&version, 4);
    put(&role, 4);
    put(&port, 2);
    packet += name;
    packet.push_back('\0');
    return packet;
}

TEST(XPlaneProtocolTest, BeaconsOfTheFlyingXPlaneOnly) {
    const std::string good = Beacon(1, 1, 1, 49000, "sim-pc");
    const auto beacon = ParseBeacon(Bytes(good), good.size());
    ASSERT_TRUE(beacon);
    EXPECT_EQ(beacon->Port, 49000);
    EXPECT_EQ(beacon->ComputerName, "sim-pc");
    EXPECT_EQ(beacon->Version, 120012);

    const std::string bad[] = {
        Beacon(2, 1, 1, 49000, "a later beacon format"),
        Beacon(1, 2, 1, 49000, "plane maker"),
        Beacon(1, 1, 2, 49000, "an external visual"),
        Beacon(1, 1, 1, 0, "no port"),
        good.substr(0, 20),
        "BECN",
        std::string(2000, 'B'),
    };
    for (const std::string& packet : bad)
        EXPECT_FALSE(ParseBeacon(Bytes(packet), packet.size())) << packet.size();

    // A name without its NUL ends with the datagram.
    const std::string unterminated = good.substr(0, good.size() - 1);
    EXPECT_EQ(ParseBeacon(Bytes(unterminated), unterminated.size())->ComputerName, "sim-pc");
}

} // namespace
} // namespace pimalorvesta
