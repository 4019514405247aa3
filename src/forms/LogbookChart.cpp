#include "forms/LogbookChart.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pimalorvesta::forms {

Drawing LayOutHoursChart(const std::vector<MonthBar>& bars, int width, int height, const TextMeasure& font) {
    Drawing drawing;
    if (bars.empty())
        return drawing;
    const int textHeight = font.LineHeight();
    const std::int64_t top = ChartTopMinutes(bars);
    const std::string topLabel = std::to_string(top / 60) + " h";
    // The scale's labels stand right-aligned left of the axis, a few pixels from it.
    const int axisX = font.Width(topLabel) + 6;
    const int plotTop = textHeight / 2;
    // The x axis's row; below it a line of initials and a line of years.
    const int axisY = height - 2 * textHeight - 2;
    const int plotRight = width - 4;
    const int plotWidth = plotRight - axisX;
    const int plotHeight = axisY - plotTop;
    if (plotWidth < static_cast<int>(bars.size()) || plotHeight <= 0)
        return drawing;

    drawing.Shapes.push_back(Label{{0, 0, axisX - 4, textHeight}, topLabel, TextAlignment::Right});
    drawing.Shapes.push_back(
        Label{{0, axisY - textHeight / 2, axisX - 4, textHeight}, "0", TextAlignment::Right});
    drawing.Shapes.push_back(Stroke{{axisX, plotTop}, {axisX, axisY}});
    drawing.Shapes.push_back(Stroke{{axisX, axisY}, {plotRight, axisY}});

    const double slot = static_cast<double>(plotWidth) / static_cast<double>(bars.size());
    const int barWidth = std::max(1, static_cast<int>(slot * 0.7));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const MonthBar& bar = bars[i];
        const int x = axisX + static_cast<int>(slot * static_cast<double>(i));
        // Right of the axis, standing on it.
        const auto barHeight = static_cast<int>(plotHeight * std::min(bar.Minutes, top) / top);
        if (barHeight > 0)
            drawing.Shapes.push_back(Fill{{x + 1, axisY - barHeight, barWidth, barHeight}, Ink::Marked});
        drawing.Shapes.push_back(Label{{x, axisY + 2, static_cast<int>(slot), textHeight},
                                       ShortMonthName(bar.Month.Month).substr(0, 1),
                                       TextAlignment::Centre});
        if (bar.Month.Month == 1 || i == 0) {
            // A January near the right edge of a narrow chart keeps its year whole, ending at the edge.
            const std::string year = std::to_string(bar.Month.Year);
            const int left = std::max(0, std::min(x, width - font.Width(year)));
            drawing.Shapes.push_back(
                Label{{left, axisY + 2 + textHeight, 60, textHeight}, year, TextAlignment::Left});
        }
    }
    return drawing;
}

} // namespace pimalorvesta::forms
