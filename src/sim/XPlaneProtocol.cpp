#include "sim/XPlaneProtocol.h"

#include "common/FuelDensity.h"

#include <cmath>
#include <cstring>

namespace pimalorvesta {

namespace {

enum Ref : std::size_t {
    ZuluTime,
    LocalTime,
    LocalDateDays,
    Paused,
    OnGround,
    Engine0,
    Engine1,
    Engine2,
    Engine3,
    GroundSpeed,
    TrueAirspeed,
    Elevation,
    Latitude,
    Longitude,
    FuelKg,
    EngineType,
    VerticalSpeed,
    NormalLoad,
    Pitch,
    Roll,
    HeightAgl,
    RefCount
};

constexpr double kKnotsPerMeterPerSecond = 1.9438444924406048;
constexpr double kFeetPerMeter = 3.280839895013123;

std::int32_t ReadInt32(const unsigned char* at) {
    const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 |
                               static_cast<std::uint32_t>(at[3]) << 24;
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint16_t ReadUint16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

float ReadFloat32(const unsigned char* at) {
    const std::int32_t bits = ReadInt32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void AppendInt32(std::string& out, std::int32_t value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// The widest figures a real aircraft shows, so that junk of the right shape is still refused.
bool Plausible(std::size_t ref, double value) {
    if (!std::isfinite(value))
        return false;
    switch (ref) {
    case ZuluTime:
    case LocalTime:
        return value >= 0 && value <= 86401;
    case LocalDateDays:
        return value >= 0 && value <= 366;
    case Latitude:
        return std::fabs(value) <= 90;
    case Longitude:
        return std::fabs(value) <= 180;
    case Pitch:
    case Roll:
        return std::fabs(value) <= 360;
    default:
        return std::fabs(value) <= 1e7;
    }
}

} // namespace

const std::vector<std::string>& XPlaneDatarefs() {
    static const std::vector<std::string> refs = {
        "sim/time/zulu_time_sec",
        "sim/time/local_time_sec",
        "sim/time/local_date_days",
        "sim/time/paused",
        "sim/flightmodel/failures/onground_any",
        "sim/flightmodel/engine/ENGN_running[0]",
        "sim/flightmodel/engine/ENGN_running[1]",
        "sim/flightmodel/engine/ENGN_running[2]",
        "sim/flightmodel/engine/ENGN_running[3]",
        "sim/flightmodel/position/groundspeed",
        "sim/flightmodel/position/true_airspeed",
        "sim/flightmodel/position/elevation",
        "sim/flightmodel/position/latitude",
        "sim/flightmodel/position/longitude",
        "sim/flightmodel/weight/m_fuel_total",
        "sim/aircraft/prop/acf_en_type[0]",
        // The landing's figures: the vertical speed in feet per minute, the normal load in g, pitch
        // and roll in degrees, the height above the ground in metres.
        "sim/flightmodel/position/vh_ind_fpm",
        "sim/flightmodel/forces/g_nrml",
        "sim/flightmodel/position/theta",
        "sim/flightmodel/position/phi",
        "sim/flightmodel/position/y_agl",
    };
    return refs;
}

std::string BuildRrefRequest(std::int32_t frequency, std::int32_t index, const std::string& dataref) {
    std::string packet("RREF", 4);
    packet.push_back('\0');
    AppendInt32(packet, frequency);
    AppendInt32(packet, index);
    std::string name = dataref.substr(0, 399);
    name.resize(400, '\0');
    packet += name;
    return packet;
}

std::optional<std::vector<RrefValue>> ParseRrefPacket(const unsigned char* data, std::size_t size) {
    if (size < 5 || size > kXPlaneMaxDatagram || std::memcmp(data, "RREF", 4) != 0 || (size - 5) % 8 != 0)
        return std::nullopt;
    std::vector<RrefValue> values;
    for (std::size_t at = 5; at < size; at += 8)
        values.push_back({ReadInt32(data + at), ReadFloat32(data + at + 4)});
    return values;
}

std::optional<XPlaneBeacon> ParseBeacon(const unsigned char* data, std::size_t size) {
    // "BECN\0", major and minor version bytes, int32 host id (1 = X-Plane), int32 version, uint32
    // role (1 = the machine that flies), uint16 port, then the computer's name, NUL ended.
    constexpr std::size_t kFixed = 5 + 1 + 1 + 4 + 4 + 4 + 2;
    if (size < kFixed || size > kXPlaneMaxDatagram || std::memcmp(data, "BECN\0", 5) != 0)
        return std::nullopt;
    const unsigned char major = data[5];
    const std::int32_t host = ReadInt32(data + 7);
    const std::int32_t role = ReadInt32(data + 15);
    const std::uint16_t port = ReadUint16(data + 19);
    if (major != 1 || host != 1 || role != 1 || port == 0)
        return std::nullopt;
    XPlaneBeacon beacon;
    beacon.Port = port;
    beacon.Version = ReadInt32(data + 11);
    const char* name = reinterpret_cast<const char*>(data + kFixed);
    const std::size_t room = size - kFixed;
    std::size_t length = 0;
    while (length < room && length < 500 && name[length] != '\0')
        ++length;
    beacon.ComputerName.assign(name, length);
    return beacon;
}

XPlaneSampleAssembler::XPlaneSampleAssembler() : m_values(RefCount) {}

bool XPlaneSampleAssembler::Take(const std::vector<RrefValue>& values) {
    bool allTaken = true;
    for (const RrefValue& value : values) {
        if (value.Index < 0 || static_cast<std::size_t>(value.Index) >= RefCount ||
            !Plausible(static_cast<std::size_t>(value.Index), value.Value)) {
            allTaken = false;
            continue;
        }
        m_values[static_cast<std::size_t>(value.Index)] = value.Value;
    }
    return allTaken;
}

bool XPlaneSampleAssembler::Complete() const {
    for (const auto& value : m_values)
        if (!value)
            return false;
    return true;
}

SimSample XPlaneSampleAssembler::Sample(std::int64_t computerUtc) const {
    auto at = [this](std::size_t ref) { return m_values[ref].value_or(0.0); };
    SimSample sample;
    sample.ComputerUtc = computerUtc;

    // The simulator gives the local date as a day of the year; the local time's distance from UTC
    // tells whether UTC's date is the same day, the one before or the one after.
    const std::int64_t days = computerUtc >= 0 ? computerUtc / 86400 : (computerUtc - 86399) / 86400;
    std::int64_t year = 1970 + days / 365;
    while (DaysFromCivil(static_cast<int>(year), 1, 1) > days)
        --year;
    while (DaysFromCivil(static_cast<int>(year) + 1, 1, 1) <= days)
        ++year;
    double offset = at(LocalTime) - at(ZuluTime);
    if (offset > 43200)
        offset -= 86400;
    if (offset < -43200)
        offset += 86400;
    const double utcOfYear = std::floor(at(LocalDateDays)) * 86400 + at(LocalTime) - offset;
    sample.SimUtc = DaysFromCivil(static_cast<int>(year), 1, 1) * 86400 +
                    static_cast<std::int64_t>(std::floor(utcOfYear));

    sample.Paused = at(Paused) != 0;
    sample.OnGround = at(OnGround) != 0;
    sample.EnginesRunning = at(Engine0) != 0 || at(Engine1) != 0 || at(Engine2) != 0 || at(Engine3) != 0;
    sample.GroundSpeedKt = at(GroundSpeed) * kKnotsPerMeterPerSecond;
    sample.TrueAirspeedKt = at(TrueAirspeed) * kKnotsPerMeterPerSecond;
    sample.AltitudeFt = at(Elevation) * kFeetPerMeter;
    sample.LatitudeDeg = at(Latitude);
    sample.LongitudeDeg = at(Longitude);
    // Engine types 0 and 1 are carburetted and injected piston engines.
    const double engineType = at(EngineType);
    const bool piston = engineType == 0 || engineType == 1;
    // X-Plane weighs fuel in kilograms; piston engines burn avgas, the others jet fuel.
    sample.FuelGallons = KilogramsToUsGallons(at(FuelKg), piston ? FuelKind::Avgas : FuelKind::JetFuel);
    sample.VerticalSpeedFpm = at(VerticalSpeed);
    sample.NormalLoadG = at(NormalLoad);
    sample.PitchDeg = at(Pitch);
    sample.BankDeg = at(Roll);
    sample.HeightAglFt = at(HeightAgl) * kFeetPerMeter;
    return sample;
}

void XPlaneSampleAssembler::Reset() {
    m_values.assign(RefCount, std::nullopt);
}

} // namespace pimalorvesta
