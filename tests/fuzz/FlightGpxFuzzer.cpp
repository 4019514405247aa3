// The logbook's reader of a flight's .gpx: any bytes give a summary or none, never a crash, and what
// it reads writes back and reads back the same.
#include "FuzzSupport.h"
#include "logbook/FlightGpx.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto summary = ParseFlightGpxSummary(bytes.substr(0, kGpxSummaryLimit));
    if (summary) {
        GpxFlight flight;
        flight.Summary = *summary;
        const std::string text = FlightGpxText(flight);
        const auto again = ParseFlightGpxSummary(text);
        Require(again.has_value(), "a summary written reads back");
        Require(FlightGpxText({*again, {}}) == text, "a summary written reads back the same");
        if (const auto air = summary->AirSeconds())
            Require(*air >= 0, "air time is never below zero");
    }
    if (const auto flight = ParseFlightGpx(bytes)) {
        const auto again = ParseFlightGpx(FlightGpxText(*flight));
        Require(again.has_value() && again->Track.size() == flight->Track.size(),
                "a track written reads back whole");
    }
    return 0;
}
