#include "logbook/ReportParser.h"

#include "common/AsciiCase.h"
#include "common/Digits.h"
#include "common/TextFile.h"
#include "report/ReportLabels.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace pimalorvesta {

namespace {

// A rule is a line of hyphens; the report writes 66, a hand-edited one may hold fewer.
constexpr std::size_t kShortestRule = 20;
// How far the heading may stand below the opening rule when blank lines were added in between.
constexpr std::size_t kLinesBeforeHeading = 8;
constexpr std::string_view kFileHeading = "virtual airline fligh report";
constexpr std::string_view kClipboardHeading = "virtual airline flight report";
constexpr std::string_view kClipboardIndent = "   ";
constexpr std::string_view kNotAvailable = "N.A.";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

using Field = ReportField;

struct Label {
    Field field;
    std::string_view exact; // as RenderReport writes it, ten characters
    std::string key;        // the text before the colon, blanks left out, in lower case
};

// The labels RenderReport writes, each with the key a hand-edited line is matched by.
const std::vector<Label>& Labels() {
    static const std::vector<Label> labels = [] {
        std::vector<Label> made;
        for (const ReportLabel& label : kReportLabels) {
            std::string key;
            for (const char c : label.Text.substr(0, label.Text.find(':'))) {
                if (c != ' ')
                    key += AsciiLower(c);
            }
            made.push_back({label.Field, label.Text, std::move(key)});
        }
        return made;
    }();
    return labels;
}

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view line) {
    return Trimmed(line).empty();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsRule(std::string_view line) {
    const std::string_view text = Trimmed(line);
    return text.size() >= kShortestRule && text.find_first_not_of('-') == std::string_view::npos;
}

std::optional<ReportLayout> HeadingLayout(std::string_view line) {
    const std::string_view text = Trimmed(line);
    if (EqualIgnoringAsciiCase(text, kFileHeading))
        return ReportLayout::FileLayout;
    if (EqualIgnoringAsciiCase(text, kClipboardHeading))
        return ReportLayout::ClipboardLayout;
    return std::nullopt;
}

} // namespace

