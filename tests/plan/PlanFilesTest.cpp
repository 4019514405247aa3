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

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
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
                                      "CruiseAltitude=9000\n"},
        // The shapes of plans as their writers make them. X-Plane 9 and 10: a count line one short of the
        // rows, airports' rows with their elevation, a sixth column on the en-route rows, a
        // latitude/longitude point, and unused type-0 slots after the destination; no cruise altitude.
        ReadCase{"xplane9-padded-slots.fms", "X-Plane\n"
                                             "DepartureCode=LOWW\n"
                                             "DestinationCode=EDDM\n"
                                             "Route=SNU ABLOM +48.30_+013.50 NAPSA\n"},
        // CR LF, and a parking position before the first airport: the airport is the departure.
        ReadCase{"xplane10-parking-start.fms", "X-Plane\n"
                                               "DepartureCode=FMMT\n"
                                               "DestinationCode=FMMI\n"
                                               "Route=TMV ANTOR\n"
                                               "CruiseAltitude=12000\n"},
        // Runways, SID, STAR and approach with their transitions as keyword lines; Denver's elevation on
        // the ADEP row and Chicago's on the ADES row are no cruise level.
        ReadCase{"xplane11-sid-star-app.fms", "X-Plane\n"
                                              "DepartureCode=KDEN\n"
                                              "DestinationCode=KORD\n"
                                              "Route=TXO BDF WYNDE\n"},
        // LF without a line break after the last row; the airports' elevations are left out again.
        ReadCase{"xplane12-no-final-line-break.fms", "X-Plane\n"
                                                     "DepartureCode=LOWI\n"
                                                     "DestinationCode=LOWS\n"
                                                     "Route=KTI +47.500_+012.500 SBG\n"
                                                     "CruiseAltitude=11000\n"},
        // An OFP as SimBrief writes it: sections the report has no field for (navlog, alternate,
        // times of every kind) between those it reads, the ICAO message over several lines.
        ReadCase{"ofp-short-haul-own-line-kgs.xml", "SimBrief\n"
                                                    "AirlineCode=QVA\n"
                                                    "FlightNumber=50\n"
                                                    "AircraftName=A320-251N\n"
                                                    "AircraftType=A20N\n"
                                                    "DepartureCode=LOWW\n"
                                                    "DepartureName=VIENNA SCHWECHAT\n"
                                                    "DestinationCode=EGLL\n"
                                                    "DestinationName=LONDON HEATHROW\n"
                                                    "Route=LANUX1C LANUX UM984 MEDIX UL725 RUBKO L602 NOTGO "
                                                    "UL602 SUVAS\n"
                                                    "CruiseAltitude=36000\n"
                                                    "CruiseSpeed=451\n"
                                                    "EnrouteBurn=6962\n"
                                                    "TaxiFuel=200\n"
                                                    "WeightUnit=kgs\n"
                                                    "PassengerCount=171\n"
                                                    "ScheduledOut=1718870400\n"
                                                    "ScheduledIn=1718878200\n"
                                                    "FlightRules=I\n"}),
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
    const PlanFill fill =
        FillFromPlan(ReadFlightPlan(PlanFixture("ofp-kgs.xml")),
                     {"Kormira Inland Post", "KorMira Island Airways (KMA)"}, WindowLimits());
    EXPECT_EQ(Show(fill), "Airline=KorMira Island Airways (KMA)\n"
                          "FlightCode=KMA412\n"
                          "Aboard=148\n"
                          "Aircraft=AIRBUS A320\n"
                          "Departure=EDDF FRANKFURT/MAIN\n"
                          "Destination=LSZH ZURICH\n"
                          "Route=SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA\n"
                          "Speed=447\n"
                          "Altitude=34000\n"
                          "Fuel=860\n"
                          "DepartureTime=08:05\n"
                          "ArrivalTime=09:15\n"
                          "TimeZoneChange=0\n"
                          "FuelNote=fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal\n");
    EXPECT_EQ(DescribePlanFill(fill, PlanFixture("ofp-kgs.xml")),
              "From ofp-kgs.xml:\n"
              "Fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal.\n"
              "Filled: airline, flight, no. aboard, aircraft, departure, destination, route, cruise speed, "
              "altitude, fuel in US gal, times in UTC.");
}

TEST_F(PlanFilesTest, FullPlanInPoundsKeepsAnUnknownAirlineAndShortensTheRoute) {
    const PlanFill fill =
        FillFromPlan(ReadFlightPlan(PlanFixture("ofp-lbs.xml")), {"KorMira Island Airways"}, WindowLimits());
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
              "Fuel=3799\n"
              "DepartureTime=16:00\n"
              "ArrivalTime=20:05\n"
              "TimeZoneChange=0\n"
              "FuelNote=fuel used: 25453 lb of jet fuel = 3799 US gal at 6.7 lb per US gal\n"
              "Note=the airline stayed, as AAL is not one of your airlines yet\n"
              "Note=the route was shortened to the field's 127 characters\n");
    EXPECT_EQ(DescribePlanFill(fill, "ofp-lbs.xml"),
              "From ofp-lbs.xml:\n"
              "The airline stayed, as AAL is not one of your airlines yet.\n"
              "The route was shortened to the field's 127 characters.\n"
              "Fuel used: 25453 lb of jet fuel = 3799 US gal at 6.7 lb per US gal.\n"
              "Filled: flight, no. aboard, aircraft, departure, destination, route, cruise speed, altitude, "
              "fuel in US gal, times in UTC.");
}

