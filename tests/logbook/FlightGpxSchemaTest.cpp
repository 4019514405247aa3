// The flight's .gpx against the GPX 1.1 schema itself, checked by libxml2's validator (xmllint
// --schema). The schema is TopoGrafix's, as a Debian package ships it (scripts/fetch-schemas.sh): the
// files map and logbook tools are written against. Our own figures sit in extensions blocks, which the
// schema opens to elements of any other namespace; the cases the schema refuses show that the check
// reads where they sit.
#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"
#include "logbook/LogbookEntry.h"
#include "logbook/LogbookPlaces.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// libxml2 is there on Linux only; the Windows build under Wine leaves these tests out.
#ifdef PIMALORVESTA_GPX_SCHEMA
#include <sys/wait.h>

namespace pimalorvesta {
namespace {

using testing::TempWorkingDirTest;

constexpr std::int64_t kOut = 1798841100; // 2027-01-01T22:05:00Z

GpxPoint Point(std::int64_t utc, double latitude, double longitude, double feet, double knots,
               double gallons) {
    GpxPoint point;
    point.Utc = utc;
    point.LatitudeDeg = latitude;
    point.LongitudeDeg = longitude;
    point.AltitudeFt = feet;
    point.GroundSpeedKt = knots;
    point.FuelGallons = gallons;
    return point;
}

// A whole flight: the four moments, a landing with its load, the fuel, a track.
GpxFlight WholeFlight() {
    GpxFlight flight;
    GpxSummary& s = flight.Summary;
    s.Out = kOut;
    s.Off = kOut + 60;
    s.On = kOut + 160;
    s.In = kOut + 200;
    s.Landing = GpxLanding{-187.3, 1.31, 4.2, -0.6, 57.9, 1};
    s.FuelAtOutGallons = 30;
    s.FuelAtInGallons = 29.4;
    for (int i = 0; i <= 20; ++i)
        flight.Track.push_back(Point(kOut + i * 10, 21.3068, -157.9106 - i * 0.0017,
                                     i < 6 ? 13 : 300 - i * 10, 60, 30 - i * 0.03));
    return flight;
}

// libxml2's verdict on a file: its exit code and what it said.
struct Verdict {
    int Status = -1;
    std::string Said;
};

Verdict Validate(const std::string& file) {
    const std::string command = std::string(PIMALORVESTA_XMLLINT) + " --noout --nonet --schema '" +
                                PIMALORVESTA_GPX_SCHEMA + "' '" + file + "' 2>&1";
    Verdict verdict;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return verdict;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        verdict.Said.append(buffer, got);
    const int status = pclose(pipe);
    verdict.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return verdict;
}

class FlightGpxSchemaTest : public TempWorkingDirTest {};

// Every shape of flight the program writes: whole, and with each part it may lack.
TEST_F(FlightGpxSchemaTest, EveryFlightWeWriteIsValidGpx11) {
    struct Case {
        const char* name;
        GpxFlight flight;
    };
    std::vector<Case> cases;
    cases.push_back({"a whole flight", WholeFlight()});
    {
        GpxFlight flight = WholeFlight();
        flight.Summary.Landing->PeakLoadG.reset();
        cases.push_back({"a simulator that publishes no load", flight});
    }
    {
        GpxFlight flight = WholeFlight();
        flight.Summary.Landing.reset();
        flight.Summary.FuelAtOutGallons.reset();
        flight.Summary.FuelAtInGallons.reset();
        cases.push_back({"no landing figures and no fuel", flight});
    }
    {
        GpxFlight flight = WholeFlight();
        flight.Summary.Out.reset();
        flight.Summary.Off.reset();
        cases.push_back({"no OUT and no OFF (no metadata time)", flight});
    }
    {
        GpxFlight flight;
        flight.Summary.Out = kOut;
        cases.push_back({"no track at all", flight});
    }
    {
        GpxFlight flight = WholeFlight();
        flight.Track = {Point(kOut, -89.999999, 179.999999, -1312, 0, 0),
                        Point(kOut + 1, 89.999999, -179.999999, 45000, 600.5, 99999.9)};
        cases.push_back({"the ends of the earth, below the sea and in the stratosphere", flight});
    }
    {
        GpxFlight flight = WholeFlight();
        flight.Track.clear();
        for (int i = 0; i < 20000; ++i)
            flight.Track.push_back(
                Point(kOut + i * 3, 10 + i * 0.001, 20 + i * 0.001, 35000, 480, 90000 - i));
        cases.push_back({"a long flight's 20,000 points", flight});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFlightGpx("flight.gpx", c.flight);
        const Verdict verdict = Validate("flight.gpx");
        EXPECT_EQ(verdict.Status, 0) << verdict.Said;
        EXPECT_NE(verdict.Said.find("flight.gpx validates"), std::string::npos) << verdict.Said;
    }
}

// The logbook's map export of its flights' routes is GPX 1.1 as well: airports by code and by name
// (one with a name outside ASCII), a flight with no place known, none at all.
TEST_F(FlightGpxSchemaTest, TheLogbooksRouteExportIsValidGpx11) {
    std::vector<std::shared_ptr<const LogbookEntry>> owned;
    auto flight = [&owned](const std::string& number, const std::string& from, const std::string& to) {
        ParsedReport report;
        report.ReportName = number;
        report.Entries.Departure = from;
        report.Entries.Destination = to;
        owned.push_back(std::make_shared<const LogbookEntry>(number + ".TXT", FileStamp{}, report));
        return owned.back().get();
    };
    const std::vector<const LogbookEntry*> rows = {flight("REP00001", "KJFK", "EGLL"),
                                                   flight("REP00002", "EDDF", "Z\xFCrich"),
                                                   flight("REP00003", "Home strip", "")};
    for (const auto& exported : {LogbookGpxRecords(rows), LogbookGpxRecords({})}) {
        ReplaceTextFile("routes.gpx", exported.Records);
        const Verdict verdict = Validate("routes.gpx");
        EXPECT_EQ(verdict.Status, 0) << verdict.Said << "\n" << ReadWholeFile("routes.gpx");
    }
}

// What the schema refuses, made from our own file: our elements outside an extensions block, one of
// GPX's own elements among our extensions, the order GPX fixes, figures that are not figures. That the
// validator refuses each one shows that a file it accepts has our figures where GPX allows them.
TEST_F(FlightGpxSchemaTest, TheSchemaRefusesOurFiguresWhereGpxDoesNotAllowThem) {
    const std::string good = FlightGpxText(WholeFlight());
    auto replaced = [&good](const std::string& what, const std::string& with) {
        std::string text = good;
        const std::size_t at = text.find(what);
        if (at == std::string::npos)
            throw std::logic_error("not in our file: " + what);
        return text.replace(at, what.size(), with);
    };
    // Our file's own spelling of the parts moved about below, as it writes them.
    const std::size_t ext = good.find("<extensions>");
    const std::size_t extEnd = good.find("</extensions>");
    ASSERT_NE(ext, std::string::npos) << good;
    ASSERT_NE(extEnd, std::string::npos) << good;
    const std::string summaryBlock = good.substr(ext, extEnd + 13 - ext);
    const std::string summary = good.substr(ext + 12, extEnd - ext - 12);

    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"our summary straight in the metadata", replaced(summaryBlock, summary)},
        {"the metadata's extensions before its time",
         [&] {
             const std::size_t time = good.find("<time>");
             const std::size_t timeEnd = good.find("</time>") + 7;
             std::string text = replaced(summaryBlock, "");
             const std::string timeElement = good.substr(time, timeEnd - time);
             text = text.replace(text.find(timeElement), timeElement.size(), summaryBlock + timeElement);
             return text;
         }()},
        {"GPX's own name among our extensions",
         replaced("<extensions>", "<extensions><name xmlns=\"http://www.topografix.com/GPX/1/1\">x</name>")},
        {"a point's extensions before its elevation",
         [&] {
             const std::size_t point = good.find("<trkpt");
             const std::size_t ele = good.find("<ele>", point);
             const std::size_t pointExt = good.find("<extensions>", point);
             const std::size_t pointExtEnd = good.find("</extensions>", point) + 13;
             std::string text = good;
             const std::string block = good.substr(pointExt, pointExtEnd - pointExt);
             text.erase(pointExt, block.size());
             text.insert(ele, block);
             return text;
         }()},
        {"an elevation that is not a number", replaced("<ele>4.0</ele>", "<ele>4,0</ele>")},
        {"a time without its date", replaced("<time>2027-01-01T22:05:00Z</time>", "<time>22:05:00</time>")},
        {"a latitude past the pole", replaced("<trkpt lat=\"21.306800\"", "<trkpt lat=\"91.000000\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, good);
        ReplaceFileBytes("changed.gpx", c.text);
        const Verdict verdict = Validate("changed.gpx");
        EXPECT_NE(verdict.Status, 0) << verdict.Said << "\n" << c.text.substr(0, 1500);
        EXPECT_NE(verdict.Said.find("fails to validate"), std::string::npos) << verdict.Said;
    }
}

} // namespace
} // namespace pimalorvesta

#endif
