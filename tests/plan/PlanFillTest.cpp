// What the report window takes from what a plan says: one row per rule, starting each time from a
// plan that says nothing, so that a row shows all that its items fill and nothing else.
#include "plan/PlanFill.h"

#include "PlanPrinting.h"
#include "plan/FlightPlan.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta::testing {
namespace {

struct FillCase {
    const char* Name;
    void (*Say)(FlightPlanFacts& plan);
    const char* Fill;
};

void PrintTo(const FillCase& fill, std::ostream* out) {
    *out << fill.Name;
}

class PlanMappingTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(PlanMappingTest, FillsWhatFitsAndNotesTheRest) {
    FlightPlanFacts plan;
    GetParam().Say(plan);
    EXPECT_EQ(Show(FillFromPlan(plan, {}, WindowLimits())), GetParam().Fill);
}

const std::string k127 = std::string(60, 'A') + " " + std::string(66, 'B'); // 127 characters
// "Ü" is two bytes and one character: 127 characters in 254 bytes.
const std::string kUmlauts127 = [] {
    std::string text;
    for (int i = 0; i < 127; ++i)
        text += "\xC3\x9C";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Rules, PlanMappingTest,
    ::testing::Values(
        FillCase{"NothingSaid", [](FlightPlanFacts&) {}, ""},
        // Flight: the airline's code and the number as one.
        FillCase{"FlightWithAirline",
                 [](FlightPlanFacts& p) {
                     p.AirlineCode = "KMA";
                     p.FlightNumber = "412";
                 },
                 "FlightCode=KMA412\nNote=the airline stayed, as KMA is not one of your airlines yet\n"},
        FillCase{"FlightNumberAlone", [](FlightPlanFacts& p) { p.FlightNumber = "412"; }, "FlightCode=412\n"},
        FillCase{"FlightOfEightCharacters",
                 [](FlightPlanFacts& p) {
                     p.AirlineCode = "KMA";
                     p.FlightNumber = "12345";
                 },
                 "FlightCode=KMA12345\nNote=the airline stayed, as KMA is not one of your airlines yet\n"},
        FillCase{"FlightTooLong",
                 [](FlightPlanFacts& p) {
                     p.AirlineCode = "KMA";
                     p.FlightNumber = "123456";
                 },
                 "Note=the airline stayed, as KMA is not one of your airlines yet\n"
                 "Note=flight \"KMA123456\" is longer than the field's 8 characters\n"},
        // Aircraft: the name, else the type designator.
        FillCase{"AircraftName",
                 [](FlightPlanFacts& p) {
                     p.AircraftName = "AIRBUS A320";
                     p.AircraftType = "A320";
                 },
                 "Aircraft=AIRBUS A320\n"},
        FillCase{"AircraftTypeAlone", [](FlightPlanFacts& p) { p.AircraftType = "A320"; }, "Aircraft=A320\n"},
        FillCase{"AircraftNameTooLong",
                 [](FlightPlanFacts& p) {
                     p.AircraftName = std::string(41, 'N');
                     p.AircraftType = "B748";
                 },
                 "Aircraft=B748\n"},
        FillCase{"AircraftNameTooLongWithoutType",
                 [](FlightPlanFacts& p) { p.AircraftName = std::string(41, 'N'); },
                 "Note=aircraft \"NNNNNNNNNNNNNNNNNNNNNNNN...\" is longer than the field's 40 characters\n"},
        // Airports: code and name where both fit, else what fits.
        FillCase{"Airports",
                 [](FlightPlanFacts& p) {
                     p.DepartureCode = "EDDF";
                     p.DepartureName = "FRANKFURT/MAIN";
                     p.DestinationName = "ZURICH";
                 },
                 "Departure=EDDF FRANKFURT/MAIN\nDestination=ZURICH\n"},
        FillCase{
            "AirportNameTooLongForBoth",
            [](FlightPlanFacts& p) {
                p.DepartureCode = "EDDF";
                p.DepartureName = std::string(56, 'F');
                p.DestinationCode = "LSZH";
                p.DestinationName = std::string(55, 'Z');
            },
            "Departure=EDDF\nDestination=LSZH ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\n"},
        // Route: shortened at the last whole waypoint that fits in 127 characters.
        FillCase{"RouteOf128", [](FlightPlanFacts& p) { p.Route = k127 + "C"; },
                 "Route=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
                 "Note=the route was shortened to the field's 127 characters\n"},
        // Numbers: whole numbers that fit, nothing else.
        FillCase{"SpeedAndAltitude",
                 [](FlightPlanFacts& p) {
                     p.CruiseSpeed = "4470";
                     p.CruiseAltitude = "34000";
                 },
                 "Speed=4470\nAltitude=34000\n"},
        FillCase{"SpeedAndAltitudeTooLong",
                 [](FlightPlanFacts& p) {
                     p.CruiseSpeed = "44700";
                     p.CruiseAltitude = "100000";
                 },
                 "Note=cruise speed \"44700\" is longer than the field's 4 characters\n"
                 "Note=altitude \"100000\" is longer than the field's 5 characters\n"},
        FillCase{"SpeedAndAltitudeNotNumbers",
                 [](FlightPlanFacts& p) {
                     p.CruiseSpeed = "M.78";
                     p.CruiseAltitude = "FL340";
                 },
                 "Note=cruise speed \"M.78\" is not a whole number\n"
                 "Note=altitude \"FL340\" is not a whole number\n"},
        // Fuel: the burn en route and the taxi fuel, in US gallons at the density of jet fuel, or of
        // avgas for a piston aircraft, stated in the plan's unit.
        FillCase{"FuelInKilograms",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "2415";
                     p.TaxiFuel = "200";
                     p.WeightUnit = "kgs";
                 },
                 "Fuel=860\nFuelNote=fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal\n"},
        FillCase{"ShortHaulInKilograms",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "6962";
                     p.TaxiFuel = "200";
                     p.WeightUnit = "kgs";
                     p.AircraftType = "A320";
                 },
                 "Aircraft=A320\nFuel=2356\n"
                 "FuelNote=fuel used: 7162 kg of jet fuel = 2356 US gal at 3.04 kg per US gal\n"},
        FillCase{"FuelInPoundsWithoutTaxi",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "24853";
                     p.WeightUnit = "LBS";
                 },
                 "Fuel=3709\nFuelNote=fuel used: 24853 lb of jet fuel = 3709 US gal at 6.7 lb per US gal\n"},
        // Its pounds do not fit the field's five digits; its gallons do.
        FillCase{"LongHaulInPounds",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "145398";
                     p.TaxiFuel = "1000";
                     p.WeightUnit = "lbs";
                     p.AircraftType = "B77W";
                 },
                 "Aircraft=B77W\nFuel=21850\n"
                 "FuelNote=fuel used: 146398 lb of jet fuel = 21850 US gal at 6.7 lb per US gal\n"},
        FillCase{
            "PistonInPounds",
            [](FlightPlanFacts& p) {
                p.EnrouteBurn = "54";
                p.TaxiFuel = "6";
                p.WeightUnit = "lbs";
                p.AircraftType = "C172";
            },
            "Aircraft=C172\nFuel=10\nFuelNote=fuel used: 60 lb of avgas = 10 US gal at 6.0 lb per US gal\n"},
        FillCase{"PistonInKilogramsTypeInSmallLetters",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "100";
                     p.WeightUnit = "kgs";
                     p.AircraftType = "p28a";
                 },
                 "Aircraft=p28a\nFuel=37\nFuelNote=fuel used: 100 kg of avgas = 37 US gal at 2.72 kg per US "
                 "gal\n"},
        FillCase{"FuelWithFractionsAndUnknownUnit",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "2415.6";
                     p.TaxiFuel = "200.5";
                     p.WeightUnit = "tonnes";
                 },
                 "Note=the fuel stayed, as the plan does not say whether its 2616 are kg or lb\n"},
        FillCase{
            "FuelTooLong",
            [](FlightPlanFacts& p) {
                p.EnrouteBurn = "699100";
                p.TaxiFuel = "900";
                p.WeightUnit = "kgs";
            },
            "Note=the fuel stayed: 700000 kg of jet fuel = 230263 US gal at 3.04 kg per US gal, longer than "
            "the field's 5 digits\n"},
        FillCase{"TaxiFuelNotANumber",
                 [](FlightPlanFacts& p) {
                     p.EnrouteBurn = "2415";
                     p.TaxiFuel = "2,00";
                 },
                 "Note=fuel \"2,00\" is not a number\n"},
        FillCase{"TaxiFuelAlone", [](FlightPlanFacts& p) { p.TaxiFuel = "200"; }, ""},
        // No. aboard: a count from 1 to 500, as its arrow control allows.
        FillCase{"Aboard", [](FlightPlanFacts& p) { p.PassengerCount = "148"; }, "Aboard=148\n"},
        FillCase{"AboardLeadingZeros", [](FlightPlanFacts& p) { p.PassengerCount = "0007"; }, "Aboard=7\n"},
        FillCase{"AboardMost", [](FlightPlanFacts& p) { p.PassengerCount = "500"; }, "Aboard=500\n"},
        FillCase{"AboardNone", [](FlightPlanFacts& p) { p.PassengerCount = "0"; },
                 "Note=no. aboard \"0\" is not a count from 1 to 500\n"},
        FillCase{"AboardTooMany", [](FlightPlanFacts& p) { p.PassengerCount = "501"; },
                 "Note=no. aboard \"501\" is not a count from 1 to 500\n"},
        FillCase{"AboardNotANumber", [](FlightPlanFacts& p) { p.PassengerCount = "-5"; },
                 "Note=no. aboard \"-5\" is not a count from 1 to 500\n"},
        // Times: seconds since 1970 as UTC clock times; both from the plan make the zone change 0.
        FillCase{"BothTimes",
                 [](FlightPlanFacts& p) {
                     p.ScheduledOut = "1718870700";
                     p.ScheduledIn = "1718874900";
                 },
                 "DepartureTime=08:05\nArrivalTime=09:15\nTimeZoneChange=0\n"},
        FillCase{"OvernightTimes",
                 [](FlightPlanFacts& p) {
                     p.ScheduledOut = "1718926500";
                     p.ScheduledIn = "1718947260";
                 },
                 "DepartureTime=23:35\nArrivalTime=05:21\nTimeZoneChange=0\n"},
        FillCase{"DepartureTimeAlone", [](FlightPlanFacts& p) { p.ScheduledOut = "0"; },
                 "DepartureTime=00:00\n"},
        FillCase{"TimeBefore1970", [](FlightPlanFacts& p) { p.ScheduledIn = "-60"; }, "ArrivalTime=23:59\n"},
        FillCase{"TimeNotANumber",
                 [](FlightPlanFacts& p) {
                     p.ScheduledOut = "08:05";
                     p.ScheduledIn = "1718874900";
                 },
                 "ArrivalTime=09:15\nNote=departure time \"08:05\" is not a time\n"},
        // Flight rules: the ICAO flight plan's I and V; Y and Z change on the way, and the choice stays.
        FillCase{"IfrPlan", [](FlightPlanFacts& p) { p.FlightRules = "I"; }, "Rules=IFR\n"},
        FillCase{"VfrPlan", [](FlightPlanFacts& p) { p.FlightRules = "V"; }, "Rules=VFR\n"},
        FillCase{"IfrThenVfrPlan", [](FlightPlanFacts& p) { p.FlightRules = "Y"; },
                 "Note=VFR/IFR stayed, as the plan changes between IFR and VFR on the way\n"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.Name; });

