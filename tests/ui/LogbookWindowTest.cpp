#include "LogbookWindowScenario.h"
#include "WindowFixture.h"
#include "forms/LogbookChart.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/QtDrawing.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

// The logbook window's tests that only this toolkit has, on the shared scenarios' folder; the
// scenarios both toolkits share are in tests/scenarios/LogbookWindowScenarios.cpp.
class LogbookWindowTest : public testing::LogbookWindowScenario {
protected:
    template <typename T> static T* InLogbook(const char* name) {
        T* widget = TheLogbookWindow->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
};

// The chart as the window draws it, against its layout: each bar, the axes and the paper around them
// where the layout puts them, in the palette's colours.
TEST_F(LogbookWindowTest, TheChartIsDrawnWhereItsLayoutPutsEachBarAndAxis) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    QWidget* chart = TheLogbookWindow->Chart();
    const QImage picture = chart->grab().toImage();
    ASSERT_EQ(picture.size(), chart->size());
    const forms::Drawing drawing = forms::LayOutHoursChart(
        TheLogbookWindow->ChartBars(), chart->width(), chart->height(), QtTextMeasure(chart->fontMetrics()));
    const QRgb marked = InkColour(chart->palette(), forms::Ink::Marked).rgb();
    const QRgb text = InkColour(chart->palette(), forms::Ink::Text).rgb();
    const QRgb paper = InkColour(chart->palette(), forms::Ink::Paper).rgb();
    ASSERT_NE(marked, paper);
    ASSERT_NE(text, paper);
    auto at = [&picture](int x, int y) { return picture.pixel(x, y); };
    int bars = 0;
    int plotTop = -1;
    for (const forms::Shape& shape : drawing.Shapes) {
        if (const auto* bar = std::get_if<forms::Fill>(&shape)) {
            ++bars;
            const forms::Box& place = bar->Place;
            SCOPED_TRACE("the bar at " + std::to_string(place.Left));
            EXPECT_EQ(at(place.Left + place.Width / 2, place.Top + place.Height / 2), marked);
            EXPECT_EQ(at(place.Left, place.Top), marked);
            EXPECT_EQ(at(place.Right() - 1, place.Bottom() - 1), marked);
            EXPECT_EQ(at(place.Left + place.Width / 2, place.Top - 2), paper) << "above it";
            EXPECT_EQ(at(place.Right() + 1, place.Top + place.Height / 2), paper) << "right of it";
        } else if (const auto* axis = std::get_if<forms::Stroke>(&shape)) {
            if (plotTop < 0)
                plotTop = axis->From.Y;
            EXPECT_EQ(at((axis->From.X + axis->To.X) / 2, (axis->From.Y + axis->To.Y) / 2), text);
        }
    }
    EXPECT_EQ(bars, 3) << "November, January and March";
    ASSERT_GE(plotTop, 0);
    EXPECT_EQ(at(chart->width() / 2, plotTop + 2), paper) << "no bar reaches above the half of the scale";
}

// The window has no largest size of its own: the pilot may make it as large as the screen. (How it
// grows, and that it is never smaller than its form, is a shared scenario.)
TEST_F(LogbookWindowTest, TheWindowHasNoLargestSizeOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_GT(TheLogbookWindow->maximumWidth(), 4000);
    EXPECT_GT(TheLogbookWindow->maximumHeight(), 4000);
}

