#include "plan/PlanFill.h"

#include "common/AsciiCase.h"
#include "common/Decimal.h"
#include "common/Digits.h"
#include "common/FileSystem.h"
#include "common/FuelDensity.h"
#include "common/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pimalorvesta {

namespace {

bool IsAsciiAlphanumeric(char c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Quoted(const std::string& value) {
    return QuotedValue(value);
}

// A plan's code inside a sentence, as a pilot would write it: bare, and kept short as Quoted keeps it.
std::string Bare(const std::string& value) {
    const std::string quoted = Quoted(value);
    return quoted.substr(1, quoted.size() - 2);
}

bool Fits(const std::string& value, std::size_t limit) {
    return FitsField(value, limit);
}

// A plain decimal such as "4515" or "4515.5"; read by hand, as the C library's parsing follows the
// locale. Nothing for anything else, or for more digits than a fuel figure can have.
std::optional<double> Decimal(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (!IsAsciiDigits(whole) || whole.size() > 12 ||
        (point != std::string::npos && !IsAsciiDigits(fraction)))
        return std::nullopt;
    // Six places are more than any fuel figure needs; the rest are passed over.
    return ParsePlainDecimal(whole + "." + fraction.substr(0, 6), DecimalSeparator::Point);
}

// Seconds since 1970 as a time of day in UTC.
std::optional<ClockTime> UtcClockTime(const std::string& seconds) {
    const bool negative = !seconds.empty() && seconds[0] == '-';
    const std::string digits = negative ? seconds.substr(1) : seconds;
    const std::optional<std::int64_t> parsed = ParseDigits(digits, 15);
    if (!parsed)
        return std::nullopt;
    const std::int64_t value = *parsed;
    constexpr std::int64_t kDay = 24 * 60 * 60;
    std::int64_t ofDay = value % kDay;
    if (negative && ofDay != 0)
        ofDay = kDay - ofDay;
    const auto twoDigits = [](std::int64_t number) {
        return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
    };
    return ClockTime{twoDigits(ofDay / 3600), twoDigits(ofDay / 60 % 60)};
}

bool HasWord(const std::string& entry, const std::string& word) {
    std::size_t start = 0;
    while (start < entry.size()) {
        while (start < entry.size() && !IsAsciiAlphanumeric(entry[start]))
            ++start;
        std::size_t end = start;
        while (end < entry.size() && IsAsciiAlphanumeric(entry[end]))
            ++end;
        if (end > start && entry.compare(start, end - start, word) == 0)
            return true;
        start = end;
    }
    return false;
}

enum class AirlineMatch { One, None, Several };

// Looks for the entry in three steps, each taken only when the one before found nothing: the same
// text; the same text in other letter case; the code as a word of an entry. An ICAO code is written
// in capitals, so a word matches only as written: "AIR" is not the "Air" of "Air Canada".
AirlineMatch MatchAirline(const std::string& airline, const std::vector<std::string>& entries,
                          std::string& match) {
    const bool isCode = std::all_of(airline.begin(), airline.end(), IsAsciiAlphanumeric);
    const std::string folded = AsciiUppered(airline);
    const auto matching = [&](auto&& accepts) {
        std::vector<const std::string*> found;
        for (const std::string& entry : entries) {
            if (!accepts(entry))
                continue;
            // The same name twice, or in both encodings of the list, is one airline.
            bool known = false;
            for (const std::string* other : found)
                known = known || ShowSameText(*other, entry);
            if (!known)
                found.push_back(&entry);
        }
        return found;
    };
    for (int step = 0; step < 3; ++step) {
        std::vector<const std::string*> found;
        if (step == 0)
            found = matching([&](const std::string& entry) { return ShowSameText(entry, airline); });
        else if (step == 1)
            found = matching([&](const std::string& entry) { return AsciiUppered(entry) == folded; });
        else if (isCode)
            found = matching([&](const std::string& entry) { return HasWord(entry, airline); });
        if (found.size() > 1)
            return AirlineMatch::Several;
        if (found.size() == 1) {
            match = *found.front();
            return AirlineMatch::One;
        }
    }
    return AirlineMatch::None;
}

std::string UnitName(const std::optional<std::string>& unit) {
    if (!unit)
        return std::string();
    const std::string folded = AsciiUppered(*unit);
    if (folded == "KGS" || folded == "KG")
        return "kg";
    if (folded == "LBS" || folded == "LB")
        return "lb";
    return std::string();
}

// The route shortened to limit characters: whole waypoints only, as many as fit.
std::string ShortenedRoute(const std::string& route, std::size_t limit) {
    const std::string head = FirstCharacters(route, limit);
    if (head.size() < route.size() && route[head.size()] != ' ') {
        const std::size_t lastBlank = head.rfind(' ');
        if (lastBlank != std::string::npos)
            return head.substr(0, lastBlank);
    }
    return head;
}

std::string FirstWord(const std::string& text) {
    return text.substr(0, text.find(' '));
}

std::string LastWord(const std::string& text) {
    const std::size_t blank = text.rfind(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// A decimal with the given number of places, written by hand: the C library's formatting follows the
// locale, which may want a comma.
std::string Fixed(double value, int places) {
    long long scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const long long scaled = std::llround(value * static_cast<double>(scale));
    std::string text = std::to_string(scaled / scale);
    if (places > 0) {
        std::string fraction = std::to_string(scaled % scale);
        text += "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
    }
    return text;
}

// The ICAO type designators of the piston aircraft that burn avgas; every other aircraft is taken to
// burn jet fuel, as the turbine aircraft that flight planners are mostly used for do (and the diesel
// pistons such as the DA40 NG and DA42 do too).
constexpr const char* kAvgasTypes[] = {
    "AA5",  "BE23", "BE33", "BE35", "BE36", "BE55", "BE58", "BE76", "BL8",  "C120", "C140", "C150", "C152",
    "C162", "C170", "C172", "C177", "C180", "C182", "C185", "C195", "C206", "C207", "C210", "C310", "C340",
    "C414", "C421", "C72R", "C77R", "C82R", "COL3", "COL4", "DR40", "DV20", "G115", "J3",   "M20P", "M20T",
    "P210", "P28A", "P28B", "P28R", "P28T", "P32R", "PA11", "PA12", "PA18", "PA20", "PA22", "PA24", "PA27",
    "PA28", "PA30", "PA31", "PA32", "PA34", "PA38", "PA44", "PA46", "RV4",  "RV6",  "RV7",  "RV8",  "RV9",
    "RV10", "RV12", "RV14", "S22T", "SR20", "SR22", "TB10", "TB20", "TB21",
};

FuelKind FuelOf(const std::optional<std::string>& aircraftType) {
    if (aircraftType) {
        for (const char* type : kAvgasTypes) {
            if (AsciiUppered(*aircraftType) == type)
                return FuelKind::Avgas;
        }
    }
    return FuelKind::JetFuel;
}

class Filler {
public:
    Filler(PlanFill& fill, const ReportFieldLimits& limits) : Limits(limits), m_fill(fill) {}

    // Puts value into the field when it fits, else notes that the field stayed.
    void Text(std::optional<std::string>& field, const char* name, const std::optional<std::string>& value,
              std::size_t limit) {
        if (!value)
            return;
        if (std::optional<std::string> fitting = ValueForField(name, *value, limit, m_fill.Notes))
            field = std::move(fitting);
    }

    void Number(std::optional<std::string>& field, const char* name, const std::optional<std::string>& value,
                std::size_t limit) {
        if (!value)
            return;
        if (!IsAsciiDigits(*value))
            Note(std::string(name) + " " + Quoted(*value) + " is not a whole number");
        else
            Text(field, name, value, limit);
    }

    void Note(const std::string& note) { m_fill.Notes.push_back(note); }

    const ReportFieldLimits& Limits;

private:
    PlanFill& m_fill;
};

void FillAirports(const FlightPlanFacts& facts, PlanFill& fill, Filler& filler) {
    const auto airport = [&](std::optional<std::string>& field, const char* name,
                             const std::optional<std::string>& code, const std::optional<std::string>& label,
                             std::size_t limit) {
        // The code with the airport's name where both fit, else the code alone.
        if (code && label && Fits(*code + " " + *label, limit))
            field = *code + " " + *label;
        else
            filler.Text(field, name, code ? code : label, limit);
    };
    airport(fill.Departure, "departure", facts.DepartureCode, facts.DepartureName, filler.Limits.Departure);
    airport(fill.Destination, "destination", facts.DestinationCode, facts.DestinationName,
            filler.Limits.Destination);
}

void FillFuel(const FlightPlanFacts& facts, PlanFill& fill, Filler& filler) {
    if (!facts.EnrouteBurn)
        return;
    const std::optional<double> burn = Decimal(*facts.EnrouteBurn);
    const std::optional<double> taxi = facts.TaxiFuel ? Decimal(*facts.TaxiFuel) : std::optional<double>(0.0);
    if (!burn || !taxi) {
        filler.Note("fuel " + Quoted(!burn ? *facts.EnrouteBurn : *facts.TaxiFuel) + " is not a number");
        return;
    }
    // The form's field is fuel used in US gallons; the plan weighs it.
    const std::string unit = UnitName(facts.WeightUnit);
    const std::string weight = std::to_string(std::llround(*burn + *taxi));
    if (unit.empty()) {
        filler.Note("the fuel stayed, as the plan does not say whether its " + weight + " are kg or lb");
        return;
    }
    const FuelKind kind = FuelOf(facts.AircraftType);
    const FuelDensity& density = DensityOf(kind);
    const double gallons =
        unit == "kg" ? KilogramsToUsGallons(*burn + *taxi, kind) : PoundsToUsGallons(*burn + *taxi, kind);
    const std::string total = std::to_string(std::llround(gallons));
    const std::string perGallon =
        unit == "kg" ? Fixed(density.KgPerUsGallon, 2) + " kg" : Fixed(density.LbPerUsGallon, 1) + " lb";
    const std::string figure = weight + " " + unit + " of " + density.Name + " = " + total + " US gal at " +
                               perGallon + " per US gal";
    if (Fits(total, filler.Limits.Fuel)) {
        fill.Fuel = total;
        fill.FuelNote = "fuel used: " + figure;
    } else {
        filler.Note("the fuel stayed: " + figure + ", longer than the field's " +
                    std::to_string(filler.Limits.Fuel) + " digits");
    }
}

void FillAboard(const FlightPlanFacts& facts, PlanFill& fill, Filler& filler) {
    if (!facts.PassengerCount)
        return;
    const std::string& count = *facts.PassengerCount;
    std::size_t firstNonZero = count.find_first_not_of('0');
    const std::string number = firstNonZero == std::string::npos ? "0" : count.substr(firstNonZero);
    const ReportFieldLimits& limits = filler.Limits;
    const std::optional<std::int64_t> aboard = ParseDigits(number, limits.Aboard);
    if (IsAsciiDigits(count) && aboard && *aboard >= 1 && *aboard <= limits.MostAboard)
        fill.Aboard = number;
    else
        filler.Note("no. aboard " + Quoted(count) + " is not a count from 1 to " +
                    std::to_string(limits.MostAboard));
}

void FillTimes(const FlightPlanFacts& facts, PlanFill& fill, Filler& filler) {
    const auto time = [&](std::optional<ClockTime>& field, const char* name,
                          const std::optional<std::string>& value) {
        if (!value)
            return;
        field = UtcClockTime(*value);
        if (!field)
            filler.Note(std::string(name) + " " + Quoted(*value) + " is not a time");
    };
    time(fill.DepartureTime, "departure time", facts.ScheduledOut);
    time(fill.ArrivalTime, "arrival time", facts.ScheduledIn);
    if (fill.DepartureTime && fill.ArrivalTime)
        fill.TimeZoneChange = 0;
}

// Fills the airline box; whether the plan is for one of the pilot's own lines.
bool FillAirline(const FlightPlanFacts& facts, const std::vector<std::string>& entries, const OwnLines& own,
                 PlanFill& fill, Filler& filler) {
    if (!facts.AirlineCode)
        return false;
    const bool ownCode = !own.Airline.empty() && !own.Code.empty() &&
                         AsciiUppered(*facts.AirlineCode) == AsciiUppered(own.Code);
    if (ownCode) {
        // The lines' code names no airline of the list: the own airline's entry is the one it means.
        for (const std::string& entry : entries) {
            if (ShowSameText(entry, own.Airline)) {
                fill.Airline = entry;
                return true;
            }
        }
        filler.Note("the airline stayed, as " + Bare(own.Airline) + " is not one of your airlines yet");
        return true;
    }
    std::string match;
    switch (MatchAirline(*facts.AirlineCode, entries, match)) {
    case AirlineMatch::One:
        fill.Airline = match;
        return !own.Airline.empty() && ShowSameText(match, own.Airline);
    case AirlineMatch::None:
        filler.Note("the airline stayed, as " + Bare(*facts.AirlineCode) +
                    " is not one of your airlines yet");
        break;
    case AirlineMatch::Several:
        filler.Note("the airline stayed, as " + Bare(*facts.AirlineCode) + " fits several of your airlines");
        break;
    }
    return false;
}

// The flight: for the own lines the line's four digits, else the airline's code and the number.
void FillFlight(const FlightPlanFacts& facts, bool ownLine, const OwnLines& own, PlanFill& fill,
                Filler& filler) {
    if (!facts.FlightNumber)
        return;
    if (!ownLine) {
        filler.Text(fill.FlightCode, "flight", facts.AirlineCode.value_or("") + *facts.FlightNumber,
                    filler.Limits.FlightCode);
        return;
    }
    const std::string& number = *facts.FlightNumber;
    if (IsAsciiDigits(number) && number.size() <= 4)
        fill.FlightCode = std::string(4 - number.size(), '0') + number;
    else
        filler.Note("the flight stayed, as " + Bare(own.Code) + " lines take the line's four digits and " +
                    Quoted(number) + " is not a line number");
}

// The route: for the own lines with the departure and arrival airports' IDs at its ends, which the
// shortening keeps; else the plan's route alone.
void FillRoute(const FlightPlanFacts& facts, bool ownLine, PlanFill& fill, Filler& filler) {
    std::string route = facts.Route.value_or("");
    std::string tail;
    if (ownLine) {
        if (facts.DepartureCode && FirstWord(route) != *facts.DepartureCode)
            route = route.empty() ? *facts.DepartureCode : *facts.DepartureCode + " " + route;
        if (facts.DestinationCode && LastWord(route) != *facts.DestinationCode)
            tail = *facts.DestinationCode;
    }
    if (route.empty() && tail.empty())
        return;
    const std::size_t limit = filler.Limits.Route;
    const std::size_t tailCharacters = tail.empty() ? 0 : CharacterCount(tail) + (route.empty() ? 0 : 1);
    if (tailCharacters > limit) {
        filler.Note("the route stayed, as the destination " + Quoted(tail) + " is longer than the field");
        return;
    }
    const std::string head = ShortenedRoute(route, limit - tailCharacters);
    const bool shortened = head.size() < route.size();
    fill.Route = head + (head.empty() || tail.empty() ? "" : " ") + tail;
    if (shortened)
        filler.Note("the route was shortened to the field's " + std::to_string(limit) + " characters");
}

void FillRules(const FlightPlanFacts& facts, PlanFill& fill, Filler& filler) {
    if (!facts.FlightRules)
        return;
    if (*facts.FlightRules == "I")
        fill.Rules = PlanRules::Ifr;
    else if (*facts.FlightRules == "V")
        fill.Rules = PlanRules::Vfr;
    else
        filler.Note("VFR/IFR stayed, as the plan changes between IFR and VFR on the way");
}

} // namespace

PlanFill FillFromPlan(const FlightPlanFacts& facts, const std::vector<std::string>& airlineEntries,
                      const ReportFieldLimits& limits, const OwnLines& ownLines) {
    PlanFill fill;
    Filler filler(fill, limits);
    const bool ownLine = FillAirline(facts, airlineEntries, ownLines, fill, filler);
    FillFlight(facts, ownLine, ownLines, fill, filler);
    FillAboard(facts, fill, filler);
    if (facts.AircraftName && !Fits(*facts.AircraftName, limits.Aircraft) && facts.AircraftType)
        filler.Text(fill.Aircraft, "aircraft", facts.AircraftType, limits.Aircraft);
    else
        filler.Text(fill.Aircraft, "aircraft", facts.AircraftName ? facts.AircraftName : facts.AircraftType,
                    limits.Aircraft);
    FillAirports(facts, fill, filler);
    FillRoute(facts, ownLine, fill, filler);
    filler.Number(fill.Speed, "cruise speed", facts.CruiseSpeed, limits.Speed);
    filler.Number(fill.Altitude, "altitude", facts.CruiseAltitude, limits.Altitude);
    FillFuel(facts, fill, filler);
    FillTimes(facts, fill, filler);
    FillRules(facts, fill, filler);
    return fill;
}

std::string DescribePlanFill(const PlanFill& fill, const std::string& fileName) {
    std::vector<std::string> filled;
    const auto add = [&](bool present, const std::string& name) {
        if (present)
            filled.push_back(name);
    };
    add(fill.Airline.has_value(), "airline");
    add(fill.FlightCode.has_value(), "flight");
    add(fill.Aboard.has_value(), "no. aboard");
    add(fill.Rules.has_value(), fill.Rules == PlanRules::Ifr ? "IFR" : "VFR");
    add(fill.Aircraft.has_value(), "aircraft");
    add(fill.Departure.has_value(), "departure");
    add(fill.Destination.has_value(), "destination");
    add(fill.Route.has_value(), "route");
    add(fill.Speed.has_value(), "cruise speed");
    add(fill.Altitude.has_value(), "altitude");
    add(fill.Fuel.has_value(), "fuel in US gal");
    if (fill.DepartureTime && fill.ArrivalTime)
        add(true, "times in UTC");
    else
        add(fill.DepartureTime.has_value() || fill.ArrivalTime.has_value(),
            fill.DepartureTime ? "departure time in UTC" : "arrival time in UTC");

    const std::string shownName = FilePart(fileName);
    std::string fields;
    for (std::size_t i = 0; i < filled.size(); ++i)
        fields += (i == 0 ? "" : ", ") + filled[i];
    if (fill.Notes.empty() && fill.FuelNote.empty())
        return filled.empty() ? "Nothing filled from " + shownName + "."
                              : "Filled from " + shownName + ": " + fields + ".";
    // What stayed comes first, each on a line of its own, then how the fuel was reckoned.
    const auto sentence = [](std::string text) {
        if (!text.empty())
            text[0] = AsciiUpper(text[0]);
        return text + ".";
    };
    std::string text = "From " + shownName + ":";
    for (const std::string& note : fill.Notes)
        text += "\n" + sentence(note);
    if (!fill.FuelNote.empty())
        text += "\n" + sentence(fill.FuelNote);
    text += filled.empty() ? "\nNothing filled." : "\nFilled: " + fields + ".";
    return text;
}

} // namespace pimalorvesta
