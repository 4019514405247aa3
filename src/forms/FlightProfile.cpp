/*
 * Turns a recorded flight into an altitude profile, then renders that as shapes for drawing or as
 * a sentence for a screen reader. ProfileOf copies the track's times and altitudes and lets
 * LandingText word the summary; ProfileMessage makes a profile with only a message. Both renderers
 * test in the same order: a message wins over everything, then fewer than two points gives the
 * landing text and a fixed notice, and only then is the altitude described. Nothing is kept
 * between calls, so a changed size simply means laying out again.
 */
#include "forms/FlightProfile.h"

#include "common/Decimal.h"
#include "logbook/LogbookTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pimalorvesta::forms {

namespace {

constexpr const char* kMinusSign = "\xE2\x88\x92";
constexpr int kGap = 4; // between a label and what it names, in pixels
constexpr const char* kTooFewPoints = "The track holds too few points for a profile.";

// "10:01", the time of the day in UTC.
std::string ClockUtc(std::int64_t utc) {
    // The second modulo brings times before 1970 into 0..86399, as % keeps the sign: -60 gives
    // -60, then 86340, shown as 23:59.
    const std::int64_t ofDay = ((utc % 86400) + 86400) % 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay % 3600 / 60));
    return text;
}

// Thousands grouped with commas, as aviation writes altitudes: "17,000".
std::string Grouped(long long whole) {
    // The sign is set aside so that it is not counted as a digit; otherwise -100 would become
    // "-,100".
    const bool negative = whole < 0;
    std::string digits = std::to_string(negative ? -whole : whole);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping at 3 avoids a leading comma.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return (negative ? "-" : "") + digits;
}

// The top of the altitude scale in feet: the smallest of 1, 2 or 5 thousand times a power of ten that
// the highest point reaches, so that the scale reads in round figures.
long long ScaleTopFt(double highest) {
    // For 17,000 the steps 1,000, 2,000, 5,000 and 10,000 are too low, so 20,000 is returned. A
    // highest of 0 gives 1,000, so the result can be divided by.
    for (long long step = 1000;; step *= 10) {
        for (const long long factor : {1, 2, 5}) {
            if (highest <= static_cast<double>(step * factor))
                return step * factor;
        }
        // Ends the search for absurdly large heights, before step could overflow.
        if (step > 1000000000LL)
            return step * 10;
    }
}

} // namespace

std::string LandingText(const GpxSummary& summary) {
    std::string line;
    if (const auto& l = summary.Landing) {
        // Rounded before the sign is tested, so -0.4 reads "0" and not a negative zero.
        const long fpm = std::lround(l->VerticalSpeedFpm);
        line = "Landed " + (fpm < 0 ? kMinusSign + std::to_string(-fpm) : std::to_string(fpm)) + " fpm";
        if (l->PeakLoadG)
            line += ", " + FixedDecimal(*l->PeakLoadG, 2) + " g";
        line += ", " + std::to_string(l->Bounces) + (l->Bounces == 1 ? " bounce" : " bounces");
    }
    std::string times;
    if (const auto air = summary.AirSeconds())
        times = "air " + FlownHoursMinutes(*air);
    if (const auto block = summary.BlockSeconds())
        times += (times.empty() ? "" : ", ") + std::string("block ") + FlownHoursMinutes(*block);
    // LayOutFlightProfile looks for this "; " to break the line in two, so the separator must stay
    // the same in both places.
    if (!line.empty() && !times.empty())
        return line + "; " + times;
    return line.empty() ? times : line;
}

FlightProfile ProfileOf(const GpxFlight& flight) {
    FlightProfile profile;
    profile.Points.reserve(flight.Track.size());
    for (const GpxPoint& point : flight.Track)
        profile.Points.push_back({point.Utc, point.AltitudeFt});
    profile.Landing = LandingText(flight.Summary);
    return profile;
}

FlightProfile ProfileMessage(std::string message) {
    FlightProfile profile;
    profile.Message = std::move(message);
    return profile;
}

