#pragma once

#include "places/Airports.h"

#include <cstddef>

namespace pimalorvesta::places {

// The tables tools/make_places_tables.py generates at build time from the pinned open data.

// Airports sorted by ident (byte order).
extern const Airport kAirports[];
extern const std::size_t kAirportCount;
// The countries the airports lie in, sorted by code.
extern const Country kCountries[];
extern const std::size_t kCountryCount;
// Natural Earth's land: rings of points, ring i ending before kLandRingEnds[i].
extern const LandPoint kLandPoints[];
extern const std::size_t kLandRingEnds[];
extern const std::size_t kLandRingCount;

} // namespace pimalorvesta::places