// Routes around the field's length, checked by their shape.
TEST(PlanRouteTest, KeepsWholeWaypointsWithin127Characters) {
    const auto route = [](const std::string& said) {
        FlightPlanFacts plan;
        plan.Route = said;
        return FillFromPlan(plan, {}, WindowLimits());
    };
    EXPECT_EQ(route(k127).Route, k127);
    EXPECT_TRUE(route(k127).Notes.empty());
    EXPECT_EQ(route(k127 + " CDE").Route, k127);
    // A single waypoint longer than the field is cut at the field's end: it is all the route there is.
    EXPECT_EQ(route(std::string(200, 'W')).Route, std::string(127, 'W'));
    EXPECT_EQ(route(kUmlauts127).Route, kUmlauts127);
    EXPECT_EQ(route(kUmlauts127 + "\xC3\x9C").Route, kUmlauts127);
    EXPECT_EQ(CharacterCount(kUmlauts127), 127u);
}

struct AirlineCase {
    const char* Name;
    const char* Code;
    std::vector<std::string> Entries;
    const char* Fill;
};

void PrintTo(const AirlineCase& airline, std::ostream* out) {
    *out << airline.Name;
}

class AirlineMatchTest : public ::testing::TestWithParam<AirlineCase> {};

TEST_P(AirlineMatchTest, TakesTheOneMatchingEntryOfTheList) {
    FlightPlanFacts plan;
    plan.AirlineCode = GetParam().Code;
    EXPECT_EQ(Show(FillFromPlan(plan, GetParam().Entries, WindowLimits())), GetParam().Fill);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AirlineMatchTest,
    ::testing::Values(
        AirlineCase{"CodeAsWord",
                    "KMA",
                    {"Kormira Inland Post", "KorMira Island Airways (KMA)"},
                    "Airline=KorMira Island Airways (KMA)\n"},
        AirlineCase{"CodeAsWholeEntry", "KMA", {"Kormira Inland Post", "kma"}, "Airline=kma\n"},
        AirlineCase{"NameAsWholeEntry",
                    "KorMira Island Airways",
                    {"KORMIRA ISLAND AIRWAYS", "Other"},
                    "Airline=KORMIRA ISLAND AIRWAYS\n"},
        // The same text wins over the same text in other letter case, which wins over a word.
        AirlineCase{"ExactBeforeOtherCase", "QVA", {"qva", "QVA", "Quivira (QVA)"}, "Airline=QVA\n"},
        AirlineCase{"OtherCaseBeforeWord", "QVA", {"Quivira (QVA)", "Qva"}, "Airline=Qva\n"},
        // A code is written in capitals: the "Air" of "Air Canada" is not the code "AIR".
        AirlineCase{"WordOnlyInCapitals",
                    "AIR",
                    {"Air Canada"},
                    "Note=the airline stayed, as AIR is not one of your airlines yet\n"},
        AirlineCase{"CodeInsideAWord",
                    "KMA",
                    {"KMAX Cargo"},
                    "Note=the airline stayed, as KMA is not one of your airlines yet\n"},
        AirlineCase{"SeveralEntries",
                    "DLH",
                    {"Lufthansa (DLH)", "DLH Cargo"},
                    "Note=the airline stayed, as DLH fits several of your airlines\n"},
        // The same name twice, or once in each encoding of the list, is one airline.
        AirlineCase{"OneNameTwice",
                    "M\xC3\x9C"
                    "A",
                    {"M\xC3\x9C"
                     "A",
                     "M\xDC"
                     "A"},
                    "Airline=M\xC3\x9C"
                    "A\n"},
        AirlineCase{
            "EmptyList", "KMA", {}, "Note=the airline stayed, as KMA is not one of your airlines yet\n"}),
    [](const ::testing::TestParamInfo<AirlineCase>& info) { return info.param.Name; });