Drawing LayOutFlightProfile(const FlightProfile& profile, int width, int height, const TextMeasure& font) {
    Drawing drawing;
    const int line = font.LineHeight();
    int top = 0;
    auto text = [&](const std::string& words) {
        // A line that does not fit whole is dropped and top stays put, so the plot below starts
        // after the lines really placed.
        if (top + line > height)
            return;
        drawing.Shapes.push_back(Label{{0, top, width, line}, words, TextAlignment::Left, Ink::Text});
        top += line;
    };
    const bool chart = profile.Message.empty() && profile.Points.size() >= 2;
    if (!chart) {
        if (!profile.Message.empty()) {
            text(profile.Message);
        } else {
            if (!profile.Landing.empty())
                text(profile.Landing);
            text(kTooFewPoints);
        }
        return drawing;
    }
    // The landing line, split after its semicolon where it is too wide.
    const std::size_t split = profile.Landing.find("; ");
    if (font.Width(profile.Landing) > width && split != std::string::npos) {
        // The semicolon stays at the end of the first line; the space after it is left out.
        text(profile.Landing.substr(0, split + 1));
        text(profile.Landing.substr(split + 2));
    } else if (!profile.Landing.empty()) {
        text(profile.Landing);
    }

    // Starting from 0 gives a track wholly below sea level a scale too.
    double highest = 0;
    for (const ProfilePoint& point : profile.Points)
        highest = std::max(highest, point.AltitudeFt);
    const long long scaleTop = ScaleTopFt(highest);
    const std::string topLabel = Grouped(scaleTop) + " ft";
    const int labelWidth = std::max(font.Width(topLabel), font.Width("0"));
    // The plot: right of the scale, above the times, below the lines of text and half the scale's label.
    const int left = labelWidth + kGap;
    const int right = width - 1;
    // Half a line is left free because the top label is centred on plotTop and would otherwise run
    // into the text above.
    const int plotTop = top + line / 2;
    const int axisY = height - line - kGap;
    // Past this check there are at least two columns and two rows to plot in.
    if (right - left < 2 || axisY - plotTop < 2)
        return drawing;
    drawing.Shapes.push_back(
        Label{{0, plotTop - line / 2, labelWidth, line}, topLabel, TextAlignment::Right});
    drawing.Shapes.push_back(Label{{0, axisY - line / 2, labelWidth, line}, "0", TextAlignment::Right});
    drawing.Shapes.push_back(Stroke{{left, plotTop}, {left, axisY}, Ink::Text});
    drawing.Shapes.push_back(Stroke{{left, axisY}, {right, axisY}, Ink::Text});
    const std::int64_t first = profile.Points.front().Utc;
    // At least one second after first, so the division by last - first below is never by zero,
    // even when all points share one time.
    const std::int64_t last = std::max(profile.Points.back().Utc, first + 1);
    // Each time gets half the axis, so their boxes cannot overlap.
    const int timeWidth = (right - left) / 2;
    drawing.Shapes.push_back(
        Label{{left, axisY + kGap, timeWidth, line}, ClockUtc(first), TextAlignment::Left});
    drawing.Shapes.push_back(Label{
        {right - timeWidth, axisY + kGap, timeWidth, line}, ClockUtc(last) + " UTC", TextAlignment::Right});

    // The highest altitude in each pixel column right of the axis, joined column to column.
    const int columns = right - left;
    // -1 marks a column without a point; real altitudes are raised to at least 0 below, so the two
    // cannot be confused.
    std::vector<double> heights(static_cast<std::size_t>(columns), -1);
    for (const ProfilePoint& point : profile.Points) {
        const double part = static_cast<double>(std::clamp(point.Utc, first, last) - first) /
                            static_cast<double>(last - first);
        // The first time lands in column 0 and the last in columns - 1; adding 0.5 rounds to the
        // nearest column.
        const int column = std::min(columns - 1, static_cast<int>(part * (columns - 1) + 0.5));
        heights[static_cast<std::size_t>(column)] =
            std::max(heights[static_cast<std::size_t>(column)], std::max(0.0, point.AltitudeFt));
    }
    const int plotHeight = axisY - plotTop;
    std::optional<Point> previous;
    for (int column = 0; column < columns; ++column) {
        const double feet = heights[static_cast<std::size_t>(column)];
        // An empty column leaves previous alone, so the next stroke bridges the gap with a
        // straight line.
        if (feet < 0)
            continue;
        // One pixel above the axis at the lowest, so that the ground run shows beside it.
        const int y = axisY - 1 -
                      static_cast<int>(std::lround(feet / static_cast<double>(scaleTop) * (plotHeight - 1)));
        // With plotHeight 101 and a scale top of 20,000, 17,000 ft lies 85 pixels above the lowest
        // row, at axisY - 86; 20,000 ft lies exactly on plotTop.
        const Point here{left + 1 + column, y};
        // The first filled column has no predecessor and gets a stroke from the point to itself.
        drawing.Shapes.push_back(Stroke{previous.value_or(here), here, Ink::Marked});
        previous = here;
    }
    return drawing;
}

std::string FlightProfileText(const FlightProfile& profile) {
    if (!profile.Message.empty())
        return profile.Message;
    if (profile.Points.size() < 2)
        return profile.Landing.empty() ? kTooFewPoints : profile.Landing + ". " + kTooFewPoints;
    // Of several equally high points max_element returns the first, so the time given is when that
    // altitude was first reached.
    const auto highest = std::max_element(
        profile.Points.begin(), profile.Points.end(),
        [](const ProfilePoint& a, const ProfilePoint& b) { return a.AltitudeFt < b.AltitudeFt; });
    std::string text = "Altitude from " + ClockUtc(profile.Points.front().Utc) + " to " +
                       ClockUtc(profile.Points.back().Utc) + " UTC, highest " +
                       Grouped(std::llround(highest->AltitudeFt)) + " ft at " + ClockUtc(highest->Utc) +
                       " UTC.";
    if (!profile.Landing.empty())
        text += " " + profile.Landing;
    return text;
}

} // namespace pimalorvesta::forms
