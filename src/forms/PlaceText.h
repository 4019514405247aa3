#pragma once

#include "logbook/LogbookPlaces.h"
#include "places/Airports.h"

#include <string>

namespace pimalorvesta::forms {

// A distance as the pilot reads it: whole nautical miles, thousands grouped with commas as aviation
// writes them whatever the desktop's language ("2,991 nm").
std::string NauticalMilesText(double nm);

// The report window's line beside the airports: "Great circle EDDF-LSZH: 154 nm".
std::string DistanceText(const places::Airport& from, const places::Airport& to);

// The logbook's totals beyond hours, each line starting with a line break, for the end of the totals.
std::string PlaceTotalsText(const PlaceTotals& totals);

} // namespace pimalorvesta::forms
