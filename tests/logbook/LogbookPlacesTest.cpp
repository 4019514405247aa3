#include "logbook/LogbookPlaces.h"

#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "logbook/LogbookTable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::TempWorkingDirTest;

std::shared_ptr<const LogbookEntry> Flight(const std::string& number, const std::string& from,
                                           const std::string& to) {
    ParsedReport report;
    report.ReportName = number;
    report.Entries.Departure = from;
    report.Entries.Destination = to;
    return std::make_shared<const LogbookEntry>(number + ".TXT", FileStamp{}, report);
}

struct Fixture {
    std::vector<std::shared_ptr<const LogbookEntry>> Owned;
    std::vector<const LogbookEntry*> Rows;
    void Add(const std::string& number, const std::string& from, const std::string& to) {
        Owned.push_back(Flight(number, from, to));
        Rows.push_back(Owned.back().get());
    }
};

// The fixture logbook: a North Atlantic crossing, a short hop written two ways, a Pacific crossing,
// an ambiguous town, a home strip no table holds, and a flight with no destination written.
Fixture Logbook() {
    Fixture f;
    f.Add("REP00001", "KJFK", "EGLL");
    f.Add("REP00002", "EDDF Frankfurt/Main", "Z\xFCrich");
    f.Add("REP00003", "NZAA", "PHNL");
    f.Add("REP00004", "Paris", "EGLL");
    f.Add("REP00005", "Home strip", "LSZH");
    f.Add("REP00006", "LSZH", "");
    return f;
}

TEST(LogbookPlacesTest, RoutesAndTotals) {
    const Fixture f = Logbook();
    const FlightRoute hop = RouteOf(*f.Rows[1]);
    ASSERT_NE(hop.From.airport, nullptr);
    ASSERT_NE(hop.To.airport, nullptr);
    EXPECT_STREQ(hop.From.airport->ident, "EDDF");
    EXPECT_STREQ(hop.To.airport->ident, "LSZH");
    ASSERT_TRUE(hop.DistanceNm);
    EXPECT_NEAR(*hop.DistanceNm, 154, 2);
    EXPECT_FALSE(RouteOf(*f.Rows[3]).DistanceNm);
    EXPECT_EQ(RouteOf(*f.Rows[3]).From.match, places::PlaceMatch::Ambiguous);

    const PlaceTotals totals = ComputePlaceTotals(f.Rows);
    EXPECT_EQ(totals.FlightsWithDistance, 3u);
    EXPECT_NEAR(totals.DistanceNm,
                *RouteOf(*f.Rows[0]).DistanceNm + *hop.DistanceNm + *RouteOf(*f.Rows[2]).DistanceNm, 1e-9);
    // KJFK, EGLL, EDDF, LSZH, NZAA, PHNL; in the US, GB, DE, CH and NZ.
    EXPECT_EQ(totals.AirportsVisited, 6u);
    EXPECT_EQ(totals.Countries, 5u);
    // "Paris" and "Home strip"; the empty destination is not counted.
    EXPECT_EQ(totals.UnrecognisedTexts, 2u);
    EXPECT_EQ(totals.Longest, f.Rows[2]);
    EXPECT_NEAR(totals.LongestNm, 3823, 20);

    const PlaceTotals none = ComputePlaceTotals({});
    EXPECT_EQ(none.Longest, nullptr);
    EXPECT_EQ(none.AirportsVisited, 0u);
    EXPECT_DOUBLE_EQ(none.DistanceNm, 0);
}

TEST(LogbookPlacesTest, TheDistanceColumnShowsAndSortsByTheGreatCircle) {
    Fixture f = Logbook();
    EXPECT_EQ(CellText(*f.Rows[1], LogbookColumn::Distance), "155 nm");
    EXPECT_EQ(CellText(*f.Rows[0], LogbookColumn::Distance), "2991 nm");
    EXPECT_EQ(CellText(*f.Rows[3], LogbookColumn::Distance), "") << "Paris is not guessed";
    EXPECT_TRUE(ColumnFacts(LogbookColumn::Distance).LargestFirst);
    std::vector<const LogbookEntry*> rows = f.Rows;
    SortRows(rows, LogbookColumn::Distance, false);
    // The longest first; the flights without a distance after the others.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], f.Rows[2]);
    EXPECT_EQ(rows[1], f.Rows[0]);
    EXPECT_EQ(rows[2], f.Rows[1]);
    for (std::size_t i = 3; i < rows.size(); ++i)
        EXPECT_EQ(CellText(*rows[i], LogbookColumn::Distance), "");
}

#ifdef PIMALORVESTA_GPSBABEL
class LogbookMapExportTest : public TempWorkingDirTest {
protected:
    // What gpsbabel reads from the file, as its unicsv lines.
    static std::string ReadBack(const std::string& format, const std::string& file, bool routes) {
        const std::string command = std::string(PIMALORVESTA_GPSBABEL) + (routes ? " -r" : "") + " -i " +
                                    format + " -f " + file + " -o unicsv -F back.csv";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in("back.csv");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LogbookMapExportTest, GpxRoutesReadBackByGpsbabel) {
    const Fixture f = Logbook();
    const MapExport gpx = LogbookGpxRecords(f.Rows);
    EXPECT_EQ(gpx.LeftOut, 3u);
    ReplaceTextFile("flights.gpx", gpx.Records);
    const std::string back = ReadBack("gpx", "flights.gpx", true);
    for (const char* expected :
         {"40.639447,-73.779317,\"KJFK\"", "51.470600,-0.461941,\"EGLL\"",
          "50.036521,8.561268,\"EDDF\",110.9", "\"LSZH\",431.9,\"Z\xC3\xBCrich Airport\"",
          "-37.011990,174.786331,\"NZAA\"", "21.320620,-157.924228,\"PHNL\""}) {
        EXPECT_NE(back.find(expected), std::string::npos) << expected << "\n" << back;
    }
    EXPECT_EQ(back.find("Home"), std::string::npos);
}

TEST_F(LogbookMapExportTest, KmlReadBackByGpsbabel) {
    const Fixture f = Logbook();
    const MapExport kml = LogbookKmlRecords(f.Rows);
    EXPECT_EQ(kml.LeftOut, 3u);
    ReplaceTextFile("flights.kml", kml.Records);
    const std::string back = ReadBack("kml", "flights.kml", false);
    for (const char* expected : {"40.639447,-73.779317,\"KJFK\"", "51.470600,-0.461941,\"EGLL\"",
                                 "50.036521,8.561268,\"EDDF\"", "47.458056,8.548056,\"LSZH\"",
                                 "-37.011990,174.786331,\"NZAA\"", "21.320620,-157.924228,\"PHNL\""}) {
        EXPECT_NE(back.find(expected), std::string::npos) << expected << "\n" << back;
    }
}

TEST_F(LogbookMapExportTest, AnEmptyLogbookIsStillADocument) {
    ReplaceTextFile("empty.gpx", LogbookGpxRecords({}).Records);
    ReadBack("gpx", "empty.gpx", true);
    ReplaceTextFile("empty.kml", LogbookKmlRecords({}).Records);
    ReadBack("kml", "empty.kml", false);
}
#endif

} // namespace
} // namespace pimalorvesta
