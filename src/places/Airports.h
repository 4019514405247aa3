#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pimalorvesta::places {

// One of the world's medium and large airports (OurAirports, in the public domain), compiled into the
// program. Texts are UTF-8.
struct Airport {
    const char* ident; // the ICAO location indicator where the airport has one
    const char* iata;  // empty where it has none
    const char* name;
    const char* town;    // empty where OurAirports names none
    const char* country; // ISO 3166 code
    double latitude;     // degrees, north positive
    double longitude;    // degrees, east positive
    int elevationFeet;
    bool hasElevation;
    bool large;
};

struct Country {
    const char* code;
    const char* name;
};

struct LandPoint {
    float longitude;
    float latitude;
};

// Every airport, sorted by ident.
const Airport* AirportsBegin();
const Airport* AirportsEnd();
std::size_t AirportCount();

// The airport of exactly this ident or IATA code (capitals, as published); nullptr for none.
const Airport* AirportByIdent(std::string_view ident);
const Airport* AirportByIata(std::string_view iata);

// The country's English name, or the code itself for a code the table lacks.
std::string_view CountryName(std::string_view code);

// The land outlines for the map: each ring a closed run of points.
struct LandRing {
    const LandPoint* begin;
    const LandPoint* end;
};
std::vector<LandRing> LandRings();

} // namespace pimalorvesta::places
