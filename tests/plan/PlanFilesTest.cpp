// Plan files read from the disk: what each format yields, what a report takes from a whole plan, and
// every kind of file that is not a usable plan, each refused with one message naming it.
#include "PlanPrinting.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "plan/FlightPlan.h"
#include "plan/PlanFill.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace pimalorvesta::testing {
namespace {

class PlanFilesTest : public TempWorkingDirTest {};

struct ReadCase {
    const char* Fixture;
    const char* Facts;
};

void PrintTo(const ReadCase& read, std::ostream* out) {
    *out << read.Fixture;
}

class PlanFormatsTest : public TempWorkingDirTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PlanFormatsTest, YieldsWhatTheFileSays) {
    EXPECT_EQ(Show(ReadFlightPlan(PlanFixture(GetParam().Fixture))), GetParam().Facts);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PlanFormatsTest,
    ::testing::Values(
        ReadCase{"ofp-kgs.xml", "SimBrief\n"
                                "AirlineCode=KMA\n"
                                "FlightNumber=412\n"
                                "AircraftName=AIRBUS A320\n"
                                "AircraftType=A320\n"
                                "DepartureCode=EDDF\n"
                                "DepartureName=FRANKFURT/MAIN\n"
                                "DestinationCode=LSZH\n"
                                "DestinationName=ZURICH\n"
                                "Route=SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA\n"
                                "CruiseAltitude=34000\n"
                                "CruiseSpeed=447\n"
                                "EnrouteBurn=2415\n"
                                "TaxiFuel=200\n"
                                "WeightUnit=kgs\n"
                                "PassengerCount=148\n"
                                "ScheduledOut=1718870700\n"
                                "ScheduledIn=1718874900\n"},
        ReadCase{"ofp-missing-fields.xml", "SimBrief\n"
                                           "FlightNumber=88\n"
                                           "DepartureCode=LOWI\n"
                                           "DestinationName=SALZBURG\n"
                                           "PassengerCount=0\n"},
        // CR LF line ends, an airport departure and waypoints at three altitudes: the highest counts.
        ReadCase{"xplane11.fms", "X-Plane\n"
                                 "DepartureCode=KAUS\n"
                                 "DestinationCode=KJFK\n"
                                 "Route=BOWIE LFK SAWED SIE\n"
                                 "CruiseAltitude=37000\n"},
        // A named point as departure (DEP), a tab as separator, a latitude/longitude waypoint, and no
        // altitude anywhere.
        ReadCase{"xplane12-no-altitude.fms", "X-Plane\n"
                                             "DepartureCode=LOWI\n"
                                             "DestinationCode=LOWS\n"
                                             "Route=KTI +47.500_+012.500\n"},
        ReadCase{"xplane-legacy.fms", "X-Plane\n"
                                      "DepartureCode=EGLL\n"
                                      "DestinationCode=EGGD\n"
                                      "Route=CPT KENET\n"
                                      "CruiseAltitude=9000\n"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        std::string name = info.param.Fixture;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

// The two full SimBrief plans, kg and lb, all the way to the window's line.
TEST_F(PlanFilesTest, FullPlanInKilogramsFillsEveryField) {
    const PlanFill fill = FillFromPlan(ReadFlightPlan(PlanFixture("ofp-kgs.xml")),
                                       {"Kormira Inland Post", "KorMira Island Airways (KMA)"});
    EXPECT_EQ(Show(fill), "Airline=KorMira Island Airways (KMA)\n"
                          "FlightCode=KMA412\n"
                          "Aboard=148\n"
                          "Aircraft=AIRBUS A320\n"
                          "Departure=EDDF FRANKFURT/MAIN\n"
                          "Destination=LSZH ZURICH\n"
                          "Route=SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA\n"
                          "Speed=447\n"
                          "Altitude=34000\n"
                          "Fuel=2615\n"
                          "DepartureTime=08:05\n"
                          "ArrivalTime=09:15\n"
                          "TimeZoneChange=0\n"
                          "FuelUnit=kg\n");
    EXPECT_EQ(
        DescribePlanFill(fill, PlanFixture("ofp-kgs.xml")),
        "Filled from ofp-kgs.xml: airline, flight, no. aboard, aircraft, departure, destination, route, "
        "cruise speed, altitude, fuel in kg, times in UTC.");
}

TEST_F(PlanFilesTest, FullPlanInPoundsKeepsAnUnknownAirlineAndShortensTheRoute) {
    const PlanFill fill =
        FillFromPlan(ReadFlightPlan(PlanFixture("ofp-lbs.xml")), {"KorMira Island Airways"});
    EXPECT_EQ(Show(fill),
              "FlightCode=AAL2417\n"
              "Aboard=162\n"
              "Aircraft=BOEING 737-800\n"
              "Departure=KAUS AUSTIN-BERGSTROM INTL\n"
              "Destination=KJFK JOHN F KENNEDY INTL\n"
              "Route=BOWIE1 BOWIE DCT CWK J87 LFK J180 AEX DCT MEI J14 ATL J91 GSO Q22 RDU J121 SIE "
              "DCT SAWED DCT BRIGS DCT HOGGS DCT PREPI DCT\n"
              "Speed=452\n"
              "Altitude=37000\n"
              "Fuel=25453\n"
              "DepartureTime=16:00\n"
              "ArrivalTime=20:05\n"
              "TimeZoneChange=0\n"
              "FuelUnit=lb\n"
              "Note=the airline stayed, as \"AAL\" is not in airline.dat\n"
              "Note=the route was shortened to the field's 127 characters\n");
    EXPECT_EQ(
        DescribePlanFill(fill, "ofp-lbs.xml"),
        "From ofp-lbs.xml: the airline stayed, as \"AAL\" is not in airline.dat; the route was shortened "
        "to the field's 127 characters. Filled: flight, no. aboard, aircraft, departure, destination, "
        "route, cruise speed, altitude, fuel in lb, times in UTC.");
}

TEST_F(PlanFilesTest, PlanWithoutAltitudeLeavesTheAltitude) {
    const PlanFill fill = FillFromPlan(ReadFlightPlan(PlanFixture("xplane12-no-altitude.fms")), {});
    EXPECT_EQ(Show(fill), "Departure=LOWI\n"
                          "Destination=LOWS\n"
                          "Route=KTI +47.500_+012.500\n");
    EXPECT_EQ(DescribePlanFill(fill, "xplane12-no-altitude.fms"),
              "Filled from xplane12-no-altitude.fms: departure, destination, route.");
}

// XML as other writers may produce it: entities and character references, CDATA, a comment inside
// an item, line breaks inside the route, another encoding, a byte order mark; of a repeated item or
// section the first counts, an item outside its section does not, an element inside an item parts it.
TEST_F(PlanFilesTest, ReadsTheTextsOfXmlWhateverItsForm) {
    const std::string plan = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
                             "<OFP><general>\n"
                             "<icao_airline>K&amp;M</icao_airline>\n"
                             "<flight_number><![CDATA[4<1>2]]></flight_number>\n"
                             "<route>SOBRA\n   Y163\tNATOR<!-- a remark -->  N850</route>\n"
                             "<cruise_tas>&#52;47</cruise_tas>\n"
                             "<flight_number>not the first</flight_number>\n"
                             "<icao_code>NOT<b>IN</b>GENERAL</icao_code>\n"
                             "</general>\n"
                             "<general><initial_altitude>99999</initial_altitude></general>\n"
                             "<origin><name>FRANK<b/>FURT</name></origin>\n"
                             "</OFP>\n";
    EXPECT_EQ(Show(ParseFlightPlan(plan, "plan.xml")), "SimBrief\n"
                                                       "AirlineCode=K&M\n"
                                                       "FlightNumber=4<1>2\n"
                                                       "DepartureName=FRANK FURT\n"
                                                       "Route=SOBRA Y163 NATOR N850\n"
                                                       "CruiseSpeed=447\n");

    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                               "<OFP><origin><name>M\xDCNCHEN</name></origin></OFP>";
    EXPECT_EQ(Show(ParseFlightPlan(latin1, "plan.xml")), "SimBrief\nDepartureName=M\xC3\x9CNCHEN\n");

    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("<OFP><origin><icao_code>EDDM</icao_code></origin></OFP>")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(Show(ParseFlightPlan(utf16, "plan.xml")), "SimBrief\nDepartureCode=EDDM\n");
}

// Something that makes a file unusable as a plan, and what the one message about it must say.
struct UnusableCase {
    const char* Name;
    void (*Make)(const std::string& file);
    std::vector<std::string> MessageParts;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) {
    *out << unusable.Name;
}

void CopyFixture(const std::string& fixture, const std::string& file) {
    std::filesystem::copy_file(PlanFixture(fixture), file);
}

void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class UnusablePlanTest : public TempWorkingDirTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusablePlanTest, IsRefusedWithOneMessageNamingTheFile) {
    const std::string file = "plan.xml";
    GetParam().Make(file);
    try {
        const FlightPlanFacts facts = ReadFlightPlan(file);
        ADD_FAILURE() << "read as a plan:\n" << Show(facts);
    } catch (const FileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + AbsoluteName(file) + "\""), std::string::npos) << message;
        for (const std::string& part : GetParam().MessageParts)
            EXPECT_NE(message.find(part), std::string::npos) << "no \"" << part << "\" in: " << message;
    }
}

