// The FlightGear property server's byte stream: any bytes split into lines without a line ever
// growing past the limit, and any group of lines either refused or made a sample an aircraft can have.
#include "FuzzSupport.h"
#include "sim/FlightGearProtocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte cuts the stream into reads, as the network would.
    const std::size_t chunk = size > 0 ? data[0] % 64 + 1 : 1;
    LineSplitter lines(kFlightGearMaxLine);
    std::vector<std::string> replies;
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
        const std::size_t length = std::min(chunk, size - at);
        lines.Feed(reinterpret_cast<const char*>(data + at), length);
        while (auto line = lines.Next()) {
            Require(line->size() <= kFlightGearMaxLine + 1, "no line is longer than the limit");
            Require(line->find('\n') == std::string::npos, "a line holds no LF");
            replies.push_back(std::move(*line));
            if (replies.size() < FlightGearPaths().size())
                continue;
            if (const auto sample = ParseFlightGearReplies(replies, 0)) {
                Require(std::isfinite(sample->TrueAirspeedKt) && sample->TrueAirspeedKt >= 0,
                        "true airspeed is a finite speed");
                Require(std::fabs(sample->LatitudeDeg) <= 90 && std::fabs(sample->LongitudeDeg) <= 180,
                        "the position lies on the earth");
                Require(std::isfinite(sample->AltitudeFt) && std::isfinite(sample->FuelGallons),
                        "altitude and fuel are finite");
                Require(CleanAirportId(sample->NearestAirport) == sample->NearestAirport,
                        "the airport is an identifier or nothing");
            }
            replies.clear();
        }
    }
    return 0;
}
