#pragma once

#include "sim/SimSample.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// X-Plane 11 and 12 over UDP, which needs nothing set in X-Plane. A client subscribes to datarefs
// with one "RREF" request each: "RREF\0", int32 frequency per second, int32 index of the client's
// choosing, the dataref's name NUL padded to 400 bytes, little-endian, 413 bytes in all; frequency 0
// ends the subscription. X-Plane answers to the sender with "RREF" and one more byte, followed by
// (int32 index, float32 value) pairs. It announces itself on the network with "BECN" beacons.

inline constexpr std::uint16_t kXPlaneBeaconPort = 49707;
inline constexpr const char* kXPlaneBeaconGroup = "239.255.1.1";

// Larger datagrams are never X-Plane's answers to our few subscriptions.
inline constexpr std::size_t kXPlaneMaxDatagram = 1500;

const std::vector<std::string>& XPlaneDatarefs();

std::string BuildRrefRequest(std::int32_t frequency, std::int32_t index, const std::string& dataref);

struct RrefValue {
    std::int32_t Index;
    float Value;
};

// The pairs of an RREF answer; nothing when the datagram is not one.
std::optional<std::vector<RrefValue>> ParseRrefPacket(const unsigned char* data, std::size_t size);

struct XPlaneBeacon {
    std::uint16_t Port = 0; // where X-Plane takes requests
    std::int32_t Version = 0;
    std::string ComputerName;
};

// A BECN datagram from X-Plane itself (not Plane Maker) taking requests; nothing for anything else.
std::optional<XPlaneBeacon> ParseBeacon(const unsigned char* data, std::size_t size);

// Gathers the values of the subscriptions as they come and makes samples of them once every one has
// been heard. Values of indexes we did not ask for, and values no aircraft can have, are refused.
class XPlaneSampleAssembler {
public:
    XPlaneSampleAssembler();

    // Takes one answer's values; false when any of them was refused (the others are kept).
    bool Take(const std::vector<RrefValue>& values);
    bool Complete() const;
    // The sample the values describe; the year of the simulator's date is the computer's.
    SimSample Sample(std::int64_t computerUtc) const;
    void Reset();

private:
    std::vector<std::optional<double>> m_values;
};

} // namespace pimalorvesta
