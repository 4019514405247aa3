#pragma once

#include "places/Airports.h"
#include "places/GreatCircle.h"

#include <string>
#include <string_view>

namespace pimalorvesta::places {

enum class PlaceMatch {
    Airport,   // one airport, certainly
    Ambiguous, // the text fits more than one airport and none stands out: not guessed
    Unknown,   // the text names no airport of the table
    Empty,     // nothing but blanks
};

struct RecognisedPlace {
    PlaceMatch match = PlaceMatch::Empty;
    const Airport* airport = nullptr; // set for PlaceMatch::Airport only
};

// The airport a Departure or Destination text names, as pilots type them: the table's ident alone
// (also one that is no ICAO code, "5A8"), the ICAO ident or the IATA
// code in capitals anywhere in the text ("EDDF", "EDDF Frankfurt/Main", "FRA"), or the airport's name
// or town ("Frankfurt", "Zürich Airport"), letter case and accents aside, in UTF-8 or Windows-1252.
// A name that several airports share is only taken when exactly one of them is a large airport;
// otherwise ("Paris", "Portland") it is ambiguous and nothing is guessed.
RecognisedPlace RecognisePlace(std::string_view text);

// How far from an airport's reference point a recorded flight may begin or end and still be taken to
// have begun or ended there: farther than the gates and runways of the largest airports lie from it,
// nearer than most neighbouring airfields.
inline constexpr double kTrackAirportRadiusNm = 3;

// The airport of the table nearest to the point, if one lies within withinNm of it; nothing else is
// guessed.
const Airport* AirportNear(GeoPoint point, double withinNm = kTrackAirportRadiusNm);

// The text for comparing names: UTF-8 (a Windows-1252 text decoded first), ASCII lower case, the
// accents of Latin letters dropped, every run of punctuation and blanks one space, no blank at either
// end. Letters of other scripts stay as they are.
std::string FoldPlaceText(std::string_view text);

} // namespace pimalorvesta::places
