#include "forms/ChartText.h"

namespace pimalorvesta::forms {

std::string HoursPerMonthText(const std::vector<MonthBar>& bars) {
    std::string text;
    bool emptyMonths = false;
    for (const MonthBar& bar : bars) {
        // Two years of mostly empty months read aloud one by one would bury the flown ones.
        if (bar.Flights == 0 && bar.Minutes == 0) {
            emptyMonths = true;
            continue;
        }
        if (!text.empty())
            text += "; ";
        text += MonthName(bar.Month) + ": " + FormatHours(bar.Minutes) + " hours, " +
                std::to_string(bar.Flights) + (bar.Flights == 1 ? " flight" : " flights");
    }
    if (text.empty())
        return bars.empty() ? std::string() : "No flights in these months";
    if (emptyMonths)
        text += "; no flights in the other months";
    return text;
}

} // namespace pimalorvesta::forms
