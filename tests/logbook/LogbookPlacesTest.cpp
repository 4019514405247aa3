/*
 * Checks how logbook rows become routes, distances, totals and map files. Small logbooks are built
 * in memory from a report number and two place texts, then passed to RouteOf, ComputePlaceTotals,
 * CellText, SortRows and the GPX and KML exports. An airport at an end of a route comes from the
 * written text or, where that names none, from the ends of a recorded track. Full tracks reach the
 * exports through a callback asked row by row. Where a gpsbabel program is configured, the
 * exported files are also written to disk and read back by it, so that a second reader confirms
 * them.
 */
#include "logbook/LogbookPlaces.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "logbook/LogbookTable.h"
#include "places/Airports.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::TempWorkingDirTest;

// Builds a row without touching the disk. The file name is the number with ".TXT" added, which is
// the name the recording callbacks below compare against, so "REP00001" is asked for as
// "REP00001.TXT". Only the report name and the two places are filled in; the rest keeps its
// defaults.
std::shared_ptr<const LogbookEntry> Flight(const std::string& number, const std::string& from,
                                           const std::string& to) {
    ParsedReport report;
    report.ReportName = number;
    report.Entries.Departure = from;
    report.Entries.Destination = to;
    return std::make_shared<const LogbookEntry>(number + ".TXT", FileStamp{}, report);
}

// Rows holds plain pointers to the entries that Owned keeps alive. The entries live on the heap,
// so they stay put when either vector grows, and a copied or returned Fixture still points at
// living entries because the copies share ownership. A row put into Rows must also be in Owned.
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
    // The byte FC is u with an umlaut in Latin-1, so the text is deliberately not UTF-8. The
    // escape ends at the "r", which is no hexadecimal digit.
    f.Add("REP00002", "EDDF Frankfurt/Main", "Z\xFCrich");
    f.Add("REP00003", "NZAA", "PHNL");
    f.Add("REP00004", "Paris", "EGLL");
    f.Add("REP00005", "Home strip", "LSZH");
    f.Add("REP00006", "LSZH", "");
    return f;
}

TEST(LogbookPlacesTest, RoutesAndTotals) {
    const Fixture f = Logbook();
    // Both ends are free text, one an ident followed by a name and the other a bare town, yet each
    // must lead to a single airport.
    const FlightRoute hop = RouteOf(*f.Rows[1]);
    ASSERT_NE(hop.From.airport, nullptr);
    ASSERT_NE(hop.To.airport, nullptr);
    EXPECT_STREQ(hop.From.airport->ident, "EDDF");
    EXPECT_STREQ(hop.To.airport->ident, "LSZH");
    ASSERT_TRUE(hop.DistanceNm);
    EXPECT_NEAR(*hop.DistanceNm, 154, 2);
    // One ambiguous end is enough to leave the distance empty, even though the other end, EGLL, is
    // known.
    EXPECT_FALSE(RouteOf(*f.Rows[3]).DistanceNm);
    EXPECT_EQ(RouteOf(*f.Rows[3]).From.match, places::PlaceMatch::Ambiguous);

    // Rows 0, 1 and 2 have an airport at both ends and so a distance. EGLL and LSZH turn up again
    // in the later rows and are still counted once.
    const PlaceTotals totals = ComputePlaceTotals(f.Rows);
    EXPECT_EQ(totals.FlightsWithDistance, 3u);
    // The tolerance of 1e-9 shows that the total adds up unrounded distances. Adding the whole
    // miles shown in the column would miss it.
    EXPECT_NEAR(totals.DistanceNm,
                *RouteOf(*f.Rows[0]).DistanceNm + *hop.DistanceNm + *RouteOf(*f.Rows[2]).DistanceNm, 1e-9);
    // KJFK, EGLL, EDDF, LSZH, NZAA, PHNL; in the US, GB, DE, CH and NZ.
    EXPECT_EQ(totals.AirportsVisited, 6u);
    // Six airports give five countries because KJFK and PHNL are both in the US.
    EXPECT_EQ(totals.Countries, 5u);
    // "Paris" and "Home strip"; the empty destination is not counted.
    EXPECT_EQ(totals.UnrecognisedTexts, 2u);
    // This compares addresses: the longest flight is handed back as the very pointer that was
    // passed in, so it lives no longer than the row's owner.
    EXPECT_EQ(totals.Longest, f.Rows[2]);
    EXPECT_NEAR(totals.LongestNm, 3823, 20);

    // With no rows there is no longest flight, so Longest is null and callers must test it before
    // use.
    const PlaceTotals none = ComputePlaceTotals({});
    EXPECT_EQ(none.Longest, nullptr);
    EXPECT_EQ(none.AirportsVisited, 0u);
    EXPECT_DOUBLE_EQ(none.DistanceNm, 0);
}

