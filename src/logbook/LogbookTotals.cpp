#include "logbook/LogbookTotals.h"

#include "common/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace pimalorvesta {

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

void Add(FlightHours& hours, const LogbookEntry& row) {
    ++hours.Flights;
    if (const std::optional<int> minutes = row.EnrouteMinutes())
        hours.Minutes += *minutes;
    else
        ++hours.FlightsWithoutTime;
}

// A text as the totals show it: blanks around it left out, and a run of blanks inside it one blank.
std::string GroupName(std::string_view bytes) {
    const std::string text = DecodeToUtf8(std::string(bytes));
    std::string name;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            blank = !name.empty();
            continue;
        }
        if (blank)
            name += ' ';
        blank = false;
        name += c;
    }
    return name;
}

// The flights of one aircraft or airline, under whatever spellings the pilot gave it: blanks and
// letter case make no new aircraft of "Learjet 45".
struct Group {
    FlightHours Hours;
    std::map<std::string, std::size_t> Spellings; // and how many flights use each
};

void AddToGroup(std::map<std::string, Group>& groups, std::string_view bytes, const LogbookEntry& row) {
    std::string name = GroupName(bytes);
    Group& group = groups[FoldCase(name)];
    Add(group.Hours, row);
    ++group.Spellings[std::move(name)];
}

// Each group under the spelling most of its flights use (of equals, the first in byte order), in
// the order of the keys, which ignores letter case.
std::vector<std::pair<std::string, FlightHours>> Listed(const std::map<std::string, Group>& groups) {
    std::vector<std::pair<std::string, FlightHours>> listed;
    for (const auto& [key, group] : groups) {
        const auto most = std::max_element(group.Spellings.begin(), group.Spellings.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        listed.emplace_back(most->first, group.Hours);
    }
    return listed;
}

} // namespace

LogbookTotals ComputeTotals(const std::vector<const LogbookEntry*>& rows) {
    LogbookTotals totals;
    std::map<std::string, Group> aircraft;
    std::map<std::string, Group> airlines;
    std::map<YearMonth, FlightHours> months;
    std::map<int, FlightHours> years;
    for (const LogbookEntry* row : rows) {
        Add(totals.All, *row);
        if (const GpxSummary* flight = row->Flight()) {
            ++totals.Flown.Flights;
            totals.Flown.AirSeconds += flight->AirSeconds().value_or(0);
            totals.Flown.BlockSeconds += flight->BlockSeconds().value_or(0);
            if (flight->Flown)
                totals.Flown.DistanceNm += flight->Flown->DistanceNm;
        }
        AddToGroup(aircraft, row->Text(LogbookField::Aircraft), *row);
        AddToGroup(airlines, row->Text(LogbookField::Airline), *row);
        const std::optional<CalendarDate> date = row->Date();
        if (!date) {
            ++totals.FlightsWithoutDate;
            continue;
        }
        Add(months[YearMonth{date->Year, date->Month}], *row);
        Add(years[date->Year], *row);
    }
    totals.ByAircraft = Listed(aircraft);
    totals.ByAirline = Listed(airlines);
    totals.ByMonth.assign(months.begin(), months.end());
    totals.ByYear.assign(years.begin(), years.end());
    return totals;
}

std::vector<MonthBar> HoursPerMonth(const std::vector<const LogbookEntry*>& rows, const CalendarDate& today,
                                    int months) {
    std::vector<MonthBar> bars(static_cast<std::size_t>(std::max(months, 0)));
    // Months counted from year 0, so the last bar is today's month and the first months - 1 before it.
    const int last = today.Year * 12 + (today.Month - 1);
    const int first = last - months + 1;
    for (int i = 0; i < months; ++i)
        bars[static_cast<std::size_t>(i)].Month = YearMonth{(first + i) / 12, (first + i) % 12 + 1};
    for (const LogbookEntry* row : rows) {
        const std::optional<CalendarDate> date = row->Date();
        if (!date)
            continue;
        const int index = date->Year * 12 + (date->Month - 1) - first;
        if (index < 0 || index >= months)
            continue;
        MonthBar& bar = bars[static_cast<std::size_t>(index)];
        ++bar.Flights;
        bar.Minutes += row->EnrouteMinutes().value_or(0);
    }
    return bars;
}

std::int64_t ChartTopMinutes(const std::vector<MonthBar>& bars) {
    std::int64_t longest = 0;
    for (const MonthBar& bar : bars)
        longest = std::max(longest, bar.Minutes);
    for (std::int64_t hours = 1;; hours *= 10) {
        for (const std::int64_t step : {1, 2, 5}) {
            if (longest <= hours * step * 60)
                return hours * step * 60;
        }
    }
}

std::string FormatHours(std::int64_t minutes) {
    const bool negative = minutes < 0;
    const std::int64_t magnitude = negative ? -minutes : minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld:%02d", negative ? "-" : "",
                  static_cast<long long>(magnitude / 60), static_cast<int>(magnitude % 60));
    return text;
}

std::string FormatSecondsAsHours(std::int64_t seconds) {
    // Halves away from zero, as the flight's own times in the table round.
    const std::int64_t minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return FormatHours(minutes);
}

std::string MonthName(const YearMonth& month) {
    if (month.Month < 1 || month.Month > 12)
        return std::to_string(month.Year);
    return std::string(kMonthNames[month.Month - 1]) + " " + std::to_string(month.Year);
}

std::string ShortMonthName(int month) {
    if (month < 1 || month > 12)
        return std::string();
    return std::string(kMonthNames[month - 1]).substr(0, 3);
}

} // namespace pimalorvesta
