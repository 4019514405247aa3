/*
 * Checks the shapes that LayOutHoursChart returns for a row of months, as plain numbers and
 * without painting anything. Bars makes the months, LaidOut runs the layout with a font of fixed
 * size, and Pieces picks one kind of shape out of the drawing. The expected positions come from
 * the constants for the axes, which hold for a chart 150 pixels high whose scale label has three
 * characters; a test with another height or a wider label has to work out its own.
 */
#include "forms/LogbookChart.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::Box;
using forms::Drawing;
using forms::Fill;
using forms::Label;
using forms::Stroke;
using forms::TextAlignment;

// A font of 7 pixels a character and 12 pixels a line.
class FixedFont : public forms::TextMeasure {
public:
    int LineHeight() const override { return 12; }
    // Counts bytes, so the width is right for ASCII text: "5 h" is 3 * 7 = 21 pixels wide.
    int Width(const std::string& utf8) const override { return 7 * static_cast<int>(utf8.size()); }
};

// get_if gives a null pointer for a shape of another kind, so those are passed over. The drawing's
// order is kept, and the tests rely on it: the y axis is stroke 0, the x axis stroke 1, and the
// scale's two labels come before those of the months.
template <typename Piece> std::vector<Piece> Pieces(const Drawing& drawing) {
    std::vector<Piece> pieces;
    for (const forms::Shape& shape : drawing.Shapes) {
        if (const auto* piece = std::get_if<Piece>(&shape))
            pieces.push_back(*piece);
    }
    return pieces;
}

std::vector<std::string> Texts(const std::vector<Label>& labels) {
    std::vector<std::string> texts;
    for (const Label& label : labels)
        texts.push_back(label.Text);
    return texts;
}

// The bars of months from (year, month) on, with these minutes.
std::vector<MonthBar> Bars(int year, int month, const std::vector<std::int64_t>& minutes) {
    std::vector<MonthBar> bars;
    for (const std::int64_t each : minutes) {
        // A month with minutes gets a 1 as its third value and an empty one a 0, so the two agree.
        // month and year are the function's own copies and count on from here: after December, 13
        // becomes 1 of the next year.
        bars.push_back({{year, month}, each, each > 0 ? 1u : 0u});
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return bars;
}

Drawing LaidOut(const std::vector<MonthBar>& bars, int width = 600, int height = 150) {
    return forms::LayOutHoursChart(bars, width, height, FixedFont());
}

// The axes of a 600 by 150 chart in the fixed font whose scale's label is three characters wide:
// the y axis right of the label and six pixels, the x axis above two lines of text.
constexpr int kAxisX = 3 * 7 + 6;
// Half a line of 12 pixels, so the scale's top label, placed from 0 to 12, has its middle at the
// top of the plot. The plot is then 124 - 6 = 118 pixels high.
constexpr int kPlotTop = 6;
constexpr int kAxisY = 150 - 2 * 12 - 2;
constexpr int kPlotRight = 600 - 4;

TEST(LogbookChartTest, TheAxesAndTheScaleStandLeftAndBelowWithTheirLabels) {
    std::vector<std::int64_t> minutes(24, 0);
    minutes[23] = 150;
    const Drawing drawing = LaidOut(Bars(2024, 4, minutes));
    const std::vector<Stroke> strokes = Pieces<Stroke>(drawing);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].From.X, kAxisX);
    EXPECT_EQ(strokes[0].From.Y, kPlotTop);
    EXPECT_EQ(strokes[0].To.X, kAxisX);
    EXPECT_EQ(strokes[0].To.Y, kAxisY);
    EXPECT_EQ(strokes[1].From.X, kAxisX);
    EXPECT_EQ(strokes[1].From.Y, kAxisY);
    EXPECT_EQ(strokes[1].To.X, kPlotRight);
    EXPECT_EQ(strokes[1].To.Y, kAxisY);
    const std::vector<Label> labels = Pieces<Label>(drawing);
    ASSERT_GE(labels.size(), 2u);
    // 2:30 h reaches up to a scale of 5 h.
    EXPECT_EQ(labels[0].Text, "5 h");
    EXPECT_EQ(labels[0].Place, (Box{0, 0, kAxisX - 4, 12}));
    EXPECT_EQ(labels[0].Alignment, TextAlignment::Right);
    EXPECT_EQ(labels[1].Text, "0");
    EXPECT_EQ(labels[1].Place, (Box{0, kAxisY - 6, kAxisX - 4, 12}));
    EXPECT_EQ(labels[1].Alignment, TextAlignment::Right);
}