TEST(LogbookPlacesTest, TheDistanceColumnShowsAndSortsByTheGreatCircle) {
    Fixture f = Logbook();
    // The cell shows whole nautical miles with the unit, and stays empty when either end has no
    // airport.
    EXPECT_EQ(CellText(*f.Rows[1], LogbookColumn::Distance), "155 nm");
    EXPECT_EQ(CellText(*f.Rows[0], LogbookColumn::Distance), "2991 nm");
    EXPECT_EQ(CellText(*f.Rows[3], LogbookColumn::Distance), "") << "Paris is not guessed";
    EXPECT_TRUE(ColumnFacts(LogbookColumn::Distance).LargestFirst);
    std::vector<const LogbookEntry*> rows = f.Rows;
    // The column is marked LargestFirst, so passing false here puts the longest flight on top. A
    // copy of the rows is sorted to keep f.Rows as the reference for the original order.
    SortRows(rows, LogbookColumn::Distance, false);
    // The longest first; the flights without a distance after the others.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], f.Rows[2]);
    EXPECT_EQ(rows[1], f.Rows[0]);
    EXPECT_EQ(rows[2], f.Rows[1]);
    // The three flights without a distance are only required to be last; their order among
    // themselves is left open.
    for (std::size_t i = 3; i < rows.size(); ++i)
        EXPECT_EQ(CellText(*rows[i], LogbookColumn::Distance), "");
}

// Two recorded flights: the crossing to London, and the hop from the home strip no table holds; the
// others were not recorded. Times a minute apart from 1 April 2024 10:00 UTC, heights in whole feet.
GpxFlight Flown(double latitude, double longitude, int points) {
    GpxFlight flight;
    flight.Summary.Out = 1711965600;
    // Point i lies i minutes, i quarter degrees north, i half degrees east and i thousand feet
    // from the start. Flown(47.10, 8.20, 2) therefore ends at 47.35, 8.70 and 1000 ft, one minute
    // after the first point.
    for (int i = 0; i < points; ++i) {
        GpxPoint p;
        p.Utc = 1711965600 + i * 60;
        p.LatitudeDeg = latitude + i * 0.25;
        p.LongitudeDeg = longitude + i * 0.5;
        p.AltitudeFt = i * 1000;
        flight.Track.push_back(p);
    }
    return flight;
}

RecordedFlightOf TwoRecorded(std::vector<std::string>* asked = nullptr) {
    // The callback keeps the pointer and not a copy of the list, so the vector behind it must
    // outlive the callback. The name is noted before anything is decided, so rows that turn out to
    // have no recording are listed too.
    return [asked](const LogbookEntry& row) -> std::optional<GpxFlight> {
        if (asked != nullptr)
            asked->push_back(row.FileName());
        if (row.FileName() == "REP00001.TXT")
            return Flown(40.64, -73.78, 5);
        if (row.FileName() == "REP00005.TXT")
            return Flown(47.10, 8.20, 3);
        if (row.FileName() == "REP00003.TXT")
            return GpxFlight{}; // recorded without a single point: no track
        return std::nullopt;
    };
}