TEST(PlanLineTest, SaysWhatWasFilledFromWhichFileAndWhatStayed) {
    PlanFill fill;
    EXPECT_EQ(DescribePlanFill(fill, "/home/pilot/Downloads/plan.fms"), "Nothing filled from plan.fms.");
    fill.DepartureTime = ClockTime{"08", "05"};
    fill.Notes = {"the airline stayed, as KMA is not one of your airlines yet"};
    EXPECT_EQ(DescribePlanFill(fill, "plan.xml"),
              "From plan.xml:\n"
              "The airline stayed, as KMA is not one of your airlines yet.\n"
              "Filled: departure time in UTC.");
    fill.DepartureTime.reset();
    fill.Notes.push_back("fuel \"2,00\" is not a number");
    EXPECT_EQ(DescribePlanFill(fill, "plan.xml"),
              "From plan.xml:\n"
              "The airline stayed, as KMA is not one of your airlines yet.\n"
              "Fuel \"2,00\" is not a number.\n"
              "Nothing filled.");
    fill.ArrivalTime = ClockTime{"09", "15"};
    fill.Fuel = "860";
    fill.Rules = PlanRules::Ifr;
    fill.Notes.clear();
    EXPECT_EQ(DescribePlanFill(fill, "plan.xml"),
              "Filled from plan.xml: IFR, fuel in US gal, arrival time in UTC.");
    fill.FuelNote = "fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal";
    EXPECT_EQ(DescribePlanFill(fill, "plan.xml"),
              "From plan.xml:\n"
              "Fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal.\n"
              "Filled: IFR, fuel in US gal, arrival time in UTC.");
}

