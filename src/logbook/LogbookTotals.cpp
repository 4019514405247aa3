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

std::string GroupKey(std::string_view bytes) {
    std::string text = DecodeToUtf8(std::string(bytes));
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Groups that differ only in letter case stay apart (they are the pilot's own spellings), but are
// listed side by side.
std::vector<std::pair<std::string, FlightHours>> Listed(const std::map<std::string, FlightHours>& groups) {
    std::vector<std::pair<std::string, FlightHours>> listed(groups.begin(), groups.end());
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return FoldCase(a.first) < FoldCase(b.first); });
    return listed;
}

} // namespace

LogbookTotals ComputeTotals(const std::vector<const LogbookEntry*>& rows) {
    LogbookTotals totals;
    std::map<std::string, FlightHours> aircraft;
    std::map<std::string, FlightHours> airlines;
    std::map<YearMonth, FlightHours> months;
    std::map<int, FlightHours> years;
    for (const LogbookEntry* row : rows) {
        Add(totals.All, *row);
        Add(aircraft[GroupKey(row->Text(LogbookField::Aircraft))], *row);
        Add(airlines[GroupKey(row->Text(LogbookField::Airline))], *row);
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
