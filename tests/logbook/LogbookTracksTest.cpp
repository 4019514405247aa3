/*
 * Checks how a recorded flight gets from its GPX file to a line on the map: thinning the points,
 * reading the file beside a report, and holding tracks that are read in the background. Thinning
 * works on points in memory, while the file tests write real files under relative names. The
 * RecordedTracks tests inject a reader function and follow one order of calls: Find asks for a
 * track and gives null, Wait lets the reading finish, Arrived tells of it once, and Find then
 * hands out the points. State shared with an injected reader sits behind a mutex or an atomic.
 */
#include "logbook/LogbookTracks.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::TempWorkingDirTest;

// The time stays 0 where only the shape of a track matters; the test that reads a time back passes
// its own.
GpxPoint At(double latitude, double longitude, std::int64_t utc = 0) {
    GpxPoint p;
    p.LatitudeDeg = latitude;
    p.LongitudeDeg = longitude;
    p.Utc = utc;
    return p;
}

// Each row is thinned at a tolerance of 0.002 degrees. The first and last points stay in every row
// of two points or more, even when both are the same place. Longitudes run on past 180 instead of
// jumping: after 179.5, the values -180.0, -179.5 and -179.0 count as 180.0, 180.5 and 181.0, so
// that track is one straight line ending at 181.0.
TEST(ThinTrackTest, KeepsTheTurnsDropsTheStraightsAndRunsOnAcrossTheAntimeridian) {
    struct Case {
        const char* What;
        std::vector<GpxPoint> Track;
        std::vector<places::GeoPoint> Kept;
    };
    std::vector<GpxPoint> straight, corner;
    for (int i = 0; i <= 100; ++i)
        straight.push_back(At(50 + i * 0.01, 8 + i * 0.01));
    for (int i = 0; i <= 50; ++i)
        corner.push_back(At(50, 8 + i * 0.02));
    // Starts at 1 because the eastward leg already ends on the corner (50, 9); starting at 0 would
    // put that point in twice.
    for (int i = 1; i <= 50; ++i)
        corner.push_back(At(50 + i * 0.02, 9));
    // Along a parallel: a wobble within the tolerance goes, a step aside beyond it stays.
    std::vector<GpxPoint> wiggle;
    for (int i = 0; i <= 100; ++i)
        wiggle.push_back(At(50, 8 + i * 0.01));
    wiggle[40].LatitudeDeg += 0.0015;
    // The neighbours of this point have to stay as well. On the chord from (50, 8) to (50.01, 8.6)
    // the latitude at 8.59 is already about 50.0098, so the point (50, 8.59) lies nearly 0.01 off
    // it, five times the tolerance. The same holds for 8.61 on the other side.
    wiggle[60].LatitudeDeg += 0.01;
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {At(1, 2)}, {{1, 2}}},
        {"two points", {At(1, 2), At(3, 4)}, {{1, 2}, {3, 4}}},
        {"a straight line", straight, {{50, 8}, {51, 9}}},
        {"a corner", corner, {{50, 8}, {50, 9}, {51, 9}}},
        {"a wiggle", wiggle, {{50, 8}, {50, 8.59}, {50.01, 8.6}, {50, 8.61}, {50, 9}}},
        {"across the antimeridian",
         {At(-17, 179.0), At(-16, 179.5), At(-15, -180.0), At(-14, -179.5), At(-13, -179.0)},
         {{-17, 179.0}, {-13, 181.0}}},
        {"westward across it", {At(10, -179.5), At(10, 179.5), At(10, 178.5)}, {{10, -179.5}, {10, -181.5}}},
        {"a circuit back to its start",
         {At(0, 0), At(0, 1), At(1, 1), At(0, 0)},
         {{0, 0}, {0, 1}, {1, 1}, {0, 0}}},
        {"standing still", {At(5, 5), At(5, 5), At(5, 5)}, {{5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<places::GeoPoint> kept = ThinTrack(c.Track, 0.002);
        // The loop indexes both lists by the same position, so a difference in length has to end
        // the test here.
        ASSERT_EQ(kept.size(), c.Kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_NEAR(kept[i].latitude, c.Kept[i].latitude, 1e-9) << i;
            EXPECT_NEAR(kept[i].longitude, c.Kept[i].longitude, 1e-9) << i;
        }
    }
}

TEST(ThinTrackTest, AFifteenHourTrackThinsWithoutDeepRecursion) {
    // A point a second over fifteen hours, weaving gently: every point is a turn at a coarse tolerance
    // of zero, which a recursive version would follow 54,000 calls deep.
    std::vector<GpxPoint> track;
    // The i % 2 term moves every other point by 1e-6 degrees, so no point lies exactly between its
    // neighbours and a tolerance of 0 may drop none.
    for (int i = 0; i < 54000; ++i)
        track.push_back(At(40 + i * 1e-4, -70 + i * 1e-3 + (i % 2) * 1e-6));
    EXPECT_EQ(ThinTrack(track, 0).size(), track.size());
    // The weave is far smaller than the map's tolerance, which leaves just the two ends.
    EXPECT_EQ(ThinTrack(track, kMapTrackToleranceDeg).size(), 2u);
}

class RecordedFlightTest : public TempWorkingDirTest {};

GpxFlight Flown(std::vector<GpxPoint> track) {
    GpxFlight flight;
    flight.Summary.Out = 1773482495;
    flight.Track = std::move(track);
    return flight;
}

// The report's name leads to the track: REP00001.TXT is answered from REP00001.gpx in the same
// folder. No .TXT file is written here, so the report itself need not exist.
TEST_F(RecordedFlightTest, ReadBesideItsReportOrNothing) {
    WriteFlightGpx("REP00001.gpx", Flown({At(50, 8, 1773482500), At(47.5, 8.5, 1773485000)}));
    const std::optional<GpxFlight> flight = ReadRecordedFlight("REP00001.TXT");
    ASSERT_TRUE(flight);
    ASSERT_EQ(flight->Track.size(), 2u);
    EXPECT_EQ(flight->Track[1].Utc, 1773485000);
    const std::optional<std::vector<places::GeoPoint>> map = RecordedTracks::ReadForMap("REP00001.TXT");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 2u);

    // Hostile or foreign neighbours: nothing, and no error.
    ReplaceTextFile("REP00002.gpx", {"<?xml version=\"1.0\"?>",
                                     "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">",
                                     "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>"});
    ReplaceTextFile("REP00003.gpx", {"not xml at all <<<"});
    std::filesystem::create_directory("REP00004.gpx");
    WriteFlightGpx("REP00005.gpx", Flown({At(50, 8)}));
    // Flight and Map are separate because the two readers can differ: a flight of one point reads
    // back as a flight, yet gives the map nothing to draw.
    const struct {
        const char* Report;
        bool Flight;
        bool Map;
    } cases[] = {
        {"REP00002.TXT", false, false}, // another program's GPX
        {"REP00003.TXT", false, false}, // damaged
        {"REP00004.TXT", false, false}, // a folder
        {"REP00005.TXT", true, false},  // one point is no line
        {"REP00006.TXT", false, false}, // none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Report);
        EXPECT_EQ(ReadRecordedFlight(c.Report).has_value(), c.Flight);
        EXPECT_EQ(RecordedTracks::ReadForMap(c.Report).has_value(), c.Map);
    }
}

