// X-Plane's datagrams: any bytes are an RREF answer, a beacon or nothing; the values taken from
// answers never make a sample with figures no aircraft has.
#include "FuzzSupport.h"
#include "sim/FlightRecorder.h"
#include "sim/XPlaneProtocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto beacon = ParseBeacon(data, size)) {
        Require(beacon->Port != 0, "a beacon names a port");
        Require(beacon->ComputerName.size() <= 500, "a computer's name fits its field");
    }

    // The input may hold several datagrams, each after a two-byte length.
    XPlaneSampleAssembler assembler;
    FlightRecorder recorder;
    std::int64_t computer = 1'700'000'000;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] | data[at + 1] << 8, size - at - 2);
        at += 2;
        const auto values = ParseRrefPacket(data + at, length);
        if (values) {
            Require(values->size() * 8 + 5 == length, "every pair of an answer is read");
            assembler.Take(*values);
        } else {
            Require(length < 5 || std::memcmp(data + at, "RREF", 4) != 0 || (length - 5) % 8 != 0 ||
                        length > kXPlaneMaxDatagram,
                    "an answer of the right shape is read");
        }
        at += length;
        if (assembler.Complete()) {
            const SimSample sample = assembler.Sample(++computer);
            Require(std::fabs(sample.LatitudeDeg) <= 90 && std::fabs(sample.LongitudeDeg) <= 180,
                    "the position lies on the earth");
            Require(std::isfinite(sample.GroundSpeedKt) && std::isfinite(sample.FuelGallons) &&
                        std::isfinite(sample.AltitudeFt) && std::isfinite(sample.TrueAirspeedKt),
                    "figures are finite");
            recorder.Take(sample);
            if (const auto fill = recorder.FormFill()) {
                // Whole figures up to the journal's largest, never below zero: the report window decides what
                // fits.
                const auto figure = [](const std::string& text) {
                    return !text.empty() && text.size() <= 8 &&
                           text.find_first_not_of("0123456789") == std::string::npos;
                };
                Require(figure(fill->Fuel) && figure(fill->Altitude), "figures are whole and not below zero");
                Require(!fill->Speed || figure(*fill->Speed), "the speed is a whole figure");
            }
            // The journal of whatever happened reads back as the same flight.
            const std::vector<std::string> journal = recorder.JournalLines();
            Require(FlightRecorder::FromJournal(journal).JournalLines() == journal, "the journal reads back");
        }
    }
    return 0;
}
