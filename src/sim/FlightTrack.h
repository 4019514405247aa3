#pragma once

#include "sim/SimSample.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// One point of the path flown.
struct TrackPoint {
    std::int64_t ComputerUtc = 0;
    std::int64_t SimUtc = 0;
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
    double AltitudeFt = 0;
    double GroundSpeedKt = 0;
    double FuelGallons = 0;
    bool OnGround = false;
    bool Dense = false; // taken near the ground or at a phase: kept when the track is thinned

    bool operator==(const TrackPoint& other) const;
};

// The path as a map and an altitude profile need it: a point every few seconds of the simulator's
// clock in the air, every second near the ground, one at every phase; bounded, however long the
// flight, by thinning the points taken away from the ground.
class FlightTrack {
public:
    // Takes the sample as a point when enough time has passed since the last one; at a phase, always.
    // Dense: as close together as near the ground (the climb-out).
    void Take(const SimSample& sample, bool phase, bool dense = false);
    void Clear();

    const std::vector<TrackPoint>& Points() const { return m_points; }
    int StepSeconds() const { return m_step; }

    // The journal's lines of the track, and a track read back from one such line at a time: false
    // for a line that is not one.
    std::vector<std::string> JournalLines() const;
    bool TakeJournalLine(const std::vector<std::string>& words);

private:
    void Thin();

    std::vector<TrackPoint> m_points;
    int m_step = 0; // seconds between points away from the ground; 0 until the first point
};

inline constexpr int kTrackStepSeconds = 5;           // away from the ground, at first
inline constexpr int kTrackNearGroundSeconds = 1;     // near the ground
inline constexpr int kTakeOffDenseSeconds = 120;      // after OFF, the climb-out is near the ground too
inline constexpr std::size_t kMaxTrackPoints = 20000; // 15 hours at 5 s are 10,800

} // namespace pimalorvesta
