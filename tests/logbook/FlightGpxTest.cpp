/*
 * Flights are built in memory, written as GPX text and parsed back two ways: from the head alone
 * for the summary, and from the whole text for summary and track. The expected values come from
 * the input flight, from distances worked out by hand or, where the build names the tools, from
 * GPSBabel and xmllint reading the same file. SampleFlight is the base of most tests, and its
 * exact figures reappear as literal text in the expected strings and in the replacements that
 * damage a file, so a change to it has to be carried through to those.
 */
#include "logbook/FlightGpx.h"

#include "TempWorkingDir.h"
#include "common/Decimal.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "places/GreatCircle.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::TempWorkingDirTest;

constexpr std::int64_t kOut = 1773482495; // 2026-03-14T10:01:35Z

// A short flight: taxi, take-off, a climb, a landing with a bounce, taxi in.
GpxFlight SampleFlight() {
    GpxFlight flight;
    GpxSummary& s = flight.Summary;
    // The moments give round figures to check: On less Off is 6420 seconds in the air, and In less
    // Out is 7500 seconds from block to block.
    s.Out = kOut;
    s.Off = kOut + 330;
    s.On = kOut + 330 + 6420; // 1:47
    s.In = kOut + 7500;       // 2:05
    // The hostile cases search the written text for some of these values: -142.4 as the vertical
    // speed, 1.184 as the load, -1.5 as the bank (written "-1.50") and 1 as the bounces.
    s.Landing = GpxLanding{-142.4, 1.184, 3.25, -1.5, 128.5, 1};
    s.FuelAtOutGallons = 5000;
    s.FuelAtInGallons = 3492.5;
    // Forty points 190 seconds apart: the last lies 7410 seconds after Out, 90 seconds before In,
    // at latitude 37.6 + 39 * 0.05 = 39.55 and longitude -122.4 + 39 * 0.01 = -122.01. Those are
    // the track ends expected in the written summary.
    for (int i = 0; i < 40; ++i) {
        GpxPoint p;
        p.Utc = kOut + i * 190;
        p.LatitudeDeg = 37.6 + i * 0.05;
        p.LongitudeDeg = -122.4 + i * 0.01;
        // Elevations are kept to a tenth of a metre: feet that are whole tenths of metres read back exactly.
        p.AltitudeFt = std::round(i * 304.8 * 3.280839895013123) / 10;
        p.GroundSpeedKt = i == 0 ? 15 : 250;
        p.FuelGallons = 5000 - i * 37.5;
        flight.Track.push_back(p);
    }
    return flight;
}

// What the summary holds once written: the track's figures as well.
GpxSummary WrittenSummary(const GpxFlight& flight) {
    // SampleFlight leaves Flown unset while the writer works it out from the track, so a summary
    // that has been read back equals the input only after the same figures are filled in here.
    GpxSummary summary = flight.Summary;
    summary.Flown = TrackFiguresOf(flight.Track);
    return summary;
}

