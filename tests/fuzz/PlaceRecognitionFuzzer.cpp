// The recognition of a Departure or Destination text, on any bytes a report may hold: it never fails,
// says Airport exactly when it names one, names the same airport again for that airport's own ident,
// and folds every text to valid UTF-8 without blanks at its ends or two in a row.
#include "FuzzSupport.h"
#include "common/TextEncoding.h"
#include "places/Recognition.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const places::RecognisedPlace place = places::RecognisePlace(text);
    Require((place.match == places::PlaceMatch::Airport) == (place.airport != nullptr),
            "an airport exactly when the match says so");
    if (place.airport != nullptr)
        Require(places::RecognisePlace(place.airport->ident).airport == place.airport,
                "the airport's own ident names it again");
    const std::string folded = places::FoldPlaceText(text);
    Require(IsValidUtf8(folded), "the folded text is UTF-8");
    Require(folded.empty() || (folded.front() != ' ' && folded.back() != ' '), "no blank at either end");
    Require(folded.find("  ") == std::string::npos, "no two blanks in a row");
    Require(places::FoldPlaceText(folded) == folded, "folding twice changes nothing");
    return 0;
}
