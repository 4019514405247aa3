#include "plan/XPlanePlan.h"

#include <cstddef>
#include <vector>

namespace pimalorvesta {

namespace {

using Tokens = std::vector<std::string>;

// The file's lines, each split at blanks and tabs; Unix and Windows line ends are both legal.
std::vector<Tokens> TokenizedLines(const std::string& content) {
    std::vector<Tokens> lines(1);
    std::string token;
    const auto endToken = [&] {
        if (!token.empty())
            lines.back().push_back(std::move(token));
        token.clear();
    };
    for (const char c : content) {
        if (c == '\n') {
            endToken();
            lines.emplace_back();
        } else if (c == ' ' || c == '\t' || c == '\r') {
            endToken();
        } else {
            token += c;
        }
    }
    endToken();
    return lines;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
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

bool IsWholeNumber(const std::string& text) {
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
std::optional<long> WholeFeet(const std::string& text) {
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
    std::string Identifier;
    bool IsTerminal; // the departure or destination itself
};

void RequireHeader(const std::vector<Tokens>& lines, const std::string& fileName, bool& legacy) {
    const bool firstLine =
        lines.size() >= 2 && lines[0].size() == 1 && (lines[0][0] == "I" || lines[0][0] == "A");
    const bool versionLine = firstLine && lines[1].size() == 2 && IsWholeNumber(lines[1][0]) &&
                             EqualsIgnoringCase(lines[1][1], "version");
    if (!versionLine)
        ThrowUnusablePlan(fileName,
                          "it is neither a SimBrief flight plan (XML) nor an X-Plane flight plan (.fms)");
    legacy = lines[1][0] == "3";
}

} // namespace

FlightPlanFacts ParseXPlanePlan(const std::string& content, const std::string& fileName) {
    const std::vector<Tokens> lines = TokenizedLines(content);
    bool legacy = false;
    RequireHeader(lines, fileName, legacy);

    FlightPlanFacts facts;
    facts.Format = PlanFormat::XPlane;
    std::vector<Waypoint> waypoints;
    long highest = 0;
    // The legacy format's third and fourth lines are bare numbers, never a waypoint.
    for (std::size_t index = legacy ? 4 : 2; index < lines.size(); ++index) {
        const Tokens& line = lines[index];
        if (line.empty())
            continue;
        if (!legacy && line.size() == 2) {
            if (line[0] == "ADEP" || line[0] == "DEP")
                facts.DepartureCode = PlanText(line[1]);
            else if (line[0] == "ADES" || line[0] == "DES")
                facts.DestinationCode = PlanText(line[1]);
            continue;
        }
        const std::size_t columns = legacy ? 5 : 6;
        if (line.size() < columns || !IsWholeNumber(line[0]))
            continue;
        const std::string& altitude = legacy ? line[2] : line[3];
        if (const std::optional<long> feet = WholeFeet(altitude); feet && *feet > highest)
            highest = *feet;
        bool terminal = false;
        if (!legacy) {
            const std::string& via = line[2];
            terminal = via == "ADEP" || via == "ADES" || via == "DEP" || via == "DES";
        }
        waypoints.push_back({line[1], terminal});
    }

    if (legacy && !waypoints.empty()) {
        // The legacy format names no airports apart: the first and last entries are where the flight
        // starts and ends.
        facts.DepartureCode = PlanText(waypoints.front().Identifier);
        waypoints.front().IsTerminal = true;
        if (waypoints.size() > 1) {
            facts.DestinationCode = PlanText(waypoints.back().Identifier);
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