TEST(FlightGpxTest, TheFlightReadsBackWholeAndItsSummaryFromTheHeadAlone) {
    GpxFlight flight = SampleFlight();
    const std::string text = FlightGpxText(flight);
    // The text above was made while Flown was still empty, so the figures that read back must have
    // come from the writer. Filling them in before the text is made would weaken that check.
    flight.Summary = WrittenSummary(flight);
    ASSERT_TRUE(flight.Summary.Flown);
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a test of the file's opening bytes.
    EXPECT_EQ(text.rfind(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"Pimalorvesta\" "
                  "xmlns=\"http://www.topografix.com/GPX/1/1\"",
                  0),
              0u)
        << text.substr(0, 200);
    const auto summary = ParseFlightGpxSummary(text);
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, flight.Summary);
    EXPECT_EQ(summary->AirSeconds(), 6420);
    EXPECT_EQ(summary->BlockSeconds(), 7500);
    // The summary lies in the head: the track's points are not needed to read it.
    const std::size_t metadataEnd = text.find("</metadata>") + std::strlen("</metadata>");
    // The hostile cases hand the summary parser no more than kGpxSummaryLimit bytes, so the
    // metadata has to end before that limit for a summary to be found.
    EXPECT_LT(metadataEnd, kGpxSummaryLimit);
    // The text is cut straight after the metadata, so its gpx element is never closed. The summary
    // parser has to accept such an unfinished document and give the same result as for the full
    // text.
    EXPECT_EQ(ParseFlightGpxSummary(text.substr(0, metadataEnd)), summary);
    EXPECT_LT(text.find("</metadata>"), text.find("<trkpt"));

    const auto whole = ParseFlightGpx(text);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Summary, flight.Summary);
    ASSERT_EQ(whole->Track.size(), flight.Track.size());
    for (std::size_t i = 0; i < flight.Track.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole->Track[i].Utc, flight.Track[i].Utc);
        // Six decimals hold these positions exactly as decimal numbers, so the comparison has to
        // allow just the last few bits that the sums in SampleFlight may leave different.
        EXPECT_DOUBLE_EQ(whole->Track[i].LatitudeDeg, flight.Track[i].LatitudeDeg);
        EXPECT_DOUBLE_EQ(whole->Track[i].LongitudeDeg, flight.Track[i].LongitudeDeg);
        // Rounding to a tenth of a metre moves an elevation by up to 0.05 m, about 0.164 ft, hence
        // the tolerance of 0.2. For example 100 ft is 30.48 m, is kept as 30.5 and reads back as
        // about 100.07 ft.
        EXPECT_NEAR(whole->Track[i].AltitudeFt, flight.Track[i].AltitudeFt, 0.2);
        EXPECT_DOUBLE_EQ(whole->Track[i].GroundSpeedKt, flight.Track[i].GroundSpeedKt);
        EXPECT_DOUBLE_EQ(whole->Track[i].FuelGallons, flight.Track[i].FuelGallons);
    }

    // A flight without a landing (a journal from before the landing was recorded) or a load.
    GpxFlight bare;
    // With no track there are no figures to work out, so Flown stays empty and the summary
    // compares equal without going through WrittenSummary.
    bare.Summary.Out = kOut;
    bare.Summary.In = kOut + 60;
    EXPECT_EQ(ParseFlightGpxSummary(FlightGpxText(bare)), bare.Summary);
    GpxFlight noLoad = flight;
    noLoad.Summary.Landing->PeakLoadG.reset();
    EXPECT_EQ(ParseFlightGpxSummary(FlightGpxText(noLoad)), noLoad.Summary);
    // A summary alone (no points) keeps the figures it has.
    GpxFlight summaryOnly;
    // Flown is already set here but the track is empty. The writer must keep the figures it is
    // given and not replace them with the nothing that an empty track yields.
    summaryOnly.Summary = flight.Summary;
    EXPECT_EQ(ParseFlightGpxSummary(FlightGpxText(summaryOnly)), flight.Summary);
}