std::vector<std::string> SplitReportLines(const std::string& text) {
    std::string_view content(text);
    content = content.substr(0, content.find(kEndOfText));
    if (StartsWith(content, kByteOrderMark))
        content.remove_prefix(kByteOrderMark.size());
    if (content.find('\n') != std::string_view::npos || content.find('\r') == std::string_view::npos)
        return SplitTextLines(std::string(content));
    std::vector<std::string> lines;
    while (!content.empty()) {
        const std::size_t end = content.find('\r');
        lines.emplace_back(content.substr(0, end));
        if (end == std::string_view::npos)
            break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

namespace {

struct FieldLine {
    Field field;
    std::string value;
};

// A labelled line: exactly as rendered first, then as a person may have typed it.
std::optional<FieldLine> MatchField(std::string_view line) {
    for (const Label& label : Labels()) {
        if (StartsWith(line, label.exact))
            return FieldLine{label.field, std::string(line.substr(label.exact.size()))};
    }
    const std::string_view text = Trimmed(line);
    // The file layout's member-number label has no colon of its own.
    if (text.size() >= 4 && EqualIgnoringAsciiCase(text.substr(0, 4), "qva#")) {
        std::string_view value = Trimmed(text.substr(4));
        if (!value.empty() && value.front() == ':')
            value = Trimmed(value.substr(1));
        return FieldLine{Field::MemberNumber, std::string(value)};
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string key;
    for (const char c : text.substr(0, colon)) {
        if (!IsBlankChar(c))
            key += AsciiLower(c);
    }
    for (const Label& label : Labels()) {
        if (key == label.key)
            return FieldLine{label.field, std::string(Trimmed(text.substr(colon + 1)))};
    }
    return std::nullopt;
}

// "Remark" + the number right-aligned in two places + ": " + the text, or a typed variant of it.
std::optional<std::string> MatchRemark(std::string_view line) {
    constexpr std::string_view kWord = "Remark";
    if (StartsWith(line, kWord)) {
        std::string_view rest = line.substr(kWord.size());
        if (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t digits = LeadingDigitCount(rest);
        const bool aligned =
            digits > 0 && (digits >= 2 || (line.size() > kWord.size() && line[kWord.size()] == ' '));
        if (aligned && StartsWith(rest.substr(digits), ": "))
            return std::string(rest.substr(digits + 2));
    }
    std::string_view text = Trimmed(line);
    if (text.size() < kWord.size() || !EqualIgnoringAsciiCase(text.substr(0, kWord.size()), kWord))
        return std::nullopt;
    text = Trimmed(text.substr(kWord.size()));
    const std::size_t digits = LeadingDigitCount(text);
    if (digits == 0)
        return std::nullopt;
    text = Trimmed(text.substr(digits));
    if (text.empty() || text.front() != ':')
        return std::nullopt;
    return std::string(Trimmed(text.substr(1)));
}

std::optional<FlightRules> ReadRules(std::string_view value) {
    const std::string_view text = Trimmed(value);
    if (EqualIgnoringAsciiCase(text, "VFR"))
        return FlightRules::Vfr;
    if (EqualIgnoringAsciiCase(text, "IFR"))
        return FlightRules::Ifr;
    return std::nullopt;
}

// "hh:mm" as the two texts on either side of its first colon.
void SplitClock(const std::string& value, std::string& hours, std::string& minutes) {
    const std::size_t colon = value.find(':');
    hours = value.substr(0, colon);
    minutes = colon == std::string::npos ? std::string() : value.substr(colon + 1);
}

// The report writes "N.A." for an empty route line, so that text reads as one.
std::string RouteValue(const std::string& value) {
    return value == kNotAvailable ? std::string() : value;
}

std::vector<std::string> RouteLinesOf(const std::string& first, const std::string& second) {
    std::vector<std::string> lines{first, second};
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void Store(ParsedReport& report, Field field, const std::string& value, std::string& route1,
           std::string& route2) {
    ReportEntries& entries = report.Entries;
    switch (field) {
    case Field::Flight:
        entries.FlightCode = value;
        break;
    case Field::ReportName:
        report.ReportName = value;
        break;
    case Field::Date:
        report.DateText = value;
        report.Date = ParseReportDate(value);
        break;
    case Field::Name:
        entries.PilotName = value;
        break;
    case Field::Callsign:
        report.Profile.Callsign = value;
        break;
    case Field::MemberNumber:
        report.Profile.MemberNumber = value;
        break;
    case Field::EMail:
        report.Profile.EMail = value;
        break;
    case Field::Aboard:
        entries.Aboard = value;
        break;
    case Field::Rules:
        report.Rules = ReadRules(value);
        break;
    case Field::Aircraft:
        entries.Aircraft = value;
        break;
    case Field::Departure:
        entries.Departure = value;
        break;
    case Field::Destination:
        entries.Destination = value;
        break;
    case Field::DepartureTime:
        SplitClock(value, entries.DepartureHours, entries.DepartureMinutes);
        break;
    case Field::Enroute:
        SplitClock(value, entries.EnrouteHours, entries.EnrouteMinutes);
        break;
    case Field::Fuel:
        entries.Fuel = value;
        break;
    case Field::Route1:
        route1 = RouteValue(value);
        break;
    case Field::Route2:
        route2 = RouteValue(value);
        break;
    case Field::Speed:
        entries.Speed = value;
        break;
    case Field::Altitude:
        entries.Altitude = value;
        break;
    case Field::Count:
        break;
    }
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::optional<CalendarDate> ParseReportDate(const std::string& text) {
    const std::string_view value = Trimmed(text);
    const std::size_t first = value.find_first_of("/-.");
    if (first == std::string_view::npos)
        return std::nullopt;
    const char separator = value[first];
    const std::size_t second = value.find(separator, first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view year = value.substr(0, first);
    const std::string_view month = value.substr(first + 1, second - first - 1);
    const std::string_view day = value.substr(second + 1);
    const std::optional<std::int64_t> y = ParseDigits(year, 4), m = ParseDigits(month, 9),
                                      d = ParseDigits(day, 9);
    if (year.size() != 4 || !y || !m || !d)
        return std::nullopt;
    const CalendarDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > DaysInMonth(date.Year, date.Month))
        return std::nullopt;
    return date;
}

ReportEntries AsRendered(const ReportEntries& entries) {
    ReportEntries rendered = entries;
    const std::vector<std::string> route = ReportRouteLines(entries.RouteLines);
    rendered.RouteLines = RouteLinesOf(RouteValue(route.empty() ? std::string() : route[0]),
                                       RouteValue(route.size() < 2 ? std::string() : route[1]));
    if (rendered.RemarkLines.size() > kMaxRemarkLines)
        rendered.RemarkLines.resize(kMaxRemarkLines);
    return rendered;
}

std::optional<ParsedReport> ParseReport(const std::string& text) {
    const std::vector<std::string> lines = SplitReportLines(text);
    std::size_t next = 0;
    while (next < lines.size() && IsBlank(lines[next]))
        ++next;
    if (next == lines.size() || !IsRule(lines[next]))
        return std::nullopt;
    const std::size_t afterRule = next + 1;
    bool asWritten = next == 0;

    // As rendered, the airline stands on the line between the rule and the heading, even when it is
    // empty or itself looks like a heading. Otherwise the heading is looked for a few lines further
    // down, and the one line of text above it, if any, is the airline.
    ParsedReport report;
    std::string airline;
    std::size_t heading = 0;
    std::optional<ReportLayout> layout;
    if (afterRule + 1 < lines.size() && (layout = HeadingLayout(lines[afterRule + 1]))) {
        airline = lines[afterRule];
        heading = afterRule + 1;
    } else {
        std::vector<std::size_t> textLines;
        for (heading = afterRule; heading < lines.size() && heading <= afterRule + kLinesBeforeHeading;
             ++heading) {
            if ((layout = HeadingLayout(lines[heading])))
                break;
            if (!IsBlank(lines[heading]))
                textLines.push_back(heading);
        }
        if (!layout || textLines.size() > 1)
            return std::nullopt;
        asWritten = false;
        if (!textLines.empty())
            airline = lines[textLines.front()];
    }
    report.Layout = *layout;
    if (report.Layout == ReportLayout::ClipboardLayout && StartsWith(airline, kClipboardIndent))
        airline.erase(0, kClipboardIndent.size());
    report.Entries.Airline = airline;

    next = heading + 1;
    while (next < lines.size() && IsBlank(lines[next]))
        ++next;
    asWritten = asWritten && next == heading + 1;
    if (next < lines.size() && IsRule(lines[next]))
        ++next;
    else
        asWritten = false;

    std::array<bool, static_cast<std::size_t>(Field::Count)> seen{};
    std::string route1;
    std::string route2;
    bool closed = false;
    bool inRemarks = false;
    for (; next < lines.size(); ++next) {
        const std::string& line = lines[next];
        if (IsBlank(line)) {
            asWritten = false;
            continue;
        }
        if (IsRule(line)) {
            closed = true;
            break;
        }
        if (std::optional<std::string> remark = MatchRemark(line)) {
            report.Entries.RemarkLines.push_back(std::move(*remark));
            inRemarks = true;
            continue;
        }
        const std::optional<FieldLine> labelled = MatchField(line);
        if (labelled && !seen[static_cast<std::size_t>(labelled->field)]) {
            seen[static_cast<std::size_t>(labelled->field)] = true;
            Store(report, labelled->field, labelled->value, route1, route2);
            inRemarks = inRemarks || labelled->field == Field::Altitude;
            continue;
        }
        // Below the last field a line without its label is the pilot's text that lost its number;
        // above it, a line the report never writes.
        asWritten = false;
        if (inRemarks)
            report.Entries.RemarkLines.push_back(line);
    }
    for (++next; next < lines.size(); ++next)
        asWritten = asWritten && IsBlank(lines[next]);
    report.Entries.RouteLines = RouteLinesOf(route1, route2);
    report.Entries.Rules = report.Rules.value_or(FlightRules::Ifr);
    report.Complete =
        asWritten && closed && std::all_of(seen.begin(), seen.end(), [](bool present) { return present; });
    return report;
}

} // namespace pimalorvesta
