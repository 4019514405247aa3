/*
 * Checks the text that puts a chart's monthly bars into words: each case pairs a list of bars with
 * the exact string expected, and one parameterised test compares the two.
 */
#include "forms/ChartText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta::forms {
namespace {

struct ChartCase {
    const char* Title;
    // Each bar holds {year, month}, minutes, flights: 90 minutes must read 1:30, and 100 * 60 + 1
    // must read 100:01, as hours never roll over into days.
    std::vector<MonthBar> Bars;
    std::string Read;
};

class HoursPerMonthTextTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(HoursPerMonthTextTest, ReadsTheMonthsFlownOldestFirst) {
    EXPECT_EQ(HoursPerMonthText(GetParam().Bars), GetParam().Read);
}

// The closing lambda names each test after its Title, so titles must be unique and hold only
// letters, digits or underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(
    Charts, HoursPerMonthTextTest,
    ::testing::Values(
        ChartCase{"NoMonths", {}, ""},
        ChartCase{"OnlyEmptyMonths", {{{2025, 11}, 0, 0}, {{2025, 12}, 0, 0}}, "No flights in these months"},
        ChartCase{"OneFlightAmongEmptyMonths",
                  {{{2025, 12}, 0, 0}, {{2026, 1}, 90, 1}, {{2026, 2}, 0, 0}},
                  "January 2026: 1:30 hours, 1 flight; no flights in the other months"},
        ChartCase{"EveryMonthFlown",
                  {{{2025, 12}, 750, 3}, {{2026, 1}, 5, 1}},
                  "December 2025: 12:30 hours, 3 flights; January 2026: 0:05 hours, 1 flight"},
        // A month whose flights carry no time en route still counts its flights.
        ChartCase{"FlightsWithoutTime", {{{2026, 3}, 0, 2}}, "March 2026: 0:00 hours, 2 flights"},
        ChartCase{"HoursPastADay", {{{2026, 4}, 100 * 60 + 1, 40}}, "April 2026: 100:01 hours, 40 flights"}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.Title); });

} // namespace
} // namespace pimalorvesta::forms
