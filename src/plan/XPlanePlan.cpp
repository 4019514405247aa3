#include "plan/XPlanePlan.h"

#include "common/AsciiCase.h"
#include "common/Digits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pimalorvesta {

namespace {

using Tokens = std::vector<std::string_view>;

// Calls onLine with each line's number and its words (split at blanks and tabs), one line at a time:
// a plan of many megabytes is never held as words all at once. Unix and Windows line ends are both
// legal.
template <typename OnLine> void ForEachLine(const std::string& content, OnLine&& onLine) {
    Tokens tokens;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= content.size(); ++number) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        tokens.clear();
        for (std::size_t i = start; i < end;) {
            while (i < end && (content[i] == ' ' || content[i] == '\t' || content[i] == '\r'))
                ++i;
            std::size_t j = i;
            while (j < end && content[j] != ' ' && content[j] != '\t' && content[j] != '\r')
                ++j;
            if (j > i)
                tokens.emplace_back(content.data() + i, j - i);
            i = j;
        }
        if (!onLine(number, tokens))
            return;
        start = end + 1;
    }
}

bool IsWholeNumber(std::string_view text) {
    return text.size() <= 9 && IsAsciiDigits(text);
}

// The whole feet of an altitude column such as "35000.000000"; nothing for a negative or malformed
// one. Read by hand: the C library's number parsing follows the locale, which may want a comma.
std::optional<long> WholeFeet(std::string_view text) {
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    if (!fraction.empty() && !IsAsciiDigits(fraction))
        return std::nullopt;
    const std::optional<std::int64_t> feet = ParseDigits(text.substr(0, point), 9);
    if (!feet)
        return std::nullopt;
    return static_cast<long>(*feet);
}

struct Waypoint {
    std::string_view Type;
    std::string_view Identifier;
    std::string_view Via; // the airway or keyword column of version 1100; empty in the legacy format
    std::optional<long> Feet;
};

bool IsAirport(const Waypoint& waypoint) {
    return waypoint.Type == "1";
}

bool LeadsOut(const Waypoint& waypoint) {
    return waypoint.Via == "ADEP" || waypoint.Via == "DEP";
}

bool LeadsIn(const Waypoint& waypoint) {
    return waypoint.Via == "ADES" || waypoint.Via == "DES";
}

std::optional<std::string> Text(std::string_view text) {
    return PlanText(std::string(text));
}

} // namespace

FlightPlanFacts ParseXPlanePlan(const std::string& content, const std::string& fileName) {
    FlightPlanFacts facts;
    facts.Format = PlanFormat::XPlane;
    std::vector<Waypoint> waypoints;
    bool legacy = false;
    bool headerSeen = false;
    ForEachLine(content, [&](std::size_t number, const Tokens& line) {
        if (number == 0)
            return line.size() == 1 && (line[0] == "I" || line[0] == "A");
        if (number == 1) {
            headerSeen =
                line.size() == 2 && IsWholeNumber(line[0]) && EqualIgnoringAsciiCase(line[1], "version");
            legacy = headerSeen && line[0] == "3";
            return headerSeen;
        }
        // The legacy format's third and fourth lines are bare numbers, never a waypoint.
        if (line.empty() || (legacy && number < 4))
            return true;
        if (!legacy && line.size() == 2) {
            if (line[0] == "ADEP" || line[0] == "DEP")
                facts.DepartureCode = Text(line[1]);
            else if (line[0] == "ADES" || line[0] == "DES")
                facts.DestinationCode = Text(line[1]);
            return true;
        }
        const std::size_t columns = legacy ? 5 : 6;
        if (line.size() < columns || !IsWholeNumber(line[0]))
            return true;
        // Type 0 is an unused slot: X-Plane 9 and 10 pad their plans with "0 ---- 0 0.000000 0.000000"
        // after the destination, whatever the count line says.
        if (line[0].find_first_not_of('0') == std::string_view::npos)
            return true;
        waypoints.push_back({line[0].substr(line[0].find_first_not_of('0')), line[1], legacy ? "" : line[2],
                             WholeFeet(legacy ? line[2] : line[3])});
        return true;
    });
    if (!headerSeen)
        ThrowUnusablePlan(fileName,
                          "it is neither a SimBrief flight plan (XML) nor an X-Plane flight plan (.fms)");

    // Where the flight starts and ends among the rows: the rows that the keyword column names, else
    // the first and the last airport. A plan may start at a parking position or another point before
    // its first airport; such a point is neither the departure nor part of the route.
    std::optional<std::size_t> start;
    std::optional<std::size_t> end;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (!start && LeadsOut(waypoints[i]))
            start = i;
        if (LeadsIn(waypoints[i]))
            end = i;
    }
    std::vector<std::size_t> airports;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (IsAirport(waypoints[i]))
            airports.push_back(i);
    }
    if (!start && !airports.empty() && (!end || airports.front() < *end))
        start = airports.front();
    if (!end && !airports.empty() && (!start || airports.back() > *start))
        end = airports.back();
    if (legacy && airports.empty() && !waypoints.empty()) {
        // A legacy plan without airport rows still starts and ends at its first and last rows.
        start = 0;
        if (waypoints.size() > 1)
            end = waypoints.size() - 1;
    }
    if (start && !facts.DepartureCode)
        facts.DepartureCode = Text(waypoints[*start].Identifier);
    if (end && !facts.DestinationCode)
        facts.DestinationCode = Text(waypoints[*end].Identifier);

    // The route and the cruise altitude come from the rows between the two: the airports' rows carry
    // their elevation, which is no cruise level.
    std::string route;
    long highest = 0;
    const std::size_t first = start ? *start + 1 : 0;
    const std::size_t last = end ? *end : waypoints.size();
    for (std::size_t i = first; i < last; ++i) {
        if (!route.empty())
            route += ' ';
        route += waypoints[i].Identifier;
        if (waypoints[i].Feet && *waypoints[i].Feet > highest)
            highest = *waypoints[i].Feet;
    }
    facts.Route = PlanText(route);
    if (highest > 0)
        facts.CruiseAltitude = std::to_string(highest);
    return facts;
}

} // namespace pimalorvesta