// Three rows cover the possible cases: REP00001 has a route and no track, REP00005 has a track and
// no route because its departure is unknown, and REP00006 has neither.
TEST(LogbookPlacesTest, TheExportsWriteEachRecordedTrackAfterTheRoutesExactly) {
    Fixture f;
    f.Add("REP00001", "KJFK", "EGLL");
    f.Add("REP00005", "Home strip", "LSZH");
    f.Add("REP00006", "LSZH", "");
    const RecordedFlightOf recorded = [](const LogbookEntry& row) -> std::optional<GpxFlight> {
        if (row.FileName() == "REP00005.TXT")
            return Flown(47.10, 8.20, 2);
        return std::nullopt;
    };
    const MapExport gpx = LogbookGpxRecords(f.Rows, recorded);
    EXPECT_EQ(gpx.Tracks, 1u);
    EXPECT_EQ(gpx.LeftOut, 1u) << "only the flight with neither";
    // The whole text is compared, since the order matters as well as the content: GPX 1.1 wants
    // routes ahead of tracks, and within a point the elevation ahead of the name or time.
    // Elevations are in metres, so the second track point at 1000 ft is written as 304.8.
    EXPECT_EQ(
        gpx.Records,
        (std::vector<std::string>{
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<gpx version=\"1.1\" creator=\"Pimalorvesta\" xmlns=\"http://www.topografix.com/GPX/1/1\">",
            "  <rte>",
            "    <name>REP00001 KJFK-EGLL</name>",
            "    <rtept lat=\"40.639447\" lon=\"-73.779317\">",
            "      <ele>3.962400</ele>",
            "      <name>KJFK</name>",
            "      <desc>John F Kennedy International Airport</desc>",
            "    </rtept>",
            "    <rtept lat=\"51.470600\" lon=\"-0.461941\">",
            "      <ele>25.298400</ele>",
            "      <name>EGLL</name>",
            "      <desc>London Heathrow Airport</desc>",
            "    </rtept>",
            "  </rte>",
            "  <trk>",
            "    <name>REP00005</name>",
            "    <trkseg>",
            "      <trkpt lat=\"47.100000\" lon=\"8.200000\">",
            "        <ele>0.0</ele>",
            "        <time>2024-04-01T10:00:00Z</time>",
            "      </trkpt>",
            "      <trkpt lat=\"47.350000\" lon=\"8.700000\">",
            "        <ele>304.8</ele>",
            "        <time>2024-04-01T10:01:00Z</time>",
            "      </trkpt>",
            "    </trkseg>",
            "  </trk>",
            "</gpx>",
        }));
    const MapExport kml = LogbookKmlRecords(f.Rows, recorded);
    EXPECT_EQ(kml.Tracks, 1u);
    EXPECT_EQ(kml.LeftOut, 1u);
    // Nine lines are the seven of the track's Placemark and the two closing tags. KML puts the
    // longitude before the latitude, the reverse of the GPX attributes, so 47.10 north and 8.20
    // east becomes "8.200000,47.100000".
    const std::vector<std::string> tail(kml.Records.end() - 9, kml.Records.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "    <Placemark>",
                        "      <name>REP00005 as flown</name>",
                        "      <LineString>",
                        "        <altitudeMode>absolute</altitudeMode>",
                        "        <coordinates>8.200000,47.100000,0.0 8.700000,47.350000,304.8</coordinates>",
                        "      </LineString>",
                        "    </Placemark>",
                        "  </Document>",
                        "</kml>",
                    }));
    // The same logbook with no recording to ask: the routes alone, as before.
    const MapExport routes = LogbookGpxRecords(f.Rows);
    EXPECT_EQ(routes.Tracks, 0u);
    // Without a recording REP00005 has nothing to draw either, so it joins REP00006 among those
    // left out.
    EXPECT_EQ(routes.LeftOut, 2u);
    // Two opening lines, thirteen for the one route and the closing tag make 16.
    EXPECT_EQ(routes.Records.size(), 16u);
}

TEST(LogbookPlacesTest, EachTrackIsReadOnceAndAReadingThatFailsStopsTheExport) {
    const Fixture f = Logbook();
    std::vector<std::string> asked;
    LogbookGpxRecords(f.Rows, TwoRecorded(&asked));
    // The callback is asked once for each row, in row order, including the rows that already have
    // a route. Reading a track can be costly, so a second question for the same row would count as
    // a failure here.
    EXPECT_EQ(asked, (std::vector<std::string>{"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT",
                                               "REP00005.TXT", "REP00006.TXT"}));
    // The failure comes at the third row, after two rows that simply have no recording. An
    // exception must reach the caller and not be taken for nullopt, or the export would look
    // complete with a track missing.
    const RecordedFlightOf failing = [](const LogbookEntry& row) -> std::optional<GpxFlight> {
        if (row.FileName() == "REP00003.TXT")
            throw FileError("REP00003.gpx", "read the recorded flight", "the disk is failing");
        return std::nullopt;
    };
    EXPECT_THROW(LogbookGpxRecords(f.Rows, failing), FileError);
    EXPECT_THROW(LogbookKmlRecords(f.Rows, failing), FileError);
}