// The texts a usual report puts in each column, which show whole at the column's width.
TEST_F(LogbookWindowTest, ColumnsShowUsualTextsWholeFitTheWindowAndThePilotResizesThem) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const struct {
        LogbookColumn column;
        const char* text;
    } usual[] = {
        {LogbookColumn::Date, "2026-03-07"},
        {LogbookColumn::ReportNumber, "REP61236.TXT"},
        {LogbookColumn::Airline, "Kormira Island Airways"},
        {LogbookColumn::Flight, "QX71234"},
        {LogbookColumn::Aircraft, "Boeing 737-800"},
        {LogbookColumn::Aircraft, "Beech Baron 58"},
        {LogbookColumn::From, "Kormira Intl (KRM)"},
        {LogbookColumn::To, "Port Ysele Harbour"},
        {LogbookColumn::DepartureTime, "Departure"},
        {LogbookColumn::TimeEnroute, "En route"},
        {LogbookColumn::Fuel, "12500"},
        {LogbookColumn::Rules, "VFR/IFR"},
        {LogbookColumn::AirTime, "12:47"},
        {LogbookColumn::BlockTime, "13:05"},
        {LogbookColumn::Landing, "\xE2\x88\x92"
                                 "1250 fpm"},
        {LogbookColumn::Flown, "6520 nm"},
    };
    QTableView* table = TheLogbookWindow->Table();
    // A cell's text keeps a margin on either side of it.
    const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (const auto& cell : usual) {
        SCOPED_TRACE(cell.text);
        const int column = static_cast<int>(cell.column);
        EXPECT_LE(table->fontMetrics().horizontalAdvance(QString::fromUtf8(cell.text)) + margins,
                  table->columnWidth(column));
        EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(column), QHeaderView::Interactive);
    }
    // A title keeps room for the sort mark beside it.
    const int mark = table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, table);
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
        const QString title = QString::fromLatin1(ColumnTitle(static_cast<LogbookColumn>(column)));
        EXPECT_LE(table->horizontalHeader()->fontMetrics().horizontalAdvance(title) + margins + mark,
                  table->columnWidth(static_cast<int>(column)))
            << title.toStdString();
    }
    // Every column of the report in sight at the form's size: the fuel and the rules need no scrolling.
    // The flight's own columns follow them, all in sight in a window wider by their widths.
    int widths = 0;
    for (std::size_t column = 0; column < static_cast<std::size_t>(kFirstFlownColumn); ++column)
        widths += table->columnWidth(static_cast<int>(column));
    EXPECT_LE(widths, table->viewport()->width());
    for (std::size_t column = static_cast<std::size_t>(kFirstFlownColumn); column < kLogbookColumnCount;
         ++column)
        widths += ColumnFacts(static_cast<LogbookColumn>(column)).Width;
    TheLogbookWindow->resize(TheLogbookWindow->width() + widths - table->viewport()->width(),
                             TheLogbookWindow->height());
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);

    // The pilot drags a column wider.
    table->horizontalHeader()->resizeSection(static_cast<int>(LogbookColumn::Airline), 300);
    EXPECT_EQ(table->columnWidth(static_cast<int>(LogbookColumn::Airline)), 300);
}

// The map window draws the layout the forms lay out, point for point, and the picture it saves is what
// it draws. (What it shows, how it follows the selection and the saving are a shared scenario.)
TEST_F(LogbookWindowTest, TheMapDrawsItsLayoutAndSavesThePictureItDraws) {
    WriteFlightsBetweenAirportsOfTheMap();
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    Click(InLogbook<QPushButton>("MapButton"));
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow->MapWindow()));
    FlightMapView* map = TheLogbookWindow->MapWindow()->Map();

    ClickRow(0); // the newest: NZAA to PHNL, selected
    const forms::flightmap::MapPicture layout = map->Layout();
    ASSERT_FALSE(layout.Routes().empty());
    const QImage drawn = map->grab().toImage();
    ASSERT_EQ(drawn.width(), layout.Width);
    ASSERT_EQ(drawn.height(), layout.Height);
    const QPalette palette = map->palette();
    // Each dot's centre in its ink, the middle of the selected arc in the selected ink.
    for (const forms::flightmap::MapDot& dot : layout.Dots()) {
        const QPoint at(static_cast<int>(dot.Centre.X), static_cast<int>(dot.Centre.Y));
        EXPECT_EQ(drawn.pixelColor(at), InkColour(palette, dot.Colour)) << at.x() << "," << at.y();
    }
    const forms::flightmap::MapPoint middle =
        layout.Routes().back().Points[layout.Routes().back().Points.size() / 2];
    const QColor route = drawn.pixelColor(static_cast<int>(middle.X), static_cast<int>(middle.Y));
    const QColor selected = InkColour(palette, forms::flightmap::MapInk::Selected);
    EXPECT_LE(std::abs(route.red() - selected.red()) + std::abs(route.green() - selected.green()) +
                  std::abs(route.blue() - selected.blue()),
              60);
    // Each ident shows ink of its own inside its box.
    for (const forms::flightmap::MapText& text : layout.Texts()) {
        int inked = 0;
        for (int y = static_cast<int>(text.Top); y < static_cast<int>(text.Top + text.Height); ++y)
            for (int x = static_cast<int>(text.Left); x < static_cast<int>(text.Left + text.Width); ++x)
                inked += drawn.pixelColor(x, y) == InkColour(palette, text.Colour) ? 1 : 0;
        EXPECT_GT(inked, 5) << text.Text;
    }

    // The saved picture, read back by Qt's own PNG reader.
    m_desktop.QueueAnswer("map.png");
    Click(TheLogbookWindow->MapWindow()->findChild<QPushButton*>(QStringLiteral("SaveMapButton")));
    const std::string png = ReadBytes("map.png");
    QImage saved;
    ASSERT_TRUE(
        saved.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(saved.size(), map->size());
    const forms::flightmap::MapDot dot = layout.Dots().front();
    EXPECT_EQ(saved.pixelColor(static_cast<int>(dot.Centre.X), static_cast<int>(dot.Centre.Y)),
              InkColour(palette, dot.Colour));
}

} // namespace
} // namespace pimalorvesta