std::vector<UnusableCase> UnusableCases() {
    std::vector<UnusableCase> cases = {
        {"Missing", [](const std::string&) {}, {"Cannot open"}},
        {"Folder", [](const std::string& file) { std::filesystem::create_directory(file); }, {"Cannot read"}},
        {"Empty", [](const std::string& file) { Write(file, ""); }, {"neither a SimBrief flight plan"}},
        // Made here, never committed: a plan of 30 MB, a well-formed one at that.
        {"ThirtyMegabytes",
         [](const std::string& file) {
             std::string big = "<OFP><general><route>";
             big.append(30u * 1024 * 1024, 'A');
             Write(file, big + "</route></general></OFP>");
         },
         {"more than the 20 MB"}},
        // Sparse, so it costs no disk: read before it is measured, it would end in an allocation
        // failure that names no file.
        {"SixtyFourGigabytesSparse",
         [](const std::string& file) {
             Write(file, "<OFP>");
             std::filesystem::resize_file(file, std::uintmax_t{64} * 1024 * 1024 * 1024);
         },
         {"it is 68719476736 bytes long, more than the 20 MB"}},
        {"Binary",
         [](const std::string& file) {
             std::string bytes;
             for (int i = 0; i < 4096; ++i)
                 bytes += static_cast<char>((i * 131 + 7) % 256);
             Write(file, bytes);
         },
         {"neither a SimBrief flight plan (XML) nor an X-Plane flight plan (.fms)"}},
        {"MalformedXml",
         [](const std::string& file) { CopyFixture("malformed.xml", file); },
         {"not well-formed XML", "at line 5"}},
        {"MalformedAfterLongLines",
         [](const std::string& file) {
             Write(file, "<OFP>\r\n<general>\r\n" + std::string(5000, ' ') +
                             "\r\n<route>A</rout>\r\n</general></OFP>");
         },
         {"at line 4"}},
        {"MalformedUtf16",
         [](const std::string& file) {
             std::string utf16 = "\xFF\xFE";
             for (const char c : std::string("<OFP>\n<a></b></OFP>")) {
                 utf16 += c;
                 utf16 += '\0';
             }
             Write(file, utf16);
         },
         {"not well-formed XML"}},
        {"BillionLaughs",
         [](const std::string& file) { CopyFixture("billion-laughs.xml", file); },
         {"declares a document type"}},
        {"ExternalEntity",
         [](const std::string& file) { CopyFixture("external-entity.xml", file); },
         {"declares a document type"}},
        {"OtherXml",
         [](const std::string& file) { CopyFixture("not-a-plan.xml", file); },
         {"not a SimBrief flight plan", "<rss>"}},
        {"EmptyOfp",
         [](const std::string& file) { Write(file, "<OFP><general/><fuel></fuel></OFP>"); },
         {"holds nothing that a report could take"}},
        {"SimBriefError",
         [](const std::string& file) {
             Write(file, "<OFP><fetch><status>Error: Unknown UserID</status></fetch></OFP>");
         },
         {"SimBrief made no flight plan: Error: Unknown UserID"}},
        // Nesting a million levels deep, within the size limit: the parser must not recurse.
        {"DeeplyNested",
         [](const std::string& file) {
             std::string nested;
             for (int i = 0; i < 1000000; ++i)
                 nested += "<a>";
             for (int i = 0; i < 1000000; ++i)
                 nested += "</a>";
             Write(file, "<OFP>" + nested + "</OFP>");
         },
         {"holds nothing"}},
        {"FmsHeaderOnly",
         [](const std::string& file) { Write(file, "I\n1100 Version\nCYCLE 2406\n"); },
         {"holds nothing"}},
        {"FmsWithoutVersion",
         [](const std::string& file) { Write(file, "I\nCYCLE 2406\nADEP KAUS\n"); },
         {"neither a SimBrief flight plan"}},
    };
#ifndef _WIN32
    // A named pipe with no writer: opening it would wait for ever.
    cases.push_back({"NamedPipe",
                     [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
                     {"named pipe"}});
    cases.push_back({"Device",
                     [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
                     {"a device"}});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, UnusablePlanTest, ::testing::ValuesIn(UnusableCases()),
                         [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.Name; });

} // namespace
} // namespace pimalorvesta::testing
