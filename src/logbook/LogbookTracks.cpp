/*
 * Reads the track recorded beside a report, thins it for drawing and caches it by report path.
 * RecordedTracks::Find answers from the cache and, for a new path or a changed summary, queues a
 * numbered request; the thread started by the first request takes them in order in Read, and
 * Arrived tells the caller when to ask again. One mutex guards the cache, the queue and the flags,
 * but is let go during the file read, so Find does not wait for the disk.
 */
#include "logbook/LogbookTracks.h"

#include "common/DiagnosticLog.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "logbook/ReportFolder.h"

#include <cmath>
#include <exception>

namespace pimalorvesta {

std::optional<GpxFlight> ReadRecordedFlight(const std::string& reportPath) {
    const std::string name = GpxNameFor(reportPath);
    const FolderFileRead read = ReadFolderFile(name, kRecordedFlightLimit);
    switch (read.Result) {
    case FileReadResult::Read:
        return ParseFlightGpx(read.Bytes);
    case FileReadResult::Vanished:
    case FileReadResult::Folder:
    case FileReadResult::NotAFile:
        return std::nullopt;
    // These throw, unlike the cases above: a flight file may well be there, so answering nothing
    // would pass it off as a flight without a recording.
    case FileReadResult::TooLarge:
    case FileReadResult::Unreadable:
    case FileReadResult::Changing:
        break;
    }
    throw FileError(name, "read the recorded flight", WhyNotRead(read));
}

std::vector<places::GeoPoint> ThinTrack(const std::vector<GpxPoint>& track, double toleranceDeg) {
    std::vector<places::GeoPoint> points;
    points.reserve(track.size());
    for (const GpxPoint& p : track) {
        double longitude = p.LongitudeDeg;
        if (!points.empty()) {
            // The remainder lies within 180 degrees either way: from 179.9 to -179.9 the
            // difference is -359.8, its remainder 0.2, and the point is stored at 180.1.
            const double step = std::remainder(longitude - points.back().longitude, 360.0);
            longitude = points.back().longitude + step;
        }
        points.push_back({p.LatitudeDeg, longitude});
    }
    if (points.size() <= 2)
        return points;
    // Douglas-Peucker over a stack of stretches, so that a long track never runs deep recursion.
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> stretches{{0, points.size() - 1}};
    while (!stretches.empty()) {
        const auto [first, last] = stretches.back();
        stretches.pop_back();
        const places::GeoPoint a = points[first], b = points[last];
        const double dx = b.longitude - a.longitude, dy = b.latitude - a.latitude;
        const double length = dx * dx + dy * dy;
        double farthest = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double px = points[i].longitude - a.longitude, py = points[i].latitude - a.latitude;
            // A stretch whose ends coincide, as on a flight back to its start, has no direction; t
            // = 0 then measures from that point. Keeping t within 0 to 1 measures to the stretch
            // itself, not to the line prolonged past its ends.
            double t = length == 0 ? 0 : (px * dx + py * dy) / length;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            const double ex = px - t * dx, ey = py - t * dy;
            const double off = ex * ex + ey * ey;
            if (off > farthest) {
                farthest = off;
                at = i;
            }
        }
        // Both sides are squared, which spares the square root. Only a point strictly between
        // first and last can be chosen, so both new stretches are shorter and the loop ends.
        if (farthest > toleranceDeg * toleranceDeg) {
            keep[at] = true;
            stretches.push_back({first, at});
            stretches.push_back({at, last});
        }
    }
    std::vector<places::GeoPoint> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}

std::optional<std::vector<places::GeoPoint>> RecordedTracks::ReadForMap(const std::string& reportPath) {
    const std::optional<GpxFlight> flight = ReadRecordedFlight(reportPath);
    if (!flight || flight->Track.size() < 2)
        return std::nullopt;
    return ThinTrack(flight->Track, kMapTrackToleranceDeg);
}

RecordedTracks::RecordedTracks(Reader read) : m_read(std::move(read)) {}

// The thread finishes the file it is reading and leaves the rest of the queue unread; joining it
// here keeps it from using members already destroyed.
RecordedTracks::~RecordedTracks() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

TrackPoints RecordedTracks::Find(const std::string& reportPath, const GpxSummary& flight) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto known = m_tracks.find(reportPath);
    // An entry with the same summary also answers while its file is being read or when it had no
    // track: Points is null then, and no second request is queued.
    if (known != m_tracks.end() && known->second.Flight == flight)
        return known->second.Points;
    Track& track = m_tracks[reportPath];
    track.Flight = flight;
    track.Points = nullptr;
    // Counting up first makes the first number 1, so no request carries the 0 of an entry already
    // read.
    track.Asked = ++m_requests;
    m_queue.push_back({reportPath, track.Asked});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Read(); });
    lock.unlock();
    m_changed.notify_all();
    return nullptr;
}

bool RecordedTracks::Arrived() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool arrived = m_arrived;
    m_arrived = false;
    return arrived;
}

bool RecordedTracks::Busy() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_reading || !m_queue.empty();
}

void RecordedTracks::Wait() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_reading && m_queue.empty(); });
}

void RecordedTracks::Read() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        const Request request = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before the lock is let go, or Busy and Wait would find the queue empty and take this
        // file for read.
        m_reading = true;
        lock.unlock();
        TrackPoints points;
        try {
            if (std::optional<std::vector<places::GeoPoint>> read = m_read(request.Path))
                points = std::make_shared<const std::vector<places::GeoPoint>>(std::move(*read));
        } catch (const std::exception& error) {
            // The map draws the great-circle arc for it; the pilot hears of the file when exporting.
            WriteProgramLog("The map could not read the track of " + request.Path + ": " + error.what());
        }
        lock.lock();
        m_reading = false;
        const auto track = m_tracks.find(request.Path);
        // A request overtaken by a newer one for the same report is dropped: the newer one follows.
        if (track != m_tracks.end() && track->second.Asked == request.Number) {
            // Stored even when points is null, after a failure too, so the file is not tried again
            // until its summary changes.
            track->second.Points = std::move(points);
            track->second.Asked = 0;
            m_arrived = true;
        }
        m_changed.notify_all();
    }
}

} // namespace pimalorvesta
