#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The flight as flown, kept beside its report as "<report name>.gpx": GPX 1.1, which map and logbook
// tools read, with the track's times and elevations, and this program's own figures (the four
// moments, the landing, the fuel) in an extensions block of its own namespace. The summary comes first
// in the file, in the metadata, so that the logbook reads it without parsing the track.

inline constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";
inline constexpr const char* kFlightNamespace = "urn:x-pimalorvesta:flight:1";
// The summary always lies within the file's first bytes; the track follows it.
inline constexpr std::size_t kGpxSummaryLimit = 16384;

struct GpxPoint {
    std::int64_t Utc = 0; // seconds since 1970
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
    double AltitudeFt = 0;
    double GroundSpeedKt = 0;
    double FuelGallons = 0;
};

struct GpxLanding {
    double VerticalSpeedFpm = 0;
    std::optional<double> PeakLoadG;
    double PitchDeg = 0;
    double BankDeg = 0;
    double GroundSpeedKt = 0;
    int Bounces = 0;
};

struct GpxPosition {
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
    bool operator==(const GpxPosition& other) const {
        return LatitudeDeg == other.LatitudeDeg && LongitudeDeg == other.LongitudeDeg;
    }
};

// What the logbook needs of the track without reading it: where it began and ended (the airports
// flown from and to, as the track knows them) and how far was flown along it.
struct GpxTrackFigures {
    GpxPosition First;
    GpxPosition Last;
    double DistanceNm = 0; // great circle per leg, summed
    bool operator==(const GpxTrackFigures& other) const {
        return First == other.First && Last == other.Last && DistanceNm == other.DistanceNm;
    }
};

// The figures of a track as the file keeps them (positions to a millionth of a degree, the distance to
// a tenth of a mile); nothing for a track without points.
std::optional<GpxTrackFigures> TrackFiguresOf(const std::vector<GpxPoint>& track);

// What the logbook shows of a flight.
struct GpxSummary {
    std::optional<std::int64_t> Out, Off, On, In; // seconds since 1970, by the computer's clock
    std::optional<GpxLanding> Landing;
    std::optional<double> FuelAtOutGallons, FuelAtInGallons;
    std::optional<GpxTrackFigures> Flown;

    std::optional<std::int64_t> AirSeconds() const;
    std::optional<std::int64_t> BlockSeconds() const;
    bool operator==(const GpxSummary& other) const;
};

struct GpxFlight {
    GpxSummary Summary;
    std::vector<GpxPoint> Track;
};

// The file's text. The summary's track figures are the track's own (TrackFiguresOf); a flight without
// points keeps the summary's.
std::string FlightGpxText(const GpxFlight& flight);
// A time as GPX writes it: "2026-03-14T10:01:35Z".
std::string GpxTimeText(std::int64_t utc);

// Writes the flight beside the report: the report's name with its extension replaced by ".gpx".
// Atomically, like every file of ours; throws FileError.
std::string GpxNameFor(const std::string& reportName);
void WriteFlightGpx(const std::string& name, const GpxFlight& flight);

// The summary of a file written by WriteFlightGpx; nothing for a file that is not one (absent, not
// GPX, not ours, damaged). Reads only the file's first kGpxSummaryLimit bytes. Throws FileError only
// for a file that exists and cannot be read.
std::optional<GpxSummary> ReadFlightGpxSummary(const std::string& name);
// The same from the file's first bytes, for tests and the fuzzer.
std::optional<GpxSummary> ParseFlightGpxSummary(const std::string& start);

// The whole flight with its track, for the profile; nothing for a file that is not one. A file whose
// summary lacks the track figures (written before they were kept) gets them from its track.
std::optional<GpxFlight> ParseFlightGpx(const std::string& text);

} // namespace pimalorvesta
