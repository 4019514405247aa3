#include "sim/FlightGearProtocol.h"

#include "common/Digits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pimalorvesta {

namespace {

enum Path : std::size_t {
    Gmt,
    Freeze,
    Wow0,
    Wow1,
    Wow2,
    Engine0,
    Engine1,
    Engine2,
    Engine3,
    GroundSpeed,
    Mach,
    Temperature,
    JsbsimTrueAirspeed,
    Altitude,
    Latitude,
    Longitude,
    Fuel,
    ClosestAirport,
    VerticalSpeed,
    PilotLoad,
    Pitch,
    Roll,
    HeightAgl,
    PathCount
};

// The speed of sound in dry air, a = sqrt(gamma R T), with the ratio of specific heats and the gas
// constant of air that FlightGear's flight models use (in m/s; T in kelvin).
constexpr double kHeatCapacityRatio = 1.4;
constexpr double kAirGasConstant = 287.05; // J/(kg K)
constexpr double kKnotsPerMeterPerSecond = 3600.0 / 1852.0;
constexpr double kZeroCelsiusInKelvin = 273.15;

std::optional<bool> ParseFlag(const std::string& text) {
    // A property that does not exist reads as the empty text: no gear, no engine.
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0" || text.empty())
        return false;
    return std::nullopt;
}

} // namespace

const std::vector<std::string>& FlightGearPaths() {
    // The true airspeed is the Mach number times the speed of sound in the air around the aircraft:
    // every flight model (JSBSim, YASim, the null model a script drives) publishes its Mach number
    // against the air mass, flying in the temperature of /environment. JSBSim's own true airspeed
    // is taken where it exists, since its air holds some humidity and so carries sound a little
    // faster than dry air (0.3%, a knot or so at a jet's cruise). The body velocities
    // /velocities/[uvw]Body-fps are against the Earth: with them the wind along the track would
    // count as airspeed. /velocities/airspeed-kt is calibrated airspeed, too low aloft.
    static const std::vector<std::string> paths = {
        "/sim/time/gmt",
        "/sim/freeze/master",
        "/gear/gear[0]/wow",
        "/gear/gear[1]/wow",
        "/gear/gear[2]/wow",
        "/engines/engine[0]/running",
        "/engines/engine[1]/running",
        "/engines/engine[2]/running",
        "/engines/engine[3]/running",
        "/velocities/groundspeed-kt",
        "/velocities/mach",
        "/environment/temperature-degc",
        "/fdm/jsbsim/velocities/vtrue-kts",
        "/position/altitude-ft",
        "/position/latitude-deg",
        "/position/longitude-deg",
        "/consumables/fuel/total-fuel-gal_us",
        "/sim/airport/closest-airport-id",
        // The landing's figures. The vertical speed is in feet per second; the load at the pilot's
        // seat along the aircraft's vertical axis is in g (1 standing still); a flight model that
        // publishes no load, or the height above the ground, answers with the empty text. The load is
        // FlightGear's damped one (its own first-order filter of /accelerations/pilot-g, 0.2 s, run
        // every frame): JSBSim's gear gives a touch as a raw spike of a frame or two, several g at a
        // gentle landing and 1.0 the frame after, so the raw figure would be whichever frame a poll
        // happened to catch.
        "/velocities/vertical-speed-fps",
        "/accelerations/pilot-gdamped",
        "/orientation/pitch-deg",
        "/orientation/roll-deg",
        "/position/altitude-agl-ft",
    };
    return paths;
}

std::string FlightGearDataModeCommand() {
    return "data\r\n";
}

std::string FlightGearPollCommands() {
    std::string commands;
    for (const std::string& path : FlightGearPaths())
        commands += "get " + path + "\r\n";
    return commands;
}

void LineSplitter::Feed(const char* data, std::size_t size) {
    if (m_taken == m_lines.size()) {
        m_lines.clear();
        m_taken = 0;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            if (m_skipping) {
                m_skipping = false;
            } else {
                if (!m_partial.empty() && m_partial.back() == '\r')
                    m_partial.pop_back();
                m_lines.push_back(std::move(m_partial));
            }
            m_partial.clear();
            continue;
        }
        if (m_skipping)
            continue;
        m_partial.push_back(c);
        // One byte of slack for the CR that ends a line of the full length.
        if (m_partial.size() > m_maxLine + 1) {
            m_partial.clear();
            m_skipping = true;
            ++m_oversized;
        }
    }
}

std::optional<std::string> LineSplitter::Next() {
    if (m_taken == m_lines.size())
        return std::nullopt;
    return std::move(m_lines[m_taken++]);
}