// The track's ends and the distance along it, worked out by hand: on the FAI sphere a degree of a
// meridian or of the equator is 60.04 nm (6371 km / 1.852 km, times pi / 180).
TEST(FlightGpxTest, TheSummaryKnowsTheTracksEndsAndTheDistanceAlongIt) {
    // Taking the radius from the program's own constant keeps the expected distances in step with
    // it: 3 degrees give 180.1 nm and 4 degrees 240.2 nm once rounded to a tenth.
    const double nmPerDegree = places::kEarthRadiusNm * 3.14159265358979323846 / 180;
    auto track = [](std::initializer_list<std::pair<double, double>> positions) {
        std::vector<GpxPoint> points;
        std::int64_t utc = kOut;
        for (const auto& [lat, lon] : positions) {
            GpxPoint p;
            // The time is stepped before it is stored, so the first point lies at kOut + 5 and
            // times rise strictly even where a position is repeated.
            p.Utc = utc += 5;
            p.LatitudeDeg = lat;
            p.LongitudeDeg = lon;
            points.push_back(p);
        }
        return points;
    };
    struct Case {
        const char* name;
        std::vector<GpxPoint> track;
        GpxPosition first, last;
        double distanceNm;
    };
    // Each expected distance is the whole sum rounded once to a tenth of a mile, not a sum of
    // rounded legs. The antimeridian case would come out as 359 degrees if longitudes were simply
    // subtracted, and the polar one has 180 degrees of longitude between points just 2 degrees of
    // arc apart.
    const Case cases[] = {
        {"one point: no distance", track({{37.6, -122.4}}), {37.6, -122.4}, {37.6, -122.4}, 0},
        {"north along a meridian, three legs",
         track({{10, 5}, {11, 5}, {12.5, 5}, {13, 5}}),
         {10, 5},
         {13, 5},
         std::round(3 * nmPerDegree * 10) / 10},
        {"there and back again: the whole way, not the ends' distance",
         track({{0, 0}, {0, 2}, {0, 0}}),
         {0, 0},
         {0, 0},
         std::round(4 * nmPerDegree * 10) / 10},
        {"across the antimeridian the short way",
         track({{0, 179.5}, {0, -179.5}}),
         {0, 179.5},
         {0, -179.5},
         std::round(1 * nmPerDegree * 10) / 10},
        {"over the pole",
         track({{89, 0}, {89, 180}}),
         {89, 0},
         {89, 180},
         std::round(2 * nmPerDegree * 10) / 10},
        {"positions kept to a millionth of a degree",
         track({{1.0000004, 2.0000006}, {1.0000004, 2.0000006}}),
         {1.0, 2.000001},
         {1.0, 2.000001},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = TrackFiguresOf(c.track);
        ASSERT_TRUE(figures);
        // Exact equality works because TrackFiguresOf itself rounds positions to six decimals:
        // 2.0000006 becomes 2.000001 and 1.0000004 becomes 1.0.
        EXPECT_EQ(figures->First, c.first);
        EXPECT_EQ(figures->Last, c.last);
        EXPECT_DOUBLE_EQ(figures->DistanceNm, c.distanceNm);
        GpxFlight flight;
        flight.Summary.Out = kOut;
        flight.Track = c.track;
        const std::string text = FlightGpxText(flight);
        const auto summary = ParseFlightGpxSummary(text);
        ASSERT_TRUE(summary);
        // The figures must survive the trip through text unchanged. That holds as they are rounded
        // before they are written, to the same number of decimals the file keeps.
        EXPECT_EQ(summary->Flown, figures) << text.substr(0, text.find("</metadata>"));
        EXPECT_EQ(ParseFlightGpx(text)->Summary.Flown, figures);
    }
    // An empty track has no first or last point, so there are no figures at all rather than zeros,
    // and the element is left out of the file.
    EXPECT_FALSE(TrackFiguresOf({}));
    GpxFlight noTrack;
    noTrack.Summary.Out = kOut;
    EXPECT_EQ(FlightGpxText(noTrack).find("pim:track"), std::string::npos);
    EXPECT_FALSE(ParseFlightGpxSummary(FlightGpxText(noTrack))->Flown);
    EXPECT_FALSE(ParseFlightGpx(FlightGpxText(noTrack))->Summary.Flown);

    // The figures as written: one element with five attributes, where the summary reads them.
    const std::string text = FlightGpxText(SampleFlight());
    // The trailing space makes the search match the opening tag with its attributes. The element
    // is then compared up to the end of its line, so a change to attribute order, decimals or
    // spacing shows up here.
    const std::size_t at = text.find("<pim:track ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at, text.find("</pim:flight>"));
    EXPECT_EQ(text.substr(at, text.find('\n', at) - at),
              "<pim:track first-lat=\"37.600000\" first-lon=\"-122.400000\" last-lat=\"39.550000\" "
              "last-lon=\"-122.010000\" distance-nm=\"" +
                  FixedDecimal(TrackFiguresOf(SampleFlight().Track)->DistanceNm, 1) + "\" />");
}

// A file written before the summary kept the track's figures gets them from its track when read whole;
// its head alone has none to give.
TEST(FlightGpxTest, AFileWithoutTheTrackFiguresGetsThemFromItsTrack) {
    const GpxFlight flight = SampleFlight();
    std::string text = FlightGpxText(flight);
    const std::size_t at = text.find("    <pim:track ");
    ASSERT_NE(at, std::string::npos);
    // The erased stretch runs from the indentation through the line break, so the rest of the file
    // stays as the writer laid it out.
    text.erase(at, text.find('\n', at) + 1 - at);
    const auto head = ParseFlightGpxSummary(text);
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->Flown);
    // SampleFlight's own summary has no Flown, so it is the right thing to compare with here,
    // without WrittenSummary.
    EXPECT_EQ(*head, flight.Summary);
    const auto whole = ParseFlightGpx(text);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Summary.Flown, TrackFiguresOf(flight.Track));
    ASSERT_TRUE(whole->Summary.Flown);
    // About 118 nm: 39 legs of 0.05 degrees north and 0.01 east, near 38 degrees north.
    EXPECT_NEAR(whole->Summary.Flown->DistanceNm,
                39 * std::hypot(0.05, 0.01 * std::cos(38.6 / 57.2958)) * 60.04, 0.5);
}

