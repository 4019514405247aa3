#pragma once

#include "logbook/LogbookEntry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta {

// Flights and their time en route. A flight whose time en route is not a time (empty, negative or
// not a number) counts as a flight but adds no time; it is counted apart so the window can say so.
struct FlightHours {
    std::size_t Flights = 0;
    std::int64_t Minutes = 0;
    std::size_t FlightsWithoutTime = 0;
};

// The flights recorded with the simulator linked, from the .gpx beside their reports: their times off
// the blocks and in the air, and the distance flown along their tracks. A flight counts in each figure
// its .gpx has.
struct FlownTotals {
    std::size_t Flights = 0;
    std::int64_t AirSeconds = 0;
    std::int64_t BlockSeconds = 0;
    double DistanceNm = 0;
};

struct YearMonth {
    int Year = 0;
    int Month = 0; // 1 to 12

    friend bool operator==(const YearMonth& a, const YearMonth& b) {
        return a.Year == b.Year && a.Month == b.Month;
    }
    friend bool operator<(const YearMonth& a, const YearMonth& b) {
        return a.Year != b.Year ? a.Year < b.Year : a.Month < b.Month;
    }
};

// The totals below the logbook's table. A flight counts in the month and year of its report's date,
// the whole time en route in that month even when the flight went on past midnight: a logbook books
// a flight on the day it began. Flights without a readable date count in All and per aircraft and
// airline only.
struct LogbookTotals {
    FlightHours All;
    // Flights whose texts differ only in letter case and blanks are one aircraft or airline, shown
    // (UTF-8, blanks around it left out, runs of blanks as one) as most of its flights spell it, and
    // listed ignoring letter case. An empty name stands for flights without an aircraft or airline.
    std::vector<std::pair<std::string, FlightHours>> ByAircraft;
    std::vector<std::pair<std::string, FlightHours>> ByAirline;
    std::vector<std::pair<YearMonth, FlightHours>> ByMonth; // oldest first
    std::vector<std::pair<int, FlightHours>> ByYear;        // oldest first
    std::size_t FlightsWithoutDate = 0;
    FlownTotals Flown;
};

LogbookTotals ComputeTotals(const std::vector<const LogbookEntry*>& rows);

// One bar of the chart of hours per month.
struct MonthBar {
    YearMonth Month;
    std::int64_t Minutes = 0;
    std::size_t Flights = 0;
};

inline constexpr int kChartMonths = 24;

// The hours of each of the months months up to and including the month of today, oldest first, one
// bar per month, empty months included.
std::vector<MonthBar> HoursPerMonth(const std::vector<const LogbookEntry*>& rows, const CalendarDate& today,
                                    int months = kChartMonths);

// The top of the chart's scale in minutes: the smallest of 1, 2 or 5 hours times a power of ten that
// the longest bar reaches, so the scale reads in round hours; one hour for an empty chart.
std::int64_t ChartTopMinutes(const std::vector<MonthBar>& bars);

// Seconds as FormatHours does minutes, to the nearest minute.
std::string FormatSecondsAsHours(std::int64_t seconds);

// Minutes as hours and minutes, "1234:05": a pilot's logbook counts hours past a day.
std::string FormatHours(std::int64_t minutes);

// "March 2026", for the chart and the monthly totals.
std::string MonthName(const YearMonth& month);
// "Mar", for the chart's narrow bars.
std::string ShortMonthName(int month);

} // namespace pimalorvesta