TEST(LogbookChartTest, EachMonthsBarStandsOnTheAxisInItsSlotAsHighAsItsHours) {
    std::vector<std::int64_t> minutes(24, 0);
    minutes[0] = 30;
    minutes[10] = 300; // the top of the scale, 5 h
    minutes[23] = 150;
    const std::vector<MonthBar> bars = Bars(2024, 4, minutes);
    const Drawing drawing = LaidOut(bars);
    const std::vector<Fill> fills = Pieces<Fill>(drawing);
    ASSERT_EQ(fills.size(), 3u) << "months without hours have no bar";
    // 569 pixels for 24 months make a slot of about 23.7. It stays a double and each position is
    // cut to whole pixels after the multiplication, so the error does not add up from month to
    // month: month 10 starts at 27 + 237, while ten slots of 23 would give 27 + 230.
    const double slot = (kPlotRight - kAxisX) / 24.0;
    const int plotHeight = kAxisY - kPlotTop;
    const struct {
        int month;
        std::int64_t minutes;
    } expected[] = {{0, 30}, {10, 300}, {23, 150}};
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(expected[i].month);
        const Box& bar = fills[i].Place;
        EXPECT_EQ(fills[i].Colour, forms::Ink::Marked);
        EXPECT_EQ(bar.Bottom(), kAxisY) << "on the axis, not over it";
        // Cut down, not rounded: 118 * 30 / 300 is 11.8 and gives 11 pixels, while 150 minutes
        // give 59.
        EXPECT_EQ(bar.Height, static_cast<int>(plotHeight * expected[i].minutes / 300));
        EXPECT_EQ(bar.Left, kAxisX + static_cast<int>(slot * expected[i].month) + 1);
        EXPECT_EQ(bar.Width, static_cast<int>(slot * 0.7));
        EXPECT_LE(bar.Right(), kAxisX + static_cast<int>(slot * (expected[i].month + 1)))
            << "within its slot";
    }
    EXPECT_EQ(fills[1].Place.Top, kPlotTop) << "the longest month reaches the top of the scale";

    // The initials below the bars, the first month's year and each January's.
    const std::vector<Label> labels = Pieces<Label>(drawing);
    std::vector<std::string> initials;
    std::vector<Label> years;
    // The first two labels belong to the scale. They have to be left out here, since the "0" has
    // one character too and would count as an initial.
    for (std::size_t i = 2; i < labels.size(); ++i) {
        if (labels[i].Text.size() == 1)
            initials.push_back(labels[i].Text);
        else
            years.push_back(labels[i]);
    }
    ASSERT_EQ(initials.size(), 24u);
    EXPECT_EQ(initials[0], "A");
    EXPECT_EQ(initials[8], "D");
    EXPECT_EQ(initials[9], "J");
    EXPECT_EQ(Texts(years), (std::vector<std::string>{"2024", "2025", "2026"}));
    EXPECT_EQ(years[0].Place.Left, kAxisX);
    EXPECT_EQ(years[1].Place.Left, kAxisX + static_cast<int>(slot * 9)) << "January 2025 is the 10th bar";
    for (const Label& year : years) {
        // The second line of text: 124 + 2 + 12 = 138, and a line of 12 pixels from there ends at
        // the chart's lower edge of 150.
        EXPECT_EQ(year.Place.Top, kAxisY + 2 + 12);
        EXPECT_EQ(year.Alignment, TextAlignment::Left);
    }
}

TEST(LogbookChartTest, AnEmptyLogbookHasTheAxesAndTheMonthsWithoutBars) {
    const Drawing drawing = LaidOut(Bars(2024, 4, std::vector<std::int64_t>(24, 0)));
    EXPECT_TRUE(Pieces<Fill>(drawing).empty());
    EXPECT_EQ(Pieces<Stroke>(drawing).size(), 2u);
    const std::vector<Label> labels = Pieces<Label>(drawing);
    ASSERT_EQ(labels.size(), 2u + 24u + 3u) << "the scale, the initials, 2024, 2025 and 2026";
    EXPECT_EQ(labels[0].Text, "1 h") << "the scale of an empty chart";
}

