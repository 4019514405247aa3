#include "plan/XPlanePlan.h"

#include <cstddef>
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

bool EqualsIgnoringCase(std::string_view text, const char* word) {
    std::size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        char w = word[i];
        if (w >= 'a' && w <= 'z')
            w = static_cast<char>(w - 'a' + 'A');
        if (c != w)
            return false;
    }
    return i == text.size() && word[i] == '\0';
}

bool IsWholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The whole feet of an altitude column such as "35000.000000"; nothing for a negative or malformed
// one. Read by hand: the C library's number parsing follows the locale, which may want a comma.
std::optional<long> WholeFeet(std::string_view text) {
    std::size_t digits = 0;
    std::size_t start = text.size() > 0 && text[0] == '+' ? 1 : 0;
    long value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            for (std::size_t j = i + 1; j < text.size(); ++j) {
                if (text[j] < '0' || text[j] > '9')
                    return std::nullopt;
            }
            break;
        }
        if (c < '0' || c > '9' || ++digits > 9)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

struct Waypoint {
    std::string_view Identifier;
    bool IsTerminal; // the departure or destination itself
};

std::optional<std::string> Text(std::string_view text) {
    return PlanText(std::string(text));
}

} // namespace

FlightPlanFacts ParseXPlanePlan(const std::string& content, const std::string& fileName) {
    FlightPlanFacts facts;
    facts.Format = PlanFormat::XPlane;
    std::vector<Waypoint> waypoints;
    long highest = 0;
    bool legacy = false;
    bool headerSeen = false;
    ForEachLine(content, [&](std::size_t number, const Tokens& line) {
        if (number == 0)
            return line.size() == 1 && (line[0] == "I" || line[0] == "A");
        if (number == 1) {
            headerSeen = line.size() == 2 && IsWholeNumber(line[0]) && EqualsIgnoringCase(line[1], "version");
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
        const std::string_view altitude = legacy ? line[2] : line[3];
        if (const std::optional<long> feet = WholeFeet(altitude); feet && *feet > highest)
            highest = *feet;
        bool terminal = false;
        if (!legacy) {
            const std::string_view via = line[2];
            terminal = via == "ADEP" || via == "ADES" || via == "DEP" || via == "DES";
        }
        waypoints.push_back({line[1], terminal});
        return true;
    });
    if (!headerSeen)
        ThrowUnusablePlan(fileName,
                          "it is neither a SimBrief flight plan (XML) nor an X-Plane flight plan (.fms)");

    if (legacy && !waypoints.empty()) {
        // The legacy format names no airports apart: the first and last entries are where the flight
        // starts and ends.
        facts.DepartureCode = Text(waypoints.front().Identifier);
        waypoints.front().IsTerminal = true;
        if (waypoints.size() > 1) {
            facts.DestinationCode = Text(waypoints.back().Identifier);
            waypoints.back().IsTerminal = true;
        }
    }
    std::string route;
    for (const Waypoint& waypoint : waypoints) {
        if (waypoint.IsTerminal)
            continue;
        if (!route.empty())
            route += ' ';
        route += waypoint.Identifier;
    }
    facts.Route = PlanText(route);
    if (highest > 0)
        facts.CruiseAltitude = std::to_string(highest);
    return facts;
}

} // namespace pimalorvesta
