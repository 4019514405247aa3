// The flight journal as read at start: any file gives a recorder, and what it writes back reads back.
#include "FuzzSupport.h"
#include "common/TextFile.h"
#include "sim/FlightRecorder.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const FlightRecorder recorder = FlightRecorder::FromJournal(SplitTextLines(bytes));
    const std::vector<std::string> lines = recorder.JournalLines();
    Require(FlightRecorder::FromJournal(lines).JournalLines() == lines,
            "a journal written reads back the same");
    for (const std::string& line : lines)
        Require(fuzzing::IsSingleLine(line), "journal lines are lines");
    if (const auto fill = recorder.FormFill()) {
        // Whole figures up to the journal's largest, never below zero: the report window decides what fits.
        const auto figure = [](const std::string& text) {
            return !text.empty() && text.size() <= 8 &&
                   text.find_first_not_of("0123456789") == std::string::npos;
        };
        Require(figure(fill->Fuel) && figure(fill->Altitude), "figures are whole and not below zero");
        Require(fill->DepartureHours.size() == 2 && fill->ArrivalMinutes.size() == 2,
                "clock fields hold two digits");
    }
    return 0;
}
