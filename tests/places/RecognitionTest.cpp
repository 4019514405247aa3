/*
 * Checks how typed place text and coordinates are turned into airports of the table.
 * RecognisePlace answers with a kind of match and an airport pointer, FoldPlaceText with
 * normalised text, and AirportNear with the closest airport inside a radius or null. The first and
 * last tests run rows of expectations through one loop, so a new case is usually just a new row.
 * Expected idents rest on the airport data, so a change to that data can alter the results here.
 */
#include "places/Recognition.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace pimalorvesta::places;

TEST(RecognitionTest, TextsAsPilotsTypeThem) {
    struct Case {
        std::string text;
        PlaceMatch match;
        const char* ident; // for PlaceMatch::Airport
    };
    // A code outweighs the words beside it: "Frankfurt/Main" alone is Unknown, yet "EDDF
    // Frankfurt/Main" gives EDDF. Two codes clash only if they name different airports, so
    // "EGLL/LHR" still gives EGLL. "Frank" shows that the beginning of a name is not enough.
    const Case cases[] = {
        // Codes in capitals, alone or beside a name.
        {"EDDF", PlaceMatch::Airport, "EDDF"},
        {"EDDF Frankfurt/Main", PlaceMatch::Airport, "EDDF"},
        {"Frankfurt (EDDF)", PlaceMatch::Airport, "EDDF"},
        {"  KJFK  ", PlaceMatch::Airport, "KJFK"},
        {"FRA", PlaceMatch::Airport, "EDDF"},
        {"London LHR", PlaceMatch::Airport, "EGLL"},
        {"EGLL/LHR", PlaceMatch::Airport, "EGLL"},
        {"eddf", PlaceMatch::Airport, "EDDF"},
        // An ident of the table that is no ICAO code, alone; its name too (found by the fuzzer:
        // "H2." named the airport whose ident then named nothing).
        {"5A8", PlaceMatch::Airport, "5A8"},
        {" IQ-0017 ", PlaceMatch::Airport, "IQ-0017"},
        {"H2.", PlaceMatch::Airport, "IQ-0017"},
        {"jfk", PlaceMatch::Airport, "KJFK"},
        // Two different airports' codes: neither is taken.
        {"EDDF-EGLL", PlaceMatch::Ambiguous, nullptr},
        {"JFK LGA", PlaceMatch::Ambiguous, nullptr},
        // Names and towns, case and accents aside, UTF-8 or Windows-1252.
        {"Frankfurt", PlaceMatch::Airport, "EDDF"},
        {"frankfurt airport", PlaceMatch::Airport, "EDDF"},
        {"Z\xC3\xBCrich", PlaceMatch::Airport, "LSZH"},
        {"Z\xFCrich", PlaceMatch::Airport, "LSZH"},
        {"Zurich", PlaceMatch::Airport, "LSZH"},
        {"ZÜRICH AIRPORT", PlaceMatch::Airport, "LSZH"},
        {"Honolulu", PlaceMatch::Airport, "PHNL"},
        {"Auckland", PlaceMatch::Airport, "NZAA"},
        {"London Heathrow", PlaceMatch::Airport, "EGLL"},
        {"Troms\xC3\xB8", PlaceMatch::Airport, "ENTC"},
        // Towns with several airports of a size: not guessed.
        {"Paris", PlaceMatch::Ambiguous, nullptr},
        {"Portland", PlaceMatch::Ambiguous, nullptr},
        {"London", PlaceMatch::Ambiguous, nullptr},
        {"New York", PlaceMatch::Ambiguous, nullptr},
        // Nothing of the table: stays as typed.
        {"Frankfurt/Main", PlaceMatch::Unknown, nullptr},
        {"Home base", PlaceMatch::Unknown, nullptr},
        {"XXXX", PlaceMatch::Unknown, nullptr},
        {"Frank", PlaceMatch::Unknown, nullptr},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", PlaceMatch::Unknown, nullptr}, // Tokyo in Japanese
        {"\xFF\xFE\x80", PlaceMatch::Unknown, nullptr},
        {"", PlaceMatch::Empty, nullptr},
        {" \t ", PlaceMatch::Empty, nullptr},
        {"--/", PlaceMatch::Empty, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        const RecognisedPlace place = RecognisePlace(c.text);
        EXPECT_EQ(place.match, c.match);
        // A row without an ident demands a null pointer, so Ambiguous, Unknown and Empty must not
        // hand out a candidate airport.
        if (c.ident != nullptr) {
            ASSERT_NE(place.airport, nullptr);
            EXPECT_STREQ(place.airport->ident, c.ident);
        } else {
            EXPECT_EQ(place.airport, nullptr);
        }
    }
}

TEST(RecognitionTest, FoldingForNames) {
    EXPECT_EQ(FoldPlaceText("  Z\xC3\xBCrich-Kloten  Airport "), "zurich kloten airport");
    EXPECT_EQ(FoldPlaceText("Z\xFCrich"), "zurich");
    // The literal is split because a hex escape takes every hex digit that follows: an "e"
    // directly after \x9F would become part of the escape. The same holds for the "B" after \xA0
    // below.
    EXPECT_EQ(FoldPlaceText("Stra\xC3\x9F"
                            "e"),
              "strasse");
    // Characters without a Latin base letter come back byte for byte.
    EXPECT_EQ(FoldPlaceText("\xE6\x9D\xB1\xE4\xBA\xAC"), "\xE6\x9D\xB1\xE4\xBA\xAC");
    // C2 A0 is the UTF-8 no-break space, which must fold to an ordinary space.
    EXPECT_EQ(FoldPlaceText("A\xC2\xA0"
                            "B"),
              "a b");
    EXPECT_EQ(FoldPlaceText(""), "");
}

TEST(RecognitionTest, TheAirportNearAPointWithinTheRadiusAndNoFarther) {
    const Airport* frankfurt = AirportByIdent("EDDF");
    const Airport* honolulu = AirportByIdent("PHNL");
    const Airport* kalaeloa = AirportByIdent("PHIK"); // 1.6 nm from Honolulu's reference point
    // The rows below dereference these pointers while the array is built, so a missing airport has
    // to end the test here.
    ASSERT_NE(frankfurt, nullptr);
    ASSERT_NE(honolulu, nullptr);
    ASSERT_NE(kalaeloa, nullptr);
    // A minute of latitude is about one nautical mile, so 2.9 nm adds about 0.048 degrees. Moving
    // along the meridian avoids any correction for the shrinking length of a degree of longitude.
    const auto north = [](const Airport* a, double nm) {
        return GeoPoint{a->latitude + nm / 60, a->longitude};
    };
    const double nan = std::nan("");
    struct Case {
        const char* what;
        GeoPoint point;
        const char* ident; // nullptr: none
    };
    // The 2.9 and 3.1 nm rows enclose the default radius. At 0.7 of the 1.6 nm between the
    // neighbours, the point is about 1.1 nm from PHNL and 0.5 nm from PHIK: both are in range, so
    // distance must decide.
    const Case cases[] = {
        {"on the reference point", {frankfurt->latitude, frankfurt->longitude}, "EDDF"},
        {"at a far gate, 2.9 nm off", north(frankfurt, 2.9), "EDDF"},
        {"3.1 nm off: no guess", north(frankfurt, 3.1), nullptr},
        {"out in the North Sea", {55.0, 4.0}, nullptr},
        {"of two close neighbours, the nearer",
         {honolulu->latitude + (kalaeloa->latitude - honolulu->latitude) * 0.7,
          honolulu->longitude + (kalaeloa->longitude - honolulu->longitude) * 0.7},
         "PHIK"},
        {"and the other way", {honolulu->latitude, honolulu->longitude}, "PHNL"},
        {"at the pole", {90, 0}, nullptr},
        {"no position at all", {nan, 8.5}, nullptr},
        {"nor a longitude", {50, nan}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Airport* near = AirportNear(c.point);
        if (c.ident == nullptr) {
            // The streamed near->ident is evaluated only when the expectation fails, and then near
            // is not null.
            EXPECT_EQ(near, nullptr) << near->ident;
        } else {
            ASSERT_NE(near, nullptr);
            EXPECT_STREQ(near->ident, c.ident);
        }
    }
    EXPECT_EQ(AirportNear(north(frankfurt, 2.9), 2.0), nullptr) << "a smaller radius asked for";
    // Even at distance zero, a negative or NaN radius finds nothing. Comparisons with NaN are
    // false, so a test for "farther than the radius" alone would let the airport through.
    EXPECT_EQ(AirportNear({frankfurt->latitude, frankfurt->longitude}, -1), nullptr);
    EXPECT_EQ(AirportNear({frankfurt->latitude, frankfurt->longitude}, nan), nullptr);
}