#ifndef _WIN32
// A neighbour that is missing, foreign or damaged gives an empty result, but one that is there and
// cannot be opened throws. Callers of ReadRecordedFlight have to be ready for both.
TEST_F(RecordedFlightTest, AFileThatCannotBeReadIsAnError) {
    WriteFlightGpx("REP00001.gpx", Flown({At(50, 8), At(47.5, 8.5)}));
    std::filesystem::permissions("REP00001.gpx", std::filesystem::perms::none);
    // Permission bits do not bind root, for whom the read would succeed and the expected exception
    // never come.
    if (FileIsPresent("REP00001.gpx"))
        GTEST_SKIP() << "running as a user every file is open to";
    EXPECT_THROW(ReadRecordedFlight("REP00001.TXT"), FileError);
}
#endif

// A reader that counts its calls and hands out what the test put in.
struct FakeReader {
    // Guards Calls and Tracks, since the reader runs on another thread than the test that fills
    // and checks them.
    std::mutex Mutex;
    std::map<std::string, int> Calls;
    std::map<std::string, std::vector<places::GeoPoint>> Tracks;

    // The returned function keeps a bare pointer to this object, so the fake has to outlive the
    // RecordedTracks that uses it. Declaring the fake first in the test does that, as locals are
    // destroyed in reverse order.
    RecordedTracks::Reader Reader() {
        return [this](const std::string& path) -> std::optional<std::vector<places::GeoPoint>> {
            const std::lock_guard<std::mutex> lock(Mutex);
            // Counted before the outcome is known, so reads that throw or find nothing show up in
            // Calls too.
            ++Calls[path];
            if (path == "broken.TXT")
                throw FileError("broken.gpx", "read the recorded flight", "the disk is failing");
            const auto track = Tracks.find(path);
            if (track == Tracks.end())
                return std::nullopt;
            return track->second;
        };
    }
};

