#include "places/Recognition.h"

#include <gtest/gtest.h>
#include <string>

using namespace pimalorvesta::places;

TEST(RecognitionTest, TextsAsPilotsTypeThem) {
    struct Case {
        std::string text;
        PlaceMatch match;
        const char* ident; // for PlaceMatch::Airport
    };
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
    EXPECT_EQ(FoldPlaceText("Stra\xC3\x9F"
                            "e"),
              "strasse");
    EXPECT_EQ(FoldPlaceText("\xE6\x9D\xB1\xE4\xBA\xAC"), "\xE6\x9D\xB1\xE4\xBA\xAC");
    EXPECT_EQ(FoldPlaceText("A\xC2\xA0"
                            "B"),
              "a b");
    EXPECT_EQ(FoldPlaceText(""), "");
}
