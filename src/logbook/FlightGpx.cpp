/*
 * Turns a flight into GPX 1.1 text with a summary in the metadata's extensions, and reads such
 * text back. FlightGpxText builds the document and WriteFlightGpx puts it in a file. Reading has
 * two paths that share SummaryOf: ParseFlightGpxSummary looks only at the head of the text, while
 * ParseFlightGpx also takes the track points. A malformed required value makes a reader return
 * nothing instead of a partial flight. Track figures are rounded as they are written, so those
 * computed from points match those read from a file.
 */
#include "logbook/FlightGpx.h"

#include "common/Decimal.h"
#include "common/Digits.h"
#include "common/TextFile.h"
#include "places/GreatCircle.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <pugixml.hpp>
#include <sstream>

namespace pimalorvesta {

namespace {

// One foot is exactly 0.3048 m, and this is its reciprocal. Writing divides by it and reading
// multiplies by it.
constexpr double kFeetPerMeter = 3.280839895013123;
// The bound Figure uses when the caller gives no narrower one.
constexpr double kMaxFigure = 1e7;
// GPX dates from the Gregorian years 0001 to 9999 only.
constexpr std::int64_t kFirstTime = -62135596800; // 0001-01-01T00:00:00Z
constexpr std::int64_t kLastTime = 253402300799;  // 9999-12-31T23:59:59Z

// Days from 1970-01-01 to the given date, negative before it. Years are counted from March, so a
// leap day comes last and January and February belong to the year before. For 1970-01-01, y is
// 1969, era 4, yoe 369 and doy 306, which add up to 719468 and give 0. The month must be 1 to 12
// and the day at least 1, as the unsigned arithmetic would wrap otherwise.
std::int64_t DaysFrom(int year, unsigned month, unsigned day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The day within the March-based year, from 0. The 153 is the length of five months in the 31,
    // 30, 31, 30, 31 pattern: 1 April gives (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// "2026-03-14T10:01:35Z" (Howard Hinnant's civil_from_days).
std::string IsoTime(std::int64_t utc) {
    // Times outside the range are moved to its nearest end, which keeps the year at four digits.
    utc = std::max(kFirstTime, std::min(kLastTime, utc));
    // Rounds down for times before 1970, where plain division would round towards zero. For -1 the
    // day is -1 and ofDay 86399, which is 23:59:59 on 31 December 1969.
    std::int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    const std::int64_t ofDay = utc - days * 86400;
    // Moves day 0 to 1 March of year 0, the start of a 400-year era of 146097 days. The steps
    // below undo DaysFrom: day 0 of 1970 becomes 719468, with era 4, doe 135080, yoe 369 and doy
    // 306.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so that the last day of a leap
    // year does not count as the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. A doy of 306 gives mp 10, day 1 and month 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so their calendar year is one higher: 369 +
    // 1600 + 1 = 1970.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // Room for any int the compiler cannot rule out, though the years are 0001 to 9999.
    char text[48];
    // The zero-padded widths give exactly the 20 characters that ParseIsoTime asks for.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day), static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay % 3600 / 60), static_cast<int>(ofDay % 60));
    return text;
}

std::optional<std::int64_t> ParseIsoTime(const char* text) {
    // Exactly as written: YYYY-MM-DDTHH:MM:SSZ.
    if (std::strlen(text) != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const std::string_view view(text);
    // Takes one field by its place and length. A sign, a blank or a letter where a digit belongs
    // makes the whole time invalid.
    auto number = [&view](std::size_t at, std::size_t length) -> std::optional<int> {
        const auto value = ParseDigits(view.substr(at, length), length);
        if (!value)
            return std::nullopt;
        return static_cast<int>(*value);
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *year < 1 || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return DaysFrom(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
           *hour * 3600 + *minute * 60 + *second;
}

std::optional<double> Figure(const char* text, double limit = kMaxFigure) {
    const auto value = ParseDecimal(text);
    if (!value || std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

// A figure as the file keeps it, so that a summary computed from a track equals the one read back.
double AsWritten(double value, int decimals) {
    // With six decimals, 47.12345678 becomes 47.123457. If the written text cannot be read back,
    // the value stays as it was.
    return ParseDecimal(FixedDecimal(value, decimals)).value_or(value);
}

// Used for rounding and for writing alike. Different decimals in the two places would make a
// computed summary differ from the one read back.
constexpr int kPositionDecimals = 6;
constexpr int kDistanceDecimals = 1;

// pugixml hands over the document in pieces, so each write adds to the text.
class StringWriter : public pugi::xml_writer {
public:
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// Paired by index with kMomentFields: a moment's element name and its field must stand at the same
// place in both. The loops over them run to a fixed 4.
const char* const kMoments[] = {"pim:out", "pim:off", "pim:on", "pim:in"};

std::optional<std::int64_t> GpxSummary::*const kMomentFields[] = {&GpxSummary::Out, &GpxSummary::Off,
                                                                  &GpxSummary::On, &GpxSummary::In};

// The summary from the metadata's extensions; nothing when it is not ours or not whole.
std::optional<GpxSummary> SummaryOf(const pugi::xml_node& gpx) {
    // pugixml does not resolve namespaces, so the prefix is part of each name and must be "pim" as
    // written. Missing attributes read as empty strings and fail the comparison.
    if (std::strcmp(gpx.name(), "gpx") != 0 || std::strcmp(gpx.attribute("version").value(), "1.1") != 0 ||
        std::strcmp(gpx.attribute("xmlns").value(), kGpxNamespace) != 0 ||
        std::strcmp(gpx.attribute("xmlns:pim").value(), kFlightNamespace) != 0)
        return std::nullopt;
    // Looking for a child of a missing node gives another missing node, so one test covers the
    // whole chain.
    const pugi::xml_node flight = gpx.child("metadata").child("extensions").child("pim:flight");
    if (!flight)
        return std::nullopt;
    GpxSummary summary;
    for (std::size_t i = 0; i < 4; ++i) {
        const pugi::xml_node moment = flight.child(kMoments[i]);
        // A moment may be absent, as in a flight that never reached it, but one that is present
        // and unreadable rejects the summary.
        if (!moment)
            continue;
        const auto time = ParseIsoTime(moment.child_value());
        if (!time)
            return std::nullopt;
        summary.*kMomentFields[i] = *time;
    }
    if (const pugi::xml_node landing = flight.child("pim:landing")) {
        GpxLanding l;
        const auto fpm = Figure(landing.attribute("vertical-speed-fpm").value());
        const auto pitch = Figure(landing.attribute("pitch-deg").value(), 360);
        const auto bank = Figure(landing.attribute("bank-deg").value(), 360);
        const auto knots = Figure(landing.attribute("ground-speed-kt").value());
        // At most six digits, so the number fits an int.
        const auto bounces = ParseDigits(landing.attribute("bounces").value(), 6);
        if (!fpm || !pitch || !bank || !knots || !bounces)
            return std::nullopt;
        // The load is the one landing figure that may be absent. PeakLoadG then keeps its initial
        // state, while a load that is present but unreadable still rejects the summary.
        if (const pugi::xml_attribute load = landing.attribute("load-g")) {
            const auto g = Figure(load.value(), 100);
            if (!g)
                return std::nullopt;
            l.PeakLoadG = *g;
        }
        l.VerticalSpeedFpm = *fpm;
        l.PitchDeg = *pitch;
        l.BankDeg = *bank;
        l.GroundSpeedKt = *knots;
        l.Bounces = static_cast<int>(*bounces);
        summary.Landing = l;
    }
    // Fuel counts only as a pair. FlightGpxText writes the element only when both figures are
    // known.
    if (const pugi::xml_node fuel = flight.child("pim:fuel")) {
        const auto out = Figure(fuel.attribute("out-gal").value());
        const auto in = Figure(fuel.attribute("in-gal").value());
        if (!out || !in)
            return std::nullopt;
        summary.FuelAtOutGallons = *out;
        summary.FuelAtInGallons = *in;
    }
    // Without this element Flown stays empty, and ParseFlightGpx then works it out from the
    // points.
    if (const pugi::xml_node track = flight.child("pim:track")) {
        const auto firstLat = Figure(track.attribute("first-lat").value(), 90);
        const auto firstLon = Figure(track.attribute("first-lon").value(), 180);
        const auto lastLat = Figure(track.attribute("last-lat").value(), 90);
        const auto lastLon = Figure(track.attribute("last-lon").value(), 180);
        const auto distance = Figure(track.attribute("distance-nm").value());
        if (!firstLat || !firstLon || !lastLat || !lastLon || !distance || *distance < 0)
            return std::nullopt;
        // As the file would keep them, so that a summary read is the summary written.
        summary.Flown = GpxTrackFigures{
            {AsWritten(*firstLat, kPositionDecimals), AsWritten(*firstLon, kPositionDecimals)},
            {AsWritten(*lastLat, kPositionDecimals), AsWritten(*lastLon, kPositionDecimals)},
            AsWritten(*distance, kDistanceDecimals)};
    }
    return summary;
}

} // namespace

// A track of one point has the same first and last position and a distance of 0.
std::optional<GpxTrackFigures> TrackFiguresOf(const std::vector<GpxPoint>& track) {
    if (track.empty())
        return std::nullopt;
    // Positions are rounded before measuring, so the flight in memory and the same flight read
    // from its file give the same distance.
    auto position = [](const GpxPoint& p) {
        return places::GeoPoint{AsWritten(p.LatitudeDeg, kPositionDecimals),
                                AsWritten(p.LongitudeDeg, kPositionDecimals)};
    };
    double distance = 0;
    places::GeoPoint previous = position(track.front());
    for (std::size_t i = 1; i < track.size(); ++i) {
        const places::GeoPoint next = position(track[i]);
        // Adds up the legs between neighbouring points, so a flight that returns to its start
        // still has the length it flew. Only the total is rounded, so no rounding builds up from
        // leg to leg.
        distance += places::GreatCircleNm(previous, next);
        previous = next;
    }
    const places::GeoPoint first = position(track.front());
    // After the loop, previous holds the last point.
    return GpxTrackFigures{{first.latitude, first.longitude},
                           {previous.latitude, previous.longitude},
                           AsWritten(distance, kDistanceDecimals)};
}

// Needs both moments in order. A landing stamped before the takeoff, as after a clock set back,
// gives nothing instead of a negative time, and equal moments give 0.
std::optional<std::int64_t> GpxSummary::AirSeconds() const {
    if (!Off || !On || *On < *Off)
        return std::nullopt;
    return *On - *Off;
}

std::optional<std::int64_t> GpxSummary::BlockSeconds() const {
    if (!Out || !In || *In < *Out)
        return std::nullopt;
    return *In - *Out;
}

// Figures are compared exactly, without a tolerance, so two summaries match only when both carry
// the same rounding.
bool GpxSummary::operator==(const GpxSummary& o) const {
    auto sameLanding = [](const std::optional<GpxLanding>& a, const std::optional<GpxLanding>& b) {
        // Two absent landings are equal, but an absent one never equals a present one.
        if (!a || !b)
            return !a && !b;
        return a->VerticalSpeedFpm == b->VerticalSpeedFpm && a->PeakLoadG == b->PeakLoadG &&
               a->PitchDeg == b->PitchDeg && a->BankDeg == b->BankDeg &&
               a->GroundSpeedKt == b->GroundSpeedKt && a->Bounces == b->Bounces;
    };
    return Out == o.Out && Off == o.Off && On == o.On && In == o.In && sameLanding(Landing, o.Landing) &&
           FuelAtOutGallons == o.FuelAtOutGallons && FuelAtInGallons == o.FuelAtInGallons && Flown == o.Flown;
}

std::string GpxTimeText(std::int64_t utc) {
    return IsoTime(utc);
}

std::string FlightGpxText(const GpxFlight& flight) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node gpx = document.append_child("gpx");
    gpx.append_attribute("version") = "1.1";
    gpx.append_attribute("creator") = "Pimalorvesta";
    gpx.append_attribute("xmlns") = kGpxNamespace;
    gpx.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    gpx.append_attribute("xmlns:pim") = kFlightNamespace;
    gpx.append_attribute("xsi:schemaLocation") =
        "http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd";

    const GpxSummary& s = flight.Summary;
    // The metadata must stay ahead of the track: GPX asks for that order, and
    // ParseFlightGpxSummary reads no further than its closing tag.
    pugi::xml_node metadata = gpx.append_child("metadata");
    if (s.Out)
        metadata.append_child("time").text() = IsoTime(*s.Out).c_str();
    pugi::xml_node summary = metadata.append_child("extensions").append_child("pim:flight");
    for (std::size_t i = 0; i < 4; ++i)
        if (const auto& moment = s.*kMomentFields[i])
            summary.append_child(kMoments[i]).text() = IsoTime(*moment).c_str();
    // Written for other readers of the file. SummaryOf does not read the two durations, since they
    // follow from the moments.
    if (const auto air = s.AirSeconds())
        summary.append_child("pim:air-seconds").text() = std::to_string(*air).c_str();
    if (const auto block = s.BlockSeconds())
        summary.append_child("pim:block-seconds").text() = std::to_string(*block).c_str();
    if (s.Landing) {
        pugi::xml_node landing = summary.append_child("pim:landing");
        landing.append_attribute("vertical-speed-fpm") = FixedDecimal(s.Landing->VerticalSpeedFpm, 1).c_str();
        if (s.Landing->PeakLoadG)
            landing.append_attribute("load-g") = FixedDecimal(*s.Landing->PeakLoadG, 3).c_str();
        landing.append_attribute("pitch-deg") = FixedDecimal(s.Landing->PitchDeg, 2).c_str();
        landing.append_attribute("bank-deg") = FixedDecimal(s.Landing->BankDeg, 2).c_str();
        landing.append_attribute("ground-speed-kt") = FixedDecimal(s.Landing->GroundSpeedKt, 1).c_str();
        landing.append_attribute("bounces") = std::to_string(s.Landing->Bounces).c_str();
    }
    if (s.FuelAtOutGallons && s.FuelAtInGallons) {
        pugi::xml_node fuel = summary.append_child("pim:fuel");
        fuel.append_attribute("out-gal") = FixedDecimal(*s.FuelAtOutGallons, 1).c_str();
        fuel.append_attribute("in-gal") = FixedDecimal(*s.FuelAtInGallons, 1).c_str();
    }
    // Points take precedence over stored figures. A flight with a summary but no points keeps the
    // figures it came with.
    const std::optional<GpxTrackFigures> flown =
        flight.Track.empty() ? s.Flown : TrackFiguresOf(flight.Track);
    if (flown) {
        pugi::xml_node track = summary.append_child("pim:track");
        track.append_attribute("first-lat") =
            FixedDecimal(flown->First.LatitudeDeg, kPositionDecimals).c_str();
        track.append_attribute("first-lon") =
            FixedDecimal(flown->First.LongitudeDeg, kPositionDecimals).c_str();
        track.append_attribute("last-lat") = FixedDecimal(flown->Last.LatitudeDeg, kPositionDecimals).c_str();
        track.append_attribute("last-lon") =
            FixedDecimal(flown->Last.LongitudeDeg, kPositionDecimals).c_str();
        track.append_attribute("distance-nm") = FixedDecimal(flown->DistanceNm, kDistanceDecimals).c_str();
    }

    pugi::xml_node segment = gpx.append_child("trk");
    // The variable stands for the trk element here and for its trkseg from the next line on. GPX
    // wants the name before the segment.
    segment.append_child("name").text() = "Flight";
    segment = segment.append_child("trkseg");
    for (const GpxPoint& p : flight.Track) {
        pugi::xml_node point = segment.append_child("trkpt");
        // The six decimals here must equal kPositionDecimals, or the distance worked out from the
        // file's points could differ from the one in its summary.
        point.append_attribute("lat") = FixedDecimal(p.LatitudeDeg, 6).c_str();
        point.append_attribute("lon") = FixedDecimal(p.LongitudeDeg, 6).c_str();
        // GPX elevations are metres.
        point.append_child("ele").text() = FixedDecimal(p.AltitudeFt / kFeetPerMeter, 1).c_str();
        point.append_child("time").text() = IsoTime(p.Utc).c_str();
        pugi::xml_node extensions = point.append_child("extensions");
        extensions.append_child("pim:ground-speed-kt").text() = FixedDecimal(p.GroundSpeedKt, 1).c_str();
        extensions.append_child("pim:fuel-gal").text() = FixedDecimal(p.FuelGallons, 1).c_str();
    }
    StringWriter writer;
    // Indents by one space per level. The line breaks this puts in are where WriteFlightGpx splits
    // the text.
    document.save(writer, " ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

// "trips/a.txt" gives "trips/a.gpx", and "a.gpx" gives "a.gpx.gpx". Both kinds of slash end the
// folder part.
std::string GpxNameFor(const std::string& reportName) {
    const std::size_t slash = reportName.find_last_of("/\\");
    const std::size_t dot = reportName.rfind('.');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A name that begins with its only dot has no extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    std::string name = (hasExtension ? reportName.substr(0, dot) : reportName) + ".gpx";
    // A report named so already: its flight must not take its place.
    if (name == reportName)
        name += ".gpx";
    return name;
}

void WriteFlightGpx(const std::string& name, const GpxFlight& flight) {
    // ReplaceTextFile takes lines, so the text is split again. Empty lines at the end are dropped
    // so that the file does not close with blank ones.
    std::vector<std::string> lines = SplitTextLines(FlightGpxText(flight));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ReplaceTextFile(name, lines);
}

// The text may break off anywhere after the metadata, even inside a tag. If the closing tag itself
// is not in it, there is no summary.
std::optional<GpxSummary> ParseFlightGpxSummary(const std::string& start) {
    // Up to the metadata's end, closed as a whole document: the track is never parsed.
    const std::size_t end = start.find("</metadata>");
    if (end == std::string::npos)
        return std::nullopt;
    // Two closing tags are enough because the metadata is a direct child of gpx and nothing after
    // it is kept.
    const std::string head = start.substr(0, end) + "</metadata></gpx>";
    pugi::xml_document document;
    if (!document.load_buffer(head.data(), head.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    return SummaryOf(document.document_element());
}

std::optional<GpxSummary> ReadFlightGpxSummary(const std::string& name) {
    if (!FileIsPresent(name))
        return std::nullopt;
    // Reads at most the first kGpxSummaryLimit of the file, so a long track does not slow this
    // down. The metadata has to fit within that part.
    return ParseFlightGpxSummary(ReadFileStart(name, kGpxSummaryLimit));
}

std::optional<GpxFlight> ParseFlightGpx(const std::string& text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node gpx = document.document_element();
    const auto summary = SummaryOf(gpx);
    if (!summary)
        return std::nullopt;
    GpxFlight flight;
    flight.Summary = *summary;
    // Takes the first segment of the first track, which is what FlightGpxText writes. One point
    // with a bad position, elevation or time rejects the whole flight.
    for (const pugi::xml_node point : gpx.child("trk").child("trkseg").children("trkpt")) {
        const auto lat = Figure(point.attribute("lat").value(), 90);
        const auto lon = Figure(point.attribute("lon").value(), 180);
        const auto ele = Figure(point.child_value("ele"));
        const auto time = ParseIsoTime(point.child_value("time"));
        if (!lat || !lon || !ele || !time)
            return std::nullopt;
        GpxPoint p;
        p.LatitudeDeg = *lat;
        p.LongitudeDeg = *lon;
        // Metres back to feet, kept to a tenth: 305.1 m gives 1001.0 ft.
        p.AltitudeFt = std::round(*ele * kFeetPerMeter * 10) / 10;
        p.Utc = *time;
        const pugi::xml_node extensions = point.child("extensions");
        // Speed and fuel are optional: when missing or unreadable they leave the point's initial
        // values, and the point still counts.
        if (const auto knots = Figure(extensions.child_value("pim:ground-speed-kt")))
            p.GroundSpeedKt = *knots;
        if (const auto fuel = Figure(extensions.child_value("pim:fuel-gal")))
            p.FuelGallons = *fuel;
        flight.Track.push_back(p);
    }
    // Figures stored in the file are kept as they are, and the points stand in only when there are
    // none. An empty track leaves Flown empty.
    if (!flight.Summary.Flown)
        flight.Summary.Flown = TrackFiguresOf(flight.Track);
    return flight;
}

} // namespace pimalorvesta