TEST(RecordedTracksTest, ReadOffTheCallersThreadOnceForEachFlightOfItsReport) {
    FakeReader fake;
    fake.Tracks["a.TXT"] = {{50, 8}, {47, 8}};
    fake.Tracks["b.TXT"] = {{1, 2}, {3, 4}, {5, 6}};
    RecordedTracks tracks(fake.Reader());
    EXPECT_FALSE(tracks.Busy());
    // The summaries at the head of two flights' files saved with the same report.
    GpxSummary first, second;
    // The two times are 86400 apart. With the path unchanged, a different Out is what makes Find
    // ask for the file again.
    first.Out = 1711962000;
    second.Out = 1712048400;
    EXPECT_EQ(tracks.Find("a.TXT", first), nullptr) << "not read yet";
    EXPECT_EQ(tracks.Find("b.TXT", first), nullptr);
    EXPECT_EQ(tracks.Find("none.TXT", first), nullptr);
    EXPECT_EQ(tracks.Find("broken.TXT", first), nullptr);
    tracks.Wait();
    EXPECT_FALSE(tracks.Busy());
    EXPECT_TRUE(tracks.Arrived());
    EXPECT_FALSE(tracks.Arrived()) << "told once";
    // Held across the second read further down: Find then hands out a new list of three points,
    // while this one must keep its two.
    const TrackPoints a = tracks.Find("a.TXT", first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size(), 2u);
    ASSERT_NE(tracks.Find("b.TXT", first), nullptr);
    EXPECT_EQ(tracks.Find("b.TXT", first)->size(), 3u);
    EXPECT_EQ(tracks.Find("none.TXT", first), nullptr);
    EXPECT_EQ(tracks.Find("broken.TXT", first), nullptr) << "a file that fails is drawn as its arc";
    EXPECT_FALSE(tracks.Busy()) << "known, none of them read again";
    // Missing and failing files are remembered like the good ones: each path was read once
    // although Find was called again for all four. Calls is read without the mutex, which relies
    // on Wait having returned and no new request having been queued since.
    EXPECT_EQ(fake.Calls,
              (std::map<std::string, int>{{"a.TXT", 1}, {"b.TXT", 1}, {"broken.TXT", 1}, {"none.TXT", 1}}));

    // The report saved again after a new flight: its track is read again.
    {
        const std::lock_guard<std::mutex> lock(fake.Mutex);
        fake.Tracks["a.TXT"] = {{50, 8}, {49, 8}, {47, 8}};
    }
    EXPECT_EQ(tracks.Find("a.TXT", second), nullptr);
    tracks.Wait();
    EXPECT_TRUE(tracks.Arrived());
    ASSERT_NE(tracks.Find("a.TXT", second), nullptr);
    EXPECT_EQ(tracks.Find("a.TXT", second)->size(), 3u);
    EXPECT_EQ(a->size(), 2u) << "the track handed out before stays whole";
    EXPECT_EQ(fake.Calls["a.TXT"], 2);
}

GpxSummary Flight(std::int64_t out) {
    GpxSummary summary;
    summary.Out = out;
    return summary;
}

// The first read is held at a gate while a request for a newer flight under the same path comes
// in. The lists differ in length, two points against three, so the size tells which read Find
// answers from.
TEST(RecordedTracksTest, ANewerFlightOvertakesARequestStillBeingRead) {
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> calls{0};
    // The function captures the gate, the flag and the counter by reference, so all of them are
    // declared before tracks and outlive it.
    RecordedTracks tracks([&](const std::string&) -> std::optional<std::vector<places::GeoPoint>> {
        const int call = ++calls;
        if (call == 1) {
            std::unique_lock<std::mutex> lock(gate);
            // Waiting on the flag as well as the signal means that a notify sent before this
            // thread gets here is not lost.
            opened.wait(lock, [&] { return open; });
            return std::vector<places::GeoPoint>{{0, 0}, {1, 1}};
        }
        return std::vector<places::GeoPoint>{{0, 0}, {2, 2}, {4, 4}};
    });
    EXPECT_EQ(tracks.Find("a.TXT", Flight(1)), nullptr);
    EXPECT_TRUE(tracks.Busy());
    EXPECT_EQ(tracks.Find("a.TXT", Flight(2)), nullptr);
    {
        const std::lock_guard<std::mutex> lock(gate);
        open = true;
    }
    opened.notify_all();
    tracks.Wait();
    EXPECT_EQ(calls, 2);
    const TrackPoints track = tracks.Find("a.TXT", Flight(2));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->size(), 3u) << "the older file's track never stands for the newer";
}

// Destroying the object with requests still queued has to return and not crash or hang. How many
// reads got done depends on timing, so any count from 0 to 1000 passes; more would mean that a
// path was read twice.
TEST(RecordedTracksTest, GoesAwayWhileReading) {
    std::atomic<int> calls{0};
    auto tracks = std::make_unique<RecordedTracks>([&](const std::string&) {
        ++calls;
        return std::optional<std::vector<places::GeoPoint>>();
    });
    for (int i = 0; i < 1000; ++i)
        tracks->Find("r" + std::to_string(i) + ".TXT", GpxSummary{});
    tracks.reset();
    EXPECT_LE(calls, 1000);
}

} // namespace
} // namespace pimalorvesta