void LineSplitter::Clear() {
    m_partial.clear();
    m_skipping = false;
    m_lines.clear();
    m_taken = 0;
}

std::optional<std::int64_t> ParseIsoUtc(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS exactly.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto number = [&text](std::size_t at, std::size_t length) -> std::optional<int> {
        const std::optional<std::int64_t> value =
            ParseDigits(std::string_view(text).substr(at, length), length);
        if (!value)
            return std::nullopt;
        return static_cast<int>(*value);
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    return DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
           *hour * 3600 + *minute * 60 + *second;
}

double SpeedOfSoundKt(double celsius) {
    return std::sqrt(kHeatCapacityRatio * kAirGasConstant * (celsius + kZeroCelsiusInKelvin)) *
           kKnotsPerMeterPerSecond;
}

std::optional<SimSample> ParseFlightGearReplies(const std::vector<std::string>& replies,
                                                std::int64_t computerUtc) {
    if (replies.size() != PathCount)
        return std::nullopt;
    SimSample sample;
    sample.ComputerUtc = computerUtc;

    const auto simUtc = ParseIsoUtc(replies[Gmt]);
    const auto paused = ParseFlag(replies[Freeze]);
    if (!simUtc || !paused)
        return std::nullopt;
    sample.SimUtc = *simUtc;
    sample.Paused = *paused;

    bool onGround = false;
    for (const std::size_t wheel : {Wow0, Wow1, Wow2}) {
        const auto flag = ParseFlag(replies[wheel]);
        if (!flag)
            return std::nullopt;
        onGround = onGround || *flag;
    }
    sample.OnGround = onGround;

    bool running = false;
    for (const std::size_t engine : {Engine0, Engine1, Engine2, Engine3}) {
        const auto flag = ParseFlag(replies[engine]);
        if (!flag)
            return std::nullopt;
        running = running || *flag;
    }
    sample.EnginesRunning = running;

    double numbers[PathCount] = {};
    for (const std::size_t index :
         {GroundSpeed, Mach, Temperature, Altitude, Latitude, Longitude, Fuel, VerticalSpeed, Pitch, Roll}) {
        // Until its flight model is initialized FlightGear 2020.3 answers the vertical speed with the
        // empty text (checked here): the aircraft stands still, so that reads as none (zero).
        if ((index == VerticalSpeed || index == Pitch || index == Roll) && replies[index].empty())
            continue;
        const auto value = ParseDecimal(replies[index]);
        // Far beyond any aircraft's figures: a peer's junk, and squares of it would overflow.
        if (!value || std::fabs(*value) > 1e7)
            return std::nullopt;
        numbers[index] = *value;
    }
    if (std::fabs(numbers[Latitude]) > 90 || std::fabs(numbers[Longitude]) > 180)
        return std::nullopt;
    // No air is at or below absolute zero, and no Mach number is negative.
    const double kelvin = numbers[Temperature] + kZeroCelsiusInKelvin;
    if (numbers[Mach] < 0 || !(kelvin > 0))
        return std::nullopt;
    sample.GroundSpeedKt = numbers[GroundSpeed];
    sample.TrueAirspeedKt = numbers[Mach] * SpeedOfSoundKt(numbers[Temperature]);
    // Empty when the flight model is not JSBSim.
    if (!replies[JsbsimTrueAirspeed].empty()) {
        const auto knots = ParseDecimal(replies[JsbsimTrueAirspeed]);
        if (!knots || *knots < 0 || *knots > 1e7)
            return std::nullopt;
        sample.TrueAirspeedKt = *knots;
    }
    sample.AltitudeFt = numbers[Altitude];
    sample.LatitudeDeg = numbers[Latitude];
    sample.LongitudeDeg = numbers[Longitude];
    sample.FuelGallons = numbers[Fuel];
    sample.NearestAirport = CleanAirportId(replies[ClosestAirport]);
    if (std::fabs(numbers[Pitch]) > 360 || std::fabs(numbers[Roll]) > 360)
        return std::nullopt;
    sample.VerticalSpeedFpm = numbers[VerticalSpeed] * 60;
    sample.PitchDeg = numbers[Pitch];
    sample.BankDeg = numbers[Roll];
    for (const std::size_t index : {PilotLoad, HeightAgl}) {
        if (replies[index].empty())
            continue;
        const auto value = ParseDecimal(replies[index]);
        if (!value || std::fabs(*value) > 1e7)
            return std::nullopt;
        (index == PilotLoad ? sample.NormalLoadG : sample.HeightAglFt) = *value;
    }
    return sample;
}

} // namespace pimalorvesta