TEST(FlightGpxTest, TheNameIsTheReportsWithGpxForItsExtension) {
    // A final .txt gives way to .gpx, while other names have .gpx added. Dots in a folder name,
    // before either kind of slash, do not count as an extension, nor does the dot that begins a
    // hidden file's name.
    const std::pair<const char*, const char*> cases[] = {
        {"PIM0012.txt", "PIM0012.gpx"},
        {"flight", "flight.gpx"},
        {"my.flight.txt", "my.flight.gpx"},
        {"reports.d/flight", "reports.d/flight.gpx"},
        {"reports.d\\flight", "reports.d\\flight.gpx"},
        {".hidden", ".hidden.gpx"},
        {"odd.gpx", "odd.gpx.gpx"}, // the report keeps its file
    };
    for (const auto& [report, gpx] : cases)
        EXPECT_EQ(GpxNameFor(report), gpx) << report;
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need files have a
// fixture with a name of its own.
class FlightGpxFileTest : public TempWorkingDirTest {};

TEST_F(FlightGpxFileTest, WrittenAtomicallyAndReadBackByItsSummary) {
    const GpxFlight flight = SampleFlight();
    WriteFlightGpx("PIM0012.gpx", flight);
    // The file holds the text with the file layer's line ends, and nothing else is left beside it.
    EXPECT_EQ(ReadWholeFile("PIM0012.gpx"), JoinTextLines(SplitTextLines(FlightGpxText(flight))).substr(0));
    // An exact match of the directory's contents also catches a temporary file left behind by the
    // write.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"PIM0012.gpx"});
    EXPECT_EQ(ReadFlightGpxSummary("PIM0012.gpx"), WrittenSummary(flight));
    EXPECT_EQ(ParseFlightGpx(ReadWholeFile("PIM0012.gpx"))->Track.size(), flight.Track.size());
    // A report without its .gpx shows as before: no summary, and no error.
    EXPECT_FALSE(ReadFlightGpxSummary("PIM0013.gpx"));
    // A folder with a fitting name can exist yet cannot be read as a file; that too must give no
    // summary instead of an exception.
    std::filesystem::create_directory("folder.gpx");
    EXPECT_FALSE(ReadFlightGpxSummary("folder.gpx"));
}

#ifdef PIMALORVESTA_GPSBABEL
// Runs a command through the shell and returns its standard output; callers add 2>&1 to have error
// messages as well. The exit status is dropped, and a pipe that cannot be opened gives an empty
// string, which matches none of the expected outputs.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

// Read back by a real reader: GPSBabel's GPX reader gives every point with its time and elevation.
TEST_F(FlightGpxFileTest, GpsBabelReadsEveryPointAndTime) {
    const GpxFlight flight = SampleFlight();
    WriteFlightGpx("flight.gpx", flight);
    // GPSBabel reads the tracks (-t) and writes CSV to standard output, with utc=0 keeping the
    // times in UTC whatever the machine's time zone. Its error messages land in the same text, so
    // a complaint fails the comparison too.
    const std::string csv =
        Output(std::string(PIMALORVESTA_GPSBABEL) + " -t -i gpx -f flight.gpx -o unicsv,utc=0 -F - 2>&1");
    std::vector<std::string> expected = {"No,Latitude,Longitude,Altitude,Date,Time"};
    for (std::size_t i = 0; i < flight.Track.size(); ++i) {
        const GpxPoint& p = flight.Track[i];
        const std::time_t t = static_cast<std::time_t>(p.Utc);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char line[160];
        // Rows count from 1 and elevations are in metres, while tm counts years from 1900 and
        // months from 0. The first row reads 1,37.600000,-122.400000,0.0,2026/03/14,10:01:35.
        std::snprintf(line, sizeof line, "%zu,%.6f,%.6f,%.1f,%04d/%02d/%02d,%02d:%02d:%02d", i + 1,
                      p.LatitudeDeg, p.LongitudeDeg, p.AltitudeFt / 3.280839895013123, tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        expected.push_back(line);
    }
    // Comparing the complete list, header included, catches a lost, added or reordered point as
    // well as a wrong value.
    EXPECT_EQ(SplitTextLines(csv), expected) << csv;
}

// The file is well-formed XML to libxml2 as well (FlightGpxSchemaTest checks it against the GPX 1.1
// schema).
TEST_F(FlightGpxFileTest, LibXml2FindsItWellFormed) {
    WriteFlightGpx("flight.gpx", SampleFlight());
    // The shell prints xmllint's exit code after whatever xmllint said, so "0\n" means both
    // success and silence.
    EXPECT_EQ(Output(std::string(PIMALORVESTA_XMLLINT) + " --noout --nonet flight.gpx 2>&1; echo $?"), "0\n");
}
#endif

TEST(FlightGpxTest, HostileFilesGiveNoSummary) {
    const std::string good = FlightGpxText(SampleFlight());
    const std::string distance =
        "distance-nm=\"" + FixedDecimal(TrackFiguresOf(SampleFlight().Track)->DistanceNm, 1) + "\"";
    // Changes the first match in a copy of the good file. It throws when the text is not there,
    // since otherwise a change in the writer's spelling would leave a case testing an undamaged
    // file.
    auto replaced = [&good](const std::string& what, const std::string& with) {
        std::string text = good;
        const std::size_t at = text.find(what);
        if (at == std::string::npos)
            throw std::logic_error("not in the sample: " + what);
        return text.replace(at, what.size(), with);
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Most cases damage a single spot of the good file, so a refusal can be traced to that spot.
    // The figures include ones that parse but lie out of range, such as a bank of -400 degrees,
    // and 1e400, which is too large for a double.
    const Case cases[] = {
        {"nothing", ""},
        {"not XML", "PIM0012 Pimalorvesta flight report"},
        {"cut in the metadata", good.substr(0, good.find("</metadata>") - 20)},
        {"another root", replaced("<gpx ", "<kml ")},
        {"GPX 1.0", replaced("version=\"1.1\"", "version=\"1.0\"")},
        {"another namespace", replaced("xmlns=\"http://www.topografix.com/GPX/1/1\"", "xmlns=\"urn:other\"")},
        {"not our extensions",
         replaced("xmlns:pim=\"urn:x-pimalorvesta:flight:1\"", "xmlns:pim=\"urn:other\"")},
        {"no summary", replaced("<pim:flight>", "<pim:other>")},
        {"month 13", replaced("<pim:out>2026-03", "<pim:out>2026-13")},
        {"a time with a zone offset",
         replaced("<pim:out>2026-03-14T10:01:35Z", "<pim:out>2026-03-14T10:01:35+01:00")},
        {"a time of letters", replaced("<pim:out>2026-03-14T10:01:35Z", "<pim:out>YYYY-MM-DDTHH:MM:SSZ")},
        {"an endless sink", replaced("vertical-speed-fpm=\"-142.4\"", "vertical-speed-fpm=\"1e400\"")},
        {"a sink that is a word", replaced("vertical-speed-fpm=\"-142.4\"", "vertical-speed-fpm=\"firm\"")},
        {"a load beyond any aircraft", replaced("load-g=\"1.184\"", "load-g=\"1000\"")},
        {"negative bounces", replaced("bounces=\"1\"", "bounces=\"-1\"")},
        {"a million bounces", replaced("bounces=\"1\"", "bounces=\"9999999\"")},
        {"a bank past a full turn", replaced("bank-deg=\"-1.50\"", "bank-deg=\"-400\"")},
        {"fuel without its end", replaced(" in-gal=\"3492.5\"", "")},
        {"a track that begins past the pole", replaced("first-lat=\"37.600000\"", "first-lat=\"90.5\"")},
        {"a track that ends round the world", replaced("last-lon=\"-122.010000\"", "last-lon=\"-540\"")},
        {"a track without its last latitude", replaced(" last-lat=\"39.550000\"", "")},
        {"a distance below nothing", replaced(distance, "distance-nm=\"-0.5\"")},
        {"a distance that is a word", replaced(distance, "distance-nm=\"far\"")},
        {"an endless distance", replaced(distance, "distance-nm=\"1e400\"")},
        {"a distance of no number", replaced(distance, "distance-nm=\"nan\"")},
        {"an empty distance", replaced(distance, "distance-nm=\"\"")},
        {"a NUL in a figure", replaced("out-gal=\"5000.0\"", std::string("out-gal=\"50\0"
                                                                         "00.0\"",
                                                                         15))},
        {"an entity of its own", "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">]>" +
                                     good.substr(good.find("<gpx "))},
        {"the summary beyond the head",
         replaced("<metadata>", "<metadata>" + std::string(kGpxSummaryLimit, ' '))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "an entity of its own") {
            // pugixml leaves an entity of the file's own unexpanded: the summary reads as without it.
            const auto summary = ParseFlightGpxSummary(c.text.substr(0, kGpxSummaryLimit));
            EXPECT_TRUE(summary);
            continue;
        }
        EXPECT_FALSE(ParseFlightGpxSummary(c.text.substr(0, kGpxSummaryLimit)));
        // The padding is plain white space, which pushes the summary past the cut but leaves the
        // XML well formed, so a failure of the full read is not demanded for this case.
        if (std::string(c.name) != "the summary beyond the head") {
            EXPECT_FALSE(ParseFlightGpx(c.text));
        }
    }
    // A damaged track point spoils the track, not the summary the logbook shows.
    const std::string badPoint = replaced("lat=\"37.650000\"", "lat=\"95\"");
    // Latitude 37.65 belongs to the second track point, and 95 lies past the pole. The summary
    // parser must not depend on the points, whereas the full read refuses the whole flight rather
    // than drop the one bad point.
    EXPECT_TRUE(ParseFlightGpxSummary(badPoint));
    EXPECT_FALSE(ParseFlightGpx(badPoint));
}

} // namespace
} // namespace pimalorvesta
