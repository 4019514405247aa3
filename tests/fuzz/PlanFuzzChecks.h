#pragma once

// What both plan readers promise for any input: a refusal names the file; otherwise every item is a
// tidy text taken from the file, and every field of the report is either filled from the plan, within
// the field's length, or left untouched.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "forms/ReportWindowFields.h"
#include "plan/FlightPlan.h"
#include "plan/PlanFill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta::fuzzing {

inline constexpr const char* kPlanFileName = "fuzzed-plan";

inline std::vector<const std::optional<std::string>*> PlanItems(const FlightPlanFacts& facts) {
    return {&facts.AirlineCode,   &facts.FlightNumber,   &facts.AircraftName,    &facts.AircraftType,
            &facts.DepartureCode, &facts.DepartureName,  &facts.DestinationCode, &facts.DestinationName,
            &facts.Route,         &facts.CruiseAltitude, &facts.CruiseSpeed,     &facts.EnrouteBurn,
            &facts.TaxiFuel,      &facts.WeightUnit,     &facts.PassengerCount,  &facts.ScheduledOut,
            &facts.ScheduledIn,   &facts.FlightRules};
}

// Every run of letters and digits of text occurs in content: the item came from the file, not from
// memory next to it.
inline bool WordsOccurIn(const std::string& text, const std::string& content) {
    const auto isWordByte = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    for (std::size_t start = 0; start < text.size();) {
        if (!isWordByte(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && isWordByte(text[end]))
            ++end;
        if (content.find(text.substr(start, end - start)) == std::string::npos)
            return false;
        start = end;
    }
    return true;
}

// wordsFromContent: the file's bytes are the texts' bytes (no decoding such as character references
// or another encoding stands between them), so every word of an item must occur in the file.
inline void CheckFacts(const FlightPlanFacts& facts, const std::string& content, bool wordsFromContent) {
    for (const std::optional<std::string>* item : PlanItems(facts)) {
        if (!*item)
            continue;
        const std::string& text = **item;
        Require(!text.empty(), "a plan item is absent rather than empty");
        Require(PlanText(text) == text, "a plan item has single blanks inside and none at either end");
        if (wordsFromContent)
            Require(WordsOccurIn(text, content), "a plan item is taken from the file");
    }
}

inline bool IsTwoDigitsBelow(const std::string& text, int limit) {
    return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9' &&
           (text[0] - '0') * 10 + (text[1] - '0') < limit;
}

inline bool IsDigitText(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline void CheckField(const std::optional<std::string>& field, std::size_t limit,
                       const std::function<bool(const std::string&)>& fromPlan, const char* property) {
    if (!field)
        return;
    Require(!field->empty() && CharacterCount(*field) <= limit, "a filled field fits its length");
    Require(IsSingleLine(*field), "a filled field is one line");
    Require(fromPlan(*field), property);
}

inline void CheckFill(const FlightPlanFacts& facts, const PlanFill& fill,
                      const std::vector<std::string>& entries) {
    const ReportFieldLimits limits = forms::PlanFieldLimits();
    const auto is = [](const std::optional<std::string>& item) {
        return [&item](const std::string& value) { return item && *item == value; };
    };
    if (fill.Airline)
        Require(std::find(entries.begin(), entries.end(), *fill.Airline) != entries.end() &&
                    facts.AirlineCode,
                "the airline is an entry of the list, matched from the plan's airline");
    CheckField(
        fill.FlightCode, limits.FlightCode,
        [&](const std::string& value) {
            if (!facts.FlightNumber)
                return false;
            const std::string& number = *facts.FlightNumber;
            const bool lineDigits = value.size() == 4 && IsDigitText(value) && IsDigitText(number) &&
                                    number.size() <= 4 &&
                                    value == std::string(4 - number.size(), '0') + number;
            return lineDigits || value == facts.AirlineCode.value_or("") + number;
        },
        "the flight is the plan's airline code and flight number, or a line's four digits");
    CheckField(
        fill.Aboard, limits.Aboard,
        [&](const std::string& value) {
            return facts.PassengerCount && IsDigitText(value) && value[0] != '0' &&
                   std::stoi(value) <= limits.MostAboard &&
                   facts.PassengerCount->find(value) != std::string::npos;
        },
        "no. aboard is the plan's passenger count from 1 to 500");
    CheckField(
        fill.Aircraft, limits.Aircraft,
        [&](const std::string& value) {
            return is(facts.AircraftName)(value) || is(facts.AircraftType)(value);
        },
        "the aircraft is the plan's name or type");
    const auto airport = [&](const std::optional<std::string>& code, const std::optional<std::string>& name) {
        return [&code, &name](const std::string& value) {
            return (code && value == *code) || (name && value == *name) ||
                   (code && name && value == *code + " " + *name);
        };
    };
    CheckField(fill.Departure, limits.Departure, airport(facts.DepartureCode, facts.DepartureName),
               "the departure is the plan's airport");
    CheckField(fill.Destination, limits.Destination, airport(facts.DestinationCode, facts.DestinationName),
               "the destination is the plan's airport");
    CheckField(
        fill.Route, limits.Route,
        [&](const std::string& value) {
            const auto beginsRoute = [&](const std::string& part) {
                return part.empty() || (facts.Route && facts.Route->compare(0, part.size(), part) == 0);
            };
            if (facts.Route && beginsRoute(value))
                return true;
            // An own line's route: the departure's ID before the route's beginning, the arrival's after.
            for (const bool withDeparture : {false, true}) {
                for (const bool withArrival : {false, true}) {
                    std::string middle = value;
                    const std::string head = withDeparture && facts.DepartureCode ? *facts.DepartureCode : "";
                    const std::string tail =
                        withArrival && facts.DestinationCode ? *facts.DestinationCode : "";
                    if (middle.compare(0, head.size(), head) != 0)
                        continue;
                    middle.erase(0, head.size());
                    if (tail.size() > middle.size() ||
                        middle.compare(middle.size() - tail.size(), tail.size(), tail) != 0)
                        continue;
                    middle.resize(middle.size() - tail.size());
                    if (!head.empty() && !middle.empty() && middle.front() == ' ')
                        middle.erase(0, 1);
                    if (!tail.empty() && !middle.empty() && middle.back() == ' ')
                        middle.pop_back();
                    if ((!head.empty() || !tail.empty()) && beginsRoute(middle))
                        return true;
                }
            }
            return false;
        },
        "the route is the plan's route or its beginning, between the airports' IDs on an own line");
    CheckField(fill.Speed, limits.Speed, is(facts.CruiseSpeed), "the speed is the plan's");
    CheckField(fill.Altitude, limits.Altitude, is(facts.CruiseAltitude), "the altitude is the plan's");
    CheckField(
        fill.Fuel, limits.Fuel,
        [&](const std::string& value) { return facts.EnrouteBurn && IsDigitText(value); },
        "the fuel is a whole number from the plan's burn");
    for (const auto& [time, item] : {std::pair{&fill.DepartureTime, &facts.ScheduledOut},
                                     std::pair{&fill.ArrivalTime, &facts.ScheduledIn}}) {
        if (*time)
            Require(item->has_value() && IsTwoDigitsBelow((*time)->Hours, 24) &&
                        IsTwoDigitsBelow((*time)->Minutes, 60),
                    "a time is the plan's, as two-digit hours and minutes");
    }
    Require(fill.TimeZoneChange ==
                (fill.DepartureTime && fill.ArrivalTime ? std::optional<int>(0) : std::nullopt),
            "the zone change is 0 exactly when both times came from the plan");
}

// Runs parse on the input, and checks the refusal or the plan and its filling of the report.
inline void CheckPlanReader(const std::uint8_t* data, std::size_t size, bool wordsFromContent,
                            FlightPlanFacts (*parse)(const std::string&, const std::string&)) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    FlightPlanFacts facts;
    try {
        facts = parse(content, kPlanFileName);
    } catch (const FileError& error) {
        Require(std::string(error.what()).find(kPlanFileName) != std::string::npos,
                "a refusal names the file");
        return;
    }
    CheckFacts(facts, content, wordsFromContent);
    // The list holds the plan's own airline code among other entries, so matching is exercised.
    std::vector<std::string> entries = {"KorMira Island Airways", "Kormira Island Airways",
                                        "Kormira Inland Post (KMP)"};
    if (facts.AirlineCode)
        entries.push_back("Airline " + *facts.AirlineCode);
    CheckFill(
        facts,
        FillFromPlan(facts, entries, forms::PlanFieldLimits(), OwnLines{"Kormira Island Airways", "QVA"}),
        entries);
}

} // namespace pimalorvesta::fuzzing
