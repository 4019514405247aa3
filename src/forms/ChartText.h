#pragma once

#include "logbook/LogbookTotals.h"

#include <string>
#include <vector>

namespace pimalorvesta::forms {

// The chart of hours per month as a screen reader reads it: each month, oldest first, with its hours
// and flights, "March 2026: 12:30 hours, 3 flights;
// April 2026: 0:00 hours". Empty for an empty chart.
std::string HoursPerMonthText(const std::vector<MonthBar>& bars);

} // namespace pimalorvesta::forms
