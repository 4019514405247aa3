#pragma once

#include "logbook/FlightGpx.h"
#include "places/GreatCircle.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pimalorvesta {

// The largest flight file the logbook reads: fifteen hours of track are about 4 MB.
inline constexpr std::size_t kRecordedFlightLimit = 64u << 20;

// The flight recorded beside the report at reportPath (its .gpx), track and all; nothing when there is
// none, or when what lies there is not a flight of ours (another program's GPX, a damaged file, a
// folder). Throws FileError when the file is there and cannot be read.
std::optional<GpxFlight> ReadRecordedFlight(const std::string& reportPath);

// The track's positions with the points dropped that stand less than toleranceDeg off the line
// through the points kept (Douglas-Peucker, in degrees), the first and the last always kept. The
// longitudes run on across the antimeridian (179.9 is followed by 180.1, not -179.9), so the line
// between two points is always the short one.
std::vector<places::GeoPoint> ThinTrack(const std::vector<GpxPoint>& track, double toleranceDeg);

// What a map keeps of a track: a tenth of a nautical mile is finer than any zoom a logbook's map
// takes (its least span is 4 degrees), and a flight of hours keeps a few hundred points.
inline constexpr double kMapTrackToleranceDeg = 0.002;

using TrackPoints = std::shared_ptr<const std::vector<places::GeoPoint>>;

// The recorded tracks of the logbook's flights as its map draws them, read on a thread of its own so
// that the window stays responsive while thousands of files are read, and kept: a track is read again
// only when the summary at the head of its file changed (another flight saved with the report).
class RecordedTracks {
public:
    // The track of the report at a path, thinned for the map; nothing when it has none. Runs on the
    // reading thread; the test seam.
    using Reader = std::function<std::optional<std::vector<places::GeoPoint>>(const std::string& reportPath)>;
    static std::optional<std::vector<places::GeoPoint>> ReadForMap(const std::string& reportPath);

    explicit RecordedTracks(Reader read = ReadForMap);
    ~RecordedTracks();
    RecordedTracks(const RecordedTracks&) = delete;
    RecordedTracks& operator=(const RecordedTracks&) = delete;

    // The track of the report at reportPath whose flight's file has this summary (the logbook read it
    // with the report); null while it is being read or when the file holds none. A path not asked for
    // before, or whose summary changed, is read.
    TrackPoints Find(const std::string& reportPath, const GpxSummary& flight);
    // Whether tracks came in since the last call.
    bool Arrived();
    // Whether tracks asked for are still being read.
    bool Busy() const;
    // Returns once every track asked for is read (the benchmark and tests).
    void Wait() const;

private:
    struct Track {
        GpxSummary Flight;
        std::uint64_t Asked = 0; // which request the entry waits for; 0 once read
        TrackPoints Points;
    };
    struct Request {
        std::string Path;
        std::uint64_t Number;
    };

    void Read();

    Reader m_read;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::unordered_map<std::string, Track> m_tracks;
    std::deque<Request> m_queue;
    std::uint64_t m_requests = 0;
    bool m_reading = false; // a request taken off the queue and not yet stored
    bool m_arrived = false;
    bool m_stop = false;
    std::thread m_thread; // started by the first request
};

} // namespace pimalorvesta
