/*
 * Turns the samples of a flight into a bounded list of points and carries that list through the
 * journal's text. Take spaces the points by the simulator's clock, rounds their figures and, past
 * the limit, has Thin drop some of them and double the spacing in m_step. JournalLines writes that
 * spacing with the points, and TakeJournalLine reads them back one line at a time, so a track
 * continued from the journal keeps the spacing it had reached.
 */
#include "sim/FlightTrack.h"

#include "common/Decimal.h"
#include "common/Digits.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace pimalorvesta {

namespace {

std::optional<std::int64_t> Whole(const std::string& text) {
    // Eighteen characters hold at most 18 digits, which a 64-bit integer takes without overflow.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    const bool negative = text[0] == '-';
    const auto value = ParseDigits(std::string_view(text).substr(negative ? 1 : 0));
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

// Bound on the size of a figure read from the journal, either sign; latitude and longitude are
// held to tighter limits as well.
constexpr double kMaxFigure = 1e7;

} // namespace

bool TrackPoint::operator==(const TrackPoint& o) const {
    return ComputerUtc == o.ComputerUtc && SimUtc == o.SimUtc && LatitudeDeg == o.LatitudeDeg &&
           LongitudeDeg == o.LongitudeDeg && AltitudeFt == o.AltitudeFt && GroundSpeedKt == o.GroundSpeedKt &&
           FuelGallons == o.FuelGallons && OnGround == o.OnGround && Dense == o.Dense;
}

void FlightTrack::Clear() {
    m_points.clear();
    // Zero makes the next Take start again from kTrackStepSeconds, whatever doublings came before.
    m_step = 0;
}

void FlightTrack::Take(const SimSample& sample, bool phase, bool dense) {
    if (m_step == 0)
        m_step = kTrackStepSeconds;
    const bool nearGround = dense || NearGround(sample);
    if (!phase && !m_points.empty()) {
        // With a step of 5 and the last point at second 100, a sample at 104 is dropped and one at
        // 105 is taken.
        const std::int64_t since = sample.SimUtc - m_points.back().SimUtc;
        const int step = nearGround ? kTrackNearGroundSeconds : m_step;
        // A simulator clock set back starts the spacing afresh.
        if (since >= 0 && since < step)
            return;
    }
    TrackPoint point;
    point.ComputerUtc = sample.ComputerUtc;
    point.SimUtc = sample.SimUtc;
    // A point's figures are written to the journal rounded; taken rounded, they read back the same.
    point.LatitudeDeg = std::round(sample.LatitudeDeg * 1e6) / 1e6;
    point.LongitudeDeg = std::round(sample.LongitudeDeg * 1e6) / 1e6;
    point.AltitudeFt = std::round(sample.AltitudeFt * 10) / 10;
    point.GroundSpeedKt = std::round(sample.GroundSpeedKt * 10) / 10;
    point.FuelGallons = std::round(sample.FuelGallons * 10) / 10;
    point.OnGround = sample.OnGround;
    // A phase point counts as dense wherever it was taken, so the every-other-point pass in Thin
    // leaves it in.
    point.Dense = phase || nearGround;
    m_points.push_back(point);
    if (m_points.size() > kMaxTrackPoints)
        Thin();
}

void FlightTrack::Thin() {
    // Every other point away from the ground goes, and the spacing there doubles from now on.
    std::vector<TrackPoint> kept;
    kept.reserve(m_points.size());
    // Flips at each sparse point, so the first stays, the second goes, and so on: sparse points at
    // 0, 5, 10 and 15 s become 0 and 10, which matches the doubled step. Dense points in between
    // do not flip it.
    bool drop = false;
    for (const TrackPoint& point : m_points) {
        if (!point.Dense) {
            drop = !drop;
            if (!drop)
                continue;
        }
        kept.push_back(point);
    }
    // Near the ground only (a day of touch-and-goes): the oldest half of those goes.
    if (kept.size() > kMaxTrackPoints)
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2));
    m_points = std::move(kept);
    m_step *= 2;
}

std::vector<std::string> FlightTrack::JournalLines() const {
    std::vector<std::string> lines;
    // A step of 0 means that nothing was taken yet; the journal then gets no track lines.
    if (m_step != 0)
        lines.push_back("track-step " + std::to_string(m_step));
    lines.reserve(m_points.size() + 1);
    for (const TrackPoint& p : m_points)
        lines.push_back("point " + std::to_string(p.ComputerUtc) + " " + std::to_string(p.SimUtc) + " " +
                        FixedDecimal(p.LatitudeDeg, 6) + " " + FixedDecimal(p.LongitudeDeg, 6) + " " +
                        FixedDecimal(p.AltitudeFt, 1) + " " + FixedDecimal(p.GroundSpeedKt, 1) + " " +
                        FixedDecimal(p.FuelGallons, 1) + " " + (p.OnGround ? "g" : "a") +
                        (p.Dense ? "d" : "s"));
    return lines;
}

bool FlightTrack::TakeJournalLine(const std::vector<std::string>& words) {
    // The caller must pass at least one word, since the first is read without a check.
    if (words[0] == "track-step" && words.size() == 2) {
        const auto step = Whole(words[1]);
        // Doubled at most once per thinning: a few dozen times, never more.
        if (!step || *step < 1 || *step > 1000000)
            return false;
        m_step = static_cast<int>(*step);
        return true;
    }
    if (words[0] != "point" || words.size() != 9 || m_points.size() >= kMaxTrackPoints)
        return false;
    // The point is built aside and added only after the last check, so a refused line leaves the
    // track as it was.
    TrackPoint p;
    const auto computer = Whole(words[1]);
    const auto sim = Whole(words[2]);
    if (!computer || !sim)
        return false;
    p.ComputerUtc = *computer;
    p.SimUtc = *sim;
    double* figures[] = {&p.LatitudeDeg, &p.LongitudeDeg, &p.AltitudeFt, &p.GroundSpeedKt, &p.FuelGallons};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto value = ParseDecimal(words[3 + i]);
        if (!value || std::fabs(*value) > kMaxFigure)
            return false;
        *figures[i] = *value;
    }
    if (std::fabs(p.LatitudeDeg) > 90 || std::fabs(p.LongitudeDeg) > 180)
        return false;
    // "gd" is a dense point on the ground, "as" a sparse one in the air.
    const std::string& flags = words[8];
    if (flags.size() != 2 || (flags[0] != 'g' && flags[0] != 'a') || (flags[1] != 'd' && flags[1] != 's'))
        return false;
    p.OnGround = flags[0] == 'g';
    p.Dense = flags[1] == 'd';
    m_points.push_back(p);
    // Points that come without a track-step line before them get the starting spacing.
    if (m_step == 0)
        m_step = kTrackStepSeconds;
    return true;
}

} // namespace pimalorvesta
