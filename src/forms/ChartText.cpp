#include "forms/ChartText.h"

namespace pimalorvesta::forms {

std::string HoursPerMonthText(const std::vector<MonthBar>& bars) {
    std::string text;
    for (const MonthBar& bar : bars) {
        if (!text.empty())
            text += "; ";
        text += MonthName(bar.Month) + ": " + FormatHours(bar.Minutes) + " hours";
        if (bar.Flights > 0)
            text += ", " + std::to_string(bar.Flights) + (bar.Flights == 1 ? " flight" : " flights");
    }
    return text;
}

} // namespace pimalorvesta::forms