// A flight whose .gpx summary says where its track began and ended.
std::shared_ptr<const LogbookEntry> Recorded(const std::string& number, const std::string& from,
                                             const std::string& to, places::GeoPoint first,
                                             places::GeoPoint last) {
    auto summary = std::make_shared<GpxSummary>();
    summary->Out = 1711962000;
    // Only the ends of the track go into the summary. The route is worked out from them without
    // the track points themselves.
    summary->Flown = GpxTrackFigures{{first.latitude, first.longitude}, {last.latitude, last.longitude}, 100};
    // The entry is const, so the flight is attached through the entry that WithFlight returns, and
    // that one must be kept.
    return Flight(number, from, to)->WithFlight(summary);
}

// Gives the airport's own position, moved north by nmNorth nautical miles. A minute of latitude is
// about one nautical mile, so dividing by 60 gives degrees: 1.2 miles become 0.02 degrees. An
// unknown ident fails the test through EXPECT_NE, as ASSERT_NE cannot be used in a function that
// returns a value, and the point 0, 0 is returned so that no null is followed.
places::GeoPoint Off(const char* ident, double nmNorth = 0) {
    const places::Airport* airport = places::AirportByIdent(ident);
    EXPECT_NE(airport, nullptr) << ident;
    return airport == nullptr ? places::GeoPoint{0, 0}
                              : places::GeoPoint{airport->latitude + nmNorth / 60, airport->longitude};
}

