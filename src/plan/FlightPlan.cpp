#include "plan/FlightPlan.h"

#include "common/Errors.h"
#include "common/FileKind.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "plan/SimBriefPlan.h"
#include "plan/XPlanePlan.h"

namespace pimalorvesta {

namespace {

bool IsBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
}

std::string TooLargeReason(std::uint64_t size) {
    return "it is " + std::to_string(size) + " bytes long, more than the " +
           std::to_string(kMaxPlanFileBytes / (1024 * 1024)) + " MB that a flight plan may have";
}

// XML starts with its first tag, after an optional byte order mark and blanks; XML in UTF-16 or
// UTF-32 starts with a byte order mark or a zero byte beside the "<".
bool LooksLikeXml(const std::string& content) {
    std::size_t start = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    else if (content.compare(0, 2, "\xFF\xFE") == 0 || content.compare(0, 2, "\xFE\xFF") == 0)
        return true;
    else if (content.size() >= 2 && (content[0] == '\0' || content[1] == '\0'))
        return content.find('<') != std::string::npos && content.find('<') < 4;
    while (start < content.size() && (content[start] == ' ' || content[start] == '\t' ||
                                      content[start] == '\r' || content[start] == '\n'))
        ++start;
    return start < content.size() && content[start] == '<';
}

bool HoldsAnything(const FlightPlanFacts& facts) {
    for (const std::optional<std::string>* item :
         {&facts.AirlineCode, &facts.FlightNumber, &facts.AircraftName, &facts.AircraftType,
          &facts.DepartureCode, &facts.DepartureName, &facts.DestinationCode, &facts.DestinationName,
          &facts.Route, &facts.CruiseAltitude, &facts.CruiseSpeed, &facts.EnrouteBurn, &facts.TaxiFuel,
          &facts.PassengerCount, &facts.ScheduledOut, &facts.ScheduledIn, &facts.FlightRules}) {
        if (item->has_value())
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> PlanText(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    bool pendingBlank = false;
    for (const char c : raw) {
        if (IsBlankOrControl(c)) {
            pendingBlank = !text.empty();
            continue;
        }
        if (pendingBlank)
            text += ' ';
        pendingBlank = false;
        text += c;
    }
    if (text.empty())
        return std::nullopt;
    return text;
}

void ThrowUnusablePlan(const std::string& fileName, const std::string& reason) {
    throw FileError(fileName, "read the flight plan", reason);
}

FlightPlanFacts ParseFlightPlan(const std::string& content, const std::string& fileName) {
    if (content.size() > kMaxPlanFileBytes)
        ThrowUnusablePlan(fileName, TooLargeReason(content.size()));
    FlightPlanFacts facts =
        LooksLikeXml(content) ? ParseSimBriefPlan(content, fileName) : ParseXPlanePlan(content, fileName);
    if (!HoldsAnything(facts))
        ThrowUnusablePlan(fileName, "it holds nothing that a report could take from a flight plan");
    return facts;
}

FlightPlanFacts ReadFlightPlan(const std::string& fileName) {
    // A named pipe or a device is refused before it is opened: reading one could wait or never end.
    RequireFileToRead(fileName);
    OsError sizeError;
    const std::uint64_t size = FileSize(fileName, sizeError);
    if (!sizeError && size > kMaxPlanFileBytes)
        ThrowUnusablePlan(fileName, TooLargeReason(size));
    // ParseFlightPlan checks the length again, for a file that grew after it was measured.
    return ParseFlightPlan(ReadWholeFile(fileName), fileName);
}

} // namespace pimalorvesta