TEST(LogbookChartTest, OneMonthIsOneBroadBarWithItsYear) {
    const Drawing drawing = LaidOut(Bars(2025, 7, {90}));
    const std::vector<Fill> fills = Pieces<Fill>(drawing);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Place.Left, kAxisX + 1);
    EXPECT_EQ(fills[0].Place.Width, static_cast<int>((kPlotRight - kAxisX) * 0.7));
    // 1:30 h on a scale of 2 h.
    EXPECT_EQ(fills[0].Place.Height, (kAxisY - kPlotTop) * 90 / 120);
    EXPECT_EQ(Texts(Pieces<Label>(drawing)), (std::vector<std::string>{"2 h", "0", "J", "2025"}));
}

// The logbook's chart beside the flight's panel is narrow: a January as the last month (the first
// days of a year) keeps its year whole inside the chart, the others stand at their months.
TEST(LogbookChartTest, AJanuaryAtTheRightEdgeKeepsItsYearInsideTheChart) {
    const std::vector<MonthBar> bars = Bars(2025, 2, std::vector<std::int64_t>(24, 60));
    ASSERT_EQ(bars.back().Month.Month, 1);
    const int width = 380;
    const Drawing drawing = forms::LayOutHoursChart(bars, width, 210, FixedFont());
    std::vector<Label> years;
    for (const Label& label : Pieces<Label>(drawing))
        if (label.Text.size() == 4)
            years.push_back(label);
    ASSERT_EQ(Texts(years), (std::vector<std::string>{"2025", "2026", "2027"}));
    // At its month this year would start at 27 + 334 = 361 and end at 389, nine pixels outside the
    // chart, so it is moved left to 352.
    EXPECT_EQ(years.back().Place.Left + 4 * 7, width) << "ends at the chart's edge";
    EXPECT_LT(years[1].Place.Left + 4 * 7, width - 100) << "January 2026 stands at its month";
}

TEST(LogbookChartTest, ManyYearsOfNarrowBarsKeepEveryBarAndEachJanuarysYear) {
    // Ten years and two months, a flight in each.
    const std::vector<MonthBar> bars = Bars(2015, 11, std::vector<std::int64_t>(122, 60));
    const Drawing drawing = LaidOut(bars, 400);
    const std::vector<Fill> fills = Pieces<Fill>(drawing);
    ASSERT_EQ(fills.size(), 122u);
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i].Place.Width, 1);
        // A slot is only about 3 pixels here, (396 - 27) / 122, so starts and widths cut to whole
        // pixels could collide. Touching is allowed, sharing a pixel is not.
        EXPECT_GE(fills[i].Place.Left, fills[i - 1].Place.Right())
            << "bar " << i << " overlaps the one before";
    }
    EXPECT_LE(fills.back().Place.Right(), 400 - 4 + 1);
    std::vector<std::string> years;
    for (const Label& label : Pieces<Label>(drawing)) {
        if (label.Text.size() == 4)
            years.push_back(label.Text);
    }
    // The first bar is November 2015 and the last December 2025, so the years are the first
    // month's and ten Januaries. 2015 and 2016 stand two slots apart, far less than a label's 28
    // pixels, and both are still expected.
    EXPECT_EQ(years, (std::vector<std::string>{"2015", "2016", "2017", "2018", "2019", "2020", "2021", "2022",
                                               "2023", "2024", "2025"}));
}

TEST(LogbookChartTest, NoBarsOrNoRoomDrawsOnlyThePaper) {
    EXPECT_TRUE(LaidOut({}).Shapes.empty());
    const std::vector<MonthBar> bars = Bars(2024, 4, std::vector<std::int64_t>(24, 60));
    EXPECT_TRUE(LaidOut(bars, 600, 2 * 12 + 2).Shapes.empty()) << "no height above the month lines";
    // Both sides of the limit: a chart of 27 + 4 + 23 = 54 pixels leaves 23 for 24 months and
    // draws nothing, one of 55 leaves exactly one each.
    EXPECT_TRUE(LaidOut(bars, kAxisX + 4 + 23, 150).Shapes.empty()) << "less than a pixel a month";
    EXPECT_FALSE(LaidOut(bars, kAxisX + 4 + 24, 150).Shapes.empty()) << "a pixel a month";
}

} // namespace
} // namespace pimalorvesta
