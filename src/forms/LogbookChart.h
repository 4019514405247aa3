#pragma once

#include "forms/Drawing.h"
#include "logbook/LogbookTotals.h"

#include <vector>

namespace pimalorvesta::forms {

// The chart of hours per month in an area width by height pixels: the hours of each month as a bar,
// oldest on the left; the scale from 0 to ChartTopMinutes in round hours on the left; each month's
// initial below its bar and the year below the first month and each January. No bars, or an area too
// small for the scale and a bar, draw nothing but the paper.
Drawing LayOutHoursChart(const std::vector<MonthBar>& bars, int width, int height, const TextMeasure& font);

} // namespace pimalorvesta::forms