TEST(LogbookPlacesTest, TheTrackNamesTheAirportsTheTextsDoNotAndNeverOverridesOne) {
    const places::GeoPoint sea{55.0, 4.0};
    // One flight and what its route should hold at both ends: the ident, and whether the track
    // supplied it. The cases bracket how near a track must end to an airport: 1.2 miles still
    // names it, 3.1 miles does not.
    struct Case {
        const char* what;
        std::shared_ptr<const LogbookEntry> flight;
        const char* from; // the ident expected, nullptr for none
        bool fromByTrack;
        const char* to;
        bool toByTrack;
    };
    const Case cases[] = {
        {"texts not known, both ends at gates",
         Recorded("R1", "Home strip", "Over there", Off("EDDF", 0.8), Off("LSZH", 1.2)), "EDDF", true, "LSZH",
         true},
        {"empty texts", Recorded("R2", "", "", Off("EGLL"), Off("EDDF")), "EGLL", true, "EDDF", true},
        {"an ambiguous town resolved", Recorded("R3", "Paris", "London", Off("LFPG", 1), Off("EGLL", 1)),
         "LFPG", true, "EGLL", true},
        {"a recognised text stays, wherever the track began",
         Recorded("R4", "EGLL", "LSZH", Off("EDDF"), Off("EDDF")), "EGLL", false, "LSZH", false},
        {"one of each", Recorded("R5", "EDDF", "Home strip", Off("EDDF"), Off("LSZH")), "EDDF", false, "LSZH",
         true},
        {"a track that ends away from any airport is no guess",
         Recorded("R6", "Home", "Away", Off("EDDF", 3.1), sea), nullptr, false, nullptr, false},
        {"not recorded", Flight("R7", "Home strip", "Over there"), nullptr, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FlightRoute route = RouteOf(*c.flight);
        // Both ends go through the same checks. Each tuple holds the place found, the ident
        // expected, the flag expected and the flag found, in the order of the names on the left.
        for (const auto& [place, ident, byTrack, routeByTrack] :
             {std::tuple{route.From, c.from, c.fromByTrack, route.FromByTrack},
              std::tuple{route.To, c.to, c.toByTrack, route.ToByTrack}}) {
            EXPECT_EQ(routeByTrack, byTrack);
            if (ident == nullptr) {
                EXPECT_EQ(place.airport, nullptr);
            } else {
                ASSERT_NE(place.airport, nullptr);
                EXPECT_STREQ(place.airport->ident, ident);
                // An airport named by the track has the same match value as one named by its text,
                // so FromByTrack and ToByTrack are what tells them apart.
                EXPECT_EQ(place.match, places::PlaceMatch::Airport);
            }
        }
        // A distance exists exactly when both ends have an airport, whichever way they were named.
        EXPECT_EQ(route.DistanceNm.has_value(), c.from != nullptr && c.to != nullptr);
    }
    // A summary written before the track's ends were kept names nothing.
    auto older = std::make_shared<GpxSummary>();
    // Flown is left unset, so the row has a flight but no track ends to look up.
    older->Out = 1711962000;
    const FlightRoute none = RouteOf(*Flight("R8", "Home strip", "")->WithFlight(older));
    EXPECT_EQ(none.From.airport, nullptr);
    EXPECT_FALSE(none.DistanceNm);
}

TEST(LogbookPlacesTest, AirportsFromTheTrackCountInTheDistanceTheTotalsAndTheExports) {
    Fixture f;
    f.Add("REP00001", "KJFK", "EGLL");
    // Only the departure needs the track here, because the destination is recognised from its
    // text. The next flight gets both of its ends from the track.
    f.Owned.push_back(Recorded("REP00002", "Home strip", "Z\xFCrich", Off("EDDF", 1), Off("LSZH", 0.5)));
    f.Rows.push_back(f.Owned.back().get());
    f.Owned.push_back(Recorded("REP00003", "Farm", "Field", Off("NZAA"), Off("PHNL")));
    f.Rows.push_back(f.Owned.back().get());
    // This is the same figure as for the flight whose two ends were written out.
    EXPECT_EQ(CellText(*f.Rows[1], LogbookColumn::Distance), "155 nm");
    const PlaceTotals totals = ComputePlaceTotals(f.Rows);
    EXPECT_EQ(totals.FlightsWithDistance, 3u);
    EXPECT_EQ(totals.AirportsVisited, 6u);
    EXPECT_EQ(totals.Countries, 5u);
    // "Home strip", "Farm" and "Field" are unknown as texts, but an end that the track has named
    // no longer counts as unrecognised.
    EXPECT_EQ(totals.UnrecognisedTexts, 0u) << "the track named what the texts did not";
    EXPECT_EQ(totals.Longest, f.Rows[2]) << "the Pacific crossing, known from its track alone";
    const MapExport gpx = LogbookGpxRecords(f.Rows);
    // The flights whose airports came from tracks are exported as routes even though no recording
    // callback is given.
    EXPECT_EQ(gpx.LeftOut, 0u);
    const std::string text = JoinTextLines(gpx.Records);
    EXPECT_NE(text.find("<name>REP00003 NZAA-PHNL</name>"), std::string::npos) << text;
}

#ifdef PIMALORVESTA_GPSBABEL
// These tests exist only in builds that define the path of a gpsbabel program. They run it through
// the shell in the test's working directory, so the plain file names in the commands need no
// quoting.
class LogbookMapExportTest : public TempWorkingDirTest {
protected:
    // What gpsbabel reads from the file, as its unicsv lines.
    static std::string ReadBack(const std::string& format, const std::string& file, bool routes) {
        // With -r gpsbabel handles routes; without it, it handles waypoints. back.csv is written
        // anew by each call, so a result must be taken before the next one, as the returned string
        // does.
        const std::string command = std::string(PIMALORVESTA_GPSBABEL) + (routes ? " -r" : "") + " -i " +
                                    format + " -f " + file + " -o unicsv -F back.csv";
        // A nonzero exit status fails the test, so a file gpsbabel refuses is caught even where
        // the caller ignores the text.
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
    // The flights left out are those from Paris, from the home strip and without a destination.
    EXPECT_EQ(gpx.LeftOut, 3u);
    ReplaceTextFile("flights.gpx", gpx.Records);
    const std::string back = ReadBack("gpx", "flights.gpx", true);
    // Heights come back in metres, and the airport's name comes back as UTF-8, where the umlaut is
    // the two bytes C3 BC.
    for (const char* expected :
         {"40.639447,-73.779317,\"KJFK\"", "51.470600,-0.461941,\"EGLL\"",
          "50.036521,8.561268,\"EDDF\",110.9", "\"LSZH\",431.9,\"Z\xC3\xBCrich Airport\"",
          "-37.011990,174.786331,\"NZAA\"", "21.320620,-157.924228,\"PHNL\""}) {
        EXPECT_NE(back.find(expected), std::string::npos) << expected << "\n" << back;
    }
    // A flight left out leaves no trace, not even the text of its unknown end.
    EXPECT_EQ(back.find("Home"), std::string::npos);
}

TEST_F(LogbookMapExportTest, KmlReadBackByGpsbabel) {
    const Fixture f = Logbook();
    const MapExport kml = LogbookKmlRecords(f.Rows);
    EXPECT_EQ(kml.LeftOut, 3u);
    ReplaceTextFile("flights.kml", kml.Records);
    // The airports are read here as waypoints, so no route option is given.
    const std::string back = ReadBack("kml", "flights.kml", false);
    for (const char* expected : {"40.639447,-73.779317,\"KJFK\"", "51.470600,-0.461941,\"EGLL\"",
                                 "50.036521,8.561268,\"EDDF\"", "47.458056,8.548056,\"LSZH\"",
                                 "-37.011990,174.786331,\"NZAA\"", "21.320620,-157.924228,\"PHNL\""}) {
        EXPECT_NE(back.find(expected), std::string::npos) << expected << "\n" << back;
    }
}

TEST_F(LogbookMapExportTest, RecordedTracksReadBackByGpsbabelEveryPointAndTime) {
    const Fixture f = Logbook();
    const MapExport gpx = LogbookGpxRecords(f.Rows, TwoRecorded());
    // REP00003 answers with a recording that has no points, which is not counted as a track. It
    // still has its route and so is not among those left out.
    EXPECT_EQ(gpx.Tracks, 2u);
    EXPECT_EQ(gpx.LeftOut, 2u) << "Paris and the flight without a destination, neither recorded";
    ReplaceTextFile("flights.gpx", gpx.Records);
    std::vector<std::string> expected{"No,Latitude,Longitude,Altitude,Date,Time"};
    // The number runs on from the first track into the second: the points of the first are 1 to 5,
    // those of the second 6 to 8.
    int number = 0;
    for (const GpxFlight& flight : {Flown(40.64, -73.78, 5), Flown(47.10, 8.20, 3)}) {
        for (const GpxPoint& p : flight.Track) {
            char line[160];
            const int minute = static_cast<int>((p.Utc - 1711965600) / 60);
            // The expected lines are made from the same Flown calls as the export. Feet are turned
            // into metres by 0.3048, so 3000 ft reads 914.4. The date and hour can be fixed
            // because the longest track ends at 10:04.
            std::snprintf(line, sizeof line, "%d,%.6f,%.6f,%.1f,2024/04/01,10:%02d:00", ++number,
                          p.LatitudeDeg, p.LongitudeDeg, p.AltitudeFt * 0.3048, minute);
            expected.push_back(line);
        }
    }
    // The option -t selects the tracks, and utc=0 has the times written in UTC, so the result does
    // not depend on the time zone of the machine.
    const std::string command =
        std::string(PIMALORVESTA_GPSBABEL) + " -t -i gpx -f flights.gpx -o unicsv,utc=0 -F tracks.csv";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadTextLines("tracks.csv"), expected);
    // The routes are still there beside the tracks.
    const std::string routes = ReadBack("gpx", "flights.gpx", true);
    EXPECT_NE(routes.find("\"KJFK\""), std::string::npos) << routes;
    EXPECT_NE(routes.find("\"PHNL\""), std::string::npos) << routes;

    const MapExport kml = LogbookKmlRecords(f.Rows, TwoRecorded());
    EXPECT_EQ(kml.Tracks, 2u);
    ReplaceTextFile("flights.kml", kml.Records);
    const std::string kmlCommand =
        std::string(PIMALORVESTA_GPSBABEL) + " -t -i kml -f flights.kml -o unicsv -F lines.csv";
    ASSERT_EQ(std::system(kmlCommand.c_str()), 0) << kmlCommand;
    // Google Earth's lines, as GPSBabel reads them: the three great circles' ends, then each track
    // at its heights.
    const std::vector<std::string> lines = ReadTextLines("lines.csv");
    // One heading, two ends for each of three great circles, then five and three track points: 15
    // lines. The ASSERT is needed because the lines are indexed below.
    ASSERT_EQ(lines.size(), 1u + 3 * 2 + 5 + 3);
    EXPECT_EQ(lines[0], "No,Latitude,Longitude,Altitude");
    number = 0;
    for (const GpxFlight& flight : {Flown(40.64, -73.78, 5), Flown(47.10, 8.20, 3)}) {
        for (const GpxPoint& p : flight.Track) {
            char line[120];
            std::snprintf(line, sizeof line, "%d,%.6f,%.6f,%.1f", 7 + number, p.LatitudeDeg, p.LongitudeDeg,
                          p.AltitudeFt * 0.3048);
            EXPECT_EQ(lines[static_cast<std::size_t>(7 + number)], line);
            ++number;
        }
    }
}

TEST_F(LogbookMapExportTest, AnEmptyLogbookIsStillADocument) {
    // Only gpsbabel's exit status matters here: a document without a single flight must still be
    // one it can read.
    ReplaceTextFile("empty.gpx", LogbookGpxRecords({}).Records);
    ReadBack("gpx", "empty.gpx", true);
    ReplaceTextFile("empty.kml", LogbookKmlRecords({}).Records);
    ReadBack("kml", "empty.kml", false);
}
#endif

} // namespace
} // namespace pimalorvesta