// The airline's own line, as the form's hints ask: the line's four digits, the airports' IDs around the
// route, IFR, and the fuel in gallons of jet fuel.
TEST_F(PlanFilesTest, ShortHaulOnTheAirlinesOwnLineFillsAsTheFormAsks) {
    const PlanFill fill = FillFromPlan(ReadFlightPlan(PlanFixture("ofp-short-haul-own-line-kgs.xml")),
                                       {"KorMira Island Airways", "Kormira Island Airways"}, WindowLimits(),
                                       OwnLines{"Kormira Island Airways", "QVA"});
    EXPECT_EQ(Show(fill), "Airline=Kormira Island Airways\n"
                          "FlightCode=0050\n"
                          "Aboard=171\n"
                          "Aircraft=A320-251N\n"
                          "Departure=LOWW VIENNA SCHWECHAT\n"
                          "Destination=EGLL LONDON HEATHROW\n"
                          "Route=LOWW LANUX1C LANUX UM984 MEDIX UL725 RUBKO L602 NOTGO UL602 SUVAS EGLL\n"
                          "Speed=451\n"
                          "Altitude=36000\n"
                          "Fuel=2356\n"
                          "DepartureTime=08:00\n"
                          "ArrivalTime=10:10\n"
                          "TimeZoneChange=0\n"
                          "Rules=IFR\n"
                          "FuelNote=fuel used: 7162 kg of jet fuel = 2356 US gal at 3.04 kg per US gal\n");
}

// A long haul in pounds: 146,398 lb do not fit the field's five digits, their 21,850 gallons do. CR LF
// and no line break after the last line.
TEST_F(PlanFilesTest, LongHaulInPoundsFillsTheFuelInGallons) {
    const PlanFill fill = FillFromPlan(ReadFlightPlan(PlanFixture("ofp-long-haul-lbs.xml")),
                                       {"KorMira Island Airways", "Kormira Island Airways"}, WindowLimits(),
                                       OwnLines{"Kormira Island Airways", "QVA"});
    EXPECT_EQ(Show(fill), "FlightCode=KMA8\n"
                          "Aboard=352\n"
                          "Aircraft=BOEING 777-300ER\n"
                          "Departure=KSFO SAN FRANCISCO INTL\n"
                          "Destination=RJAA TOKYO NARITA INTL\n"
                          "Route=SSTIK5 SSTIK DCT OSI DCT ENI J3 DOVIE DCT ONEMU DCT 35N160W DCT 33N170W DCT "
                          "32N180E DCT 31N170E DCT 30N160E DCT 29N150E DCT\n"
                          "Speed=488\n"
                          "Altitude=31000\n"
                          "Fuel=21850\n"
                          "DepartureTime=19:00\n"
                          "ArrivalTime=06:22\n"
                          "TimeZoneChange=0\n"
                          "Rules=IFR\n"
                          "FuelNote=fuel used: 146398 lb of jet fuel = 21850 US gal at 6.7 lb per US gal\n"
                          "Note=the airline stayed, as KMA is not one of your airlines yet\n"
                          "Note=the route was shortened to the field's 127 characters\n");
}

// Padding rows and the airports' elevations, through to the window's note.
TEST_F(PlanFilesTest, PaddedLegacyPlanEndsAtItsDestination) {
    const PlanFill fill =
        FillFromPlan(ReadFlightPlan(PlanFixture("xplane9-padded-slots.fms")), {}, WindowLimits());
    EXPECT_EQ(Show(fill), "Departure=LOWW\n"
                          "Destination=EDDM\n"
                          "Route=SNU ABLOM +48.30_+013.50 NAPSA\n");
    EXPECT_EQ(DescribePlanFill(fill, "xplane9-padded-slots.fms"),
              "Filled from xplane9-padded-slots.fms: departure, destination, route.");
}

TEST_F(PlanFilesTest, PlanWithoutAltitudeLeavesTheAltitude) {
    const PlanFill fill =
        FillFromPlan(ReadFlightPlan(PlanFixture("xplane12-no-altitude.fms")), {}, WindowLimits());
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

// Lengthens a file without giving it the disk: on Windows the C library's resize writes every zero
// (64 GiB of them), so the file is marked sparse and its end moved by the system's own calls.
void MakeSparselyLong(const std::string& file, std::uintmax_t length) {
#ifdef _WIN32
    const HANDLE handle =
        CreateFileW(std::filesystem::path(file).wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "cannot open " << file;
    DWORD returned = 0;
    const bool sparse =
        DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) != 0;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(length);
    const bool moved = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(handle) != 0;
    CloseHandle(handle);
    ASSERT_TRUE(sparse) << "cannot make " << file << " sparse";
    ASSERT_TRUE(moved) << "cannot lengthen " << file;
#else
    std::filesystem::resize_file(file, length);
#endif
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
             MakeSparselyLong(file, std::uintmax_t{64} * 1024 * 1024 * 1024);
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
