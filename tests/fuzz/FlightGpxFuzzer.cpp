// The logbook's reader of a flight's .gpx: any bytes give a summary or none, never a crash, and what
// it reads writes back and reads back the same.
#include "FuzzSupport.h"
#include "logbook/FlightGpx.h"

#include <cmath>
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
        if (const auto& flown = summary->Flown) {
            Require(flown->DistanceNm >= 0, "a distance flown is never below zero");
            Require(std::fabs(flown->First.LatitudeDeg) <= 90 && std::fabs(flown->Last.LatitudeDeg) <= 90 &&
                        std::fabs(flown->First.LongitudeDeg) <= 180 &&
                        std::fabs(flown->Last.LongitudeDeg) <= 180,
                    "the track's ends lie on the Earth");
            Require(again->Flown == flown, "the track's figures read back the same");
        }
    }
    if (const auto flight = ParseFlightGpx(bytes)) {
        const auto again = ParseFlightGpx(FlightGpxText(*flight));
        Require(again.has_value() && again->Track.size() == flight->Track.size(),
                "a track written reads back whole");
        // Written again, the figures are the track's own, whatever the file said; without points, the file's.
        Require(again->Summary.Flown ==
                    (flight->Track.empty() ? flight->Summary.Flown : TrackFiguresOf(flight->Track)),
                "the figures written are the track's");
        Require(flight->Track.empty() || flight->Summary.Flown.has_value(), "a track always has its figures");
    }
    return 0;
}
