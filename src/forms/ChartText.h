#pragma once

#include "logbook/LogbookTotals.h"

#include <string>
#include <vector>

namespace pimalorvesta::forms {

// The chart of hours per month as a screen reader reads it: each month that has flights, oldest first,
// with its hours and flights, "March 2026: 12:30 hours, 3 flights; no flights in the other months".
// Empty for a chart without months.
std::string HoursPerMonthText(const std::vector<MonthBar>& bars);

} // namespace pimalorvesta::forms