// The airline's own lines: the flight as the line's four digits, the route between the airports' IDs.
struct OwnLineCase {
    const char* Name;
    void (*Say)(FlightPlanFacts& plan);
    std::vector<std::string> Entries;
    const char* Fill;
};

void PrintTo(const OwnLineCase& line, std::ostream* out) {
    *out << line.Name;
}

class OwnLinesTest : public ::testing::TestWithParam<OwnLineCase> {};

TEST_P(OwnLinesTest, FillsWhatTheFormAsksForTheAirlinesOwnLines) {
    FlightPlanFacts plan;
    plan.DepartureCode = "EDDF";
    plan.DestinationCode = "LSZH";
    plan.Route = "SOBRA Y163 TRA";
    GetParam().Say(plan);
    EXPECT_EQ(Show(FillFromPlan(plan, GetParam().Entries, WindowLimits(),
                                OwnLines{"Kormira Island Airways", "QVA"})),
              GetParam().Fill);
}

const std::vector<std::string> kOwnAirlineListed = {"KorMira Island Airways", "Kormira Island Airways",
                                                    "Lufthansa (DLH)"};
const std::string kLongRoute = [] {
    std::string route = "SOBRA";
    while (route.size() < 140)
        route += " WAYPT";
    return route;
}();

INSTANTIATE_TEST_SUITE_P(
    Lines, OwnLinesTest,
    ::testing::Values(
        OwnLineCase{"LineCodeAsAirline",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "QVA";
                        p.FlightNumber = "50";
                    },
                    kOwnAirlineListed,
                    "Airline=Kormira Island Airways\nFlightCode=0050\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=EDDF SOBRA Y163 TRA LSZH\n"},
        OwnLineCase{"LineCodeInSmallLetters",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "qva";
                        p.FlightNumber = "0050";
                    },
                    kOwnAirlineListed,
                    "Airline=Kormira Island Airways\nFlightCode=0050\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=EDDF SOBRA Y163 TRA LSZH\n"},
        // The own airline matched by its name is one of its lines as well.
        OwnLineCase{"OwnAirlineByName",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "KORMIRA ISLAND AIRWAYS";
                        p.FlightNumber = "412";
                    },
                    {"Kormira Island Airways"},
                    "Airline=Kormira Island Airways\nFlightCode=0412\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=EDDF SOBRA Y163 TRA LSZH\n"},
        // Only the seeded "KorMira" spelling in the list: the box stays, the lines' form still holds.
        OwnLineCase{"OwnAirlineNotListed",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "QVA";
                        p.FlightNumber = "7";
                    },
                    {"KorMira Island Airways"},
                    "FlightCode=0007\nDeparture=EDDF\nDestination=LSZH\nRoute=EDDF SOBRA Y163 TRA LSZH\n"
                    "Note=the airline stayed, as Kormira Island Airways is not one of your airlines yet\n"},
        OwnLineCase{"NumberOfFiveDigits",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "QVA";
                        p.FlightNumber = "12345";
                    },
                    kOwnAirlineListed,
                    "Airline=Kormira Island Airways\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=EDDF SOBRA Y163 TRA LSZH\n"
                    "Note=the flight stayed, as QVA lines take the line's four digits and \"12345\" is not a "
                    "line number\n"},
        OwnLineCase{"NumberWithLetters",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "QVA";
                        p.FlightNumber = "50A";
                    },
                    kOwnAirlineListed,
                    "Airline=Kormira Island Airways\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=EDDF SOBRA Y163 TRA LSZH\n"
                    "Note=the flight stayed, as QVA lines take the line's four digits and \"50A\" is not a "
                    "line number\n"},
        OwnLineCase{
            "RouteWithTheAirportsAlready",
            [](FlightPlanFacts& p) {
                p.AirlineCode = "QVA";
                p.Route = "EDDF SOBRA LSZH";
            },
            kOwnAirlineListed,
            "Airline=Kormira Island Airways\nDeparture=EDDF\nDestination=LSZH\nRoute=EDDF SOBRA LSZH\n"},
        OwnLineCase{"NoRouteButAirports",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "QVA";
                        p.Route.reset();
                    },
                    kOwnAirlineListed,
                    "Airline=Kormira Island Airways\nDeparture=EDDF\nDestination=LSZH\nRoute=EDDF LSZH\n"},
        // Shortened, the route still ends at the arrival airport.
        OwnLineCase{
            "LongRouteKeepsTheArrival",
            [](FlightPlanFacts& p) {
                p.AirlineCode = "QVA";
                p.Route = kLongRoute;
            },
            kOwnAirlineListed,
            "Airline=Kormira Island Airways\nDeparture=EDDF\nDestination=LSZH\n"
            "Route=EDDF SOBRA WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT "
            "WAYPT WAYPT WAYPT WAYPT WAYPT WAYPT LSZH\n"
            "Note=the route was shortened to the field's 127 characters\n"},
        // Another airline's plan keeps the fill of every other airline.
        OwnLineCase{"OtherAirline",
                    [](FlightPlanFacts& p) {
                        p.AirlineCode = "DLH";
                        p.FlightNumber = "412";
                    },
                    kOwnAirlineListed,
                    "Airline=Lufthansa (DLH)\nFlightCode=DLH412\nDeparture=EDDF\nDestination=LSZH\n"
                    "Route=SOBRA Y163 TRA\n"}),
    [](const ::testing::TestParamInfo<OwnLineCase>& info) { return info.param.Name; });

} // namespace
} // namespace pimalorvesta::testing
