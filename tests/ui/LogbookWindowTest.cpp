#include "LogbookFlights.h"
#include "LogbookWindowScenario.h"
#include "WindowFixture.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "forms/LogbookChart.h"
#include "report/ReportLayout.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/QtDrawing.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using Names = std::vector<std::string>;

using testing::LogbookFileBytes;
using testing::LogbookFlight;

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

    static QDialog* ReportTextWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("ReportText") && window->isVisible())
                return qobject_cast<QDialog*>(window);
        }
        return nullptr;
    }
};

// The table's header: the columns' titles, and the column and order it sorts by, which a click on a
// header changes. (The rows that follow are a shared scenario.)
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

TEST_F(LogbookWindowTest, TheHeaderTitlesTheColumnsAndShowsTheSortColumnAndOrder) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const QAbstractItemModel* model = TheLogbookWindow->Table()->model();
    ASSERT_EQ(model->columnCount(), 16);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString(), "En route");
    const QHeaderView* header = TheLogbookWindow->Table()->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(header->sortIndicatorSection(), static_cast<int>(LogbookColumn::Aircraft));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(LogbookWindowTest, TheWindowGrowsAsThePilotResizesItTheTableTakingTheRoom) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const QSize form(forms::LogbookForm::kWindow.ClientWidth, forms::LogbookForm::kWindow.ClientHeight);
    EXPECT_EQ(TheLogbookWindow->size(), form);
    EXPECT_EQ(TheLogbookWindow->minimumSize(), form) << "never smaller than its form";
    EXPECT_GT(TheLogbookWindow->maximumWidth(), 4000);
    EXPECT_GT(TheLogbookWindow->maximumHeight(), 4000);
    QWidget* table = InLogbook<QWidget>("FlightTable");
    QWidget* close = InLogbook<QWidget>("CloseButton");
    QWidget* show = InLogbook<QWidget>("ShowButton");
    QWidget* chart = InLogbook<QWidget>("HoursChart");
    const QRect tableBefore = table->geometry();
    const QRect closeBefore = close->geometry();
    const QRect showBefore = show->geometry();
    const QRect chartBefore = chart->geometry();

    TheLogbookWindow->resize(form.width() + 320, form.height() + 240);
    QTRY_COMPARE(table->geometry(), tableBefore.adjusted(0, 0, 320, 240));
    EXPECT_EQ(close->geometry(), closeBefore.translated(320, 240));
    EXPECT_EQ(show->geometry(), showBefore.translated(0, 240));
    EXPECT_EQ(chart->geometry(), chartBefore.translated(0, 240).adjusted(0, 0, 320, 0));
    EXPECT_EQ(TheLogbookWindow->Table()->geometry().size(), table->size()) << "the table fills its frame";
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

TEST_F(LogbookWindowTest, TheWindowOpensAtTheSizeThePilotLeftIt) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    TheLogbookWindow->resize(1300, 800);
    Click(InLogbook<QPushButton>("CloseButton"));
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName), "1300\r\n800\r\n");
    // The next run's logbook window.
    const LogbookWindow again(*m_program, m_desktop, testing::FixedToday);
    EXPECT_EQ(again.size(), QSize(1300, 800));
}

TEST_F(LogbookWindowTest, TheReportShownClosesByItsButtonAndByEscapeAndEnterOnARowShowsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    TheLogbookWindow->Table()->setFocus();
    QTest::keyClick(TheLogbookWindow->Table(), Qt::Key_Return);
    QTRY_VERIFY(ReportTextWindow() != nullptr);
    QDialog* shown = ReportTextWindow();
    EXPECT_EQ(shown->windowTitle(), "REP00002.TXT");
    EXPECT_EQ(shown->parentWidget(), TheLogbookWindow) << "a window over the logbook";
    auto* buttons = shown->findChild<QDialogButtonBox*>(QStringLiteral("ReportTextButtons"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Close), nullptr);
    Click(buttons->button(QDialogButtonBox::Close));
    QTRY_VERIFY(ReportTextWindow() == nullptr);

    Click(InLogbook<QPushButton>("ShowButton"));
    QTRY_VERIFY(ReportTextWindow() != nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ReportTextWindow()));
    QTest::keyClick(ReportTextWindow()->findChild<QPlainTextEdit*>(), Qt::Key_Escape);
    QTRY_VERIFY(ReportTextWindow() == nullptr);
}

TEST_F(LogbookWindowTest, EnterOnAFocusedButtonPressesIt) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    QPushButton* show = InLogbook<QPushButton>("ShowButton");
    show->setFocus();
    QTest::keyClick(show, Qt::Key_Return);
    QTRY_VERIFY(ReportTextWindow() != nullptr);
    ReportTextWindow()->close();
    QTRY_VERIFY(ReportTextWindow() == nullptr);
    QPushButton* close = InLogbook<QPushButton>("CloseButton");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Enter);
    EXPECT_FALSE(TheLogbookWindow->isVisible());
}

TEST_F(LogbookWindowTest, AnEmptyFolderSaysThereAreNoReportsYetAndWhere) {
    for (const char* file : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT"})
        std::filesystem::remove(file);
    Click(InMain<QPushButton>("Button5"));
    QTRY_VERIFY_WITH_TIMEOUT(!TheLogbookWindow->Presenter().Reading(), 60000);
    const QString totals = InLogbook<QPlainTextEdit>("TotalsMemo")->toPlainText();
    EXPECT_TRUE(totals.startsWith("There are no reports in this folder yet.")) << totals.toStdString();
    EXPECT_TRUE(totals.endsWith(QString::fromStdString(std::filesystem::current_path().string())))
        << totals.toStdString();
}

TEST_F(LogbookWindowTest, ACopyMadeInAFileManagerCountsOnceAndIsNamed) {
    WriteBytes("REP00001 - Kopie.TXT", ReadBytes("REP00001.TXT"));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(InLogbook<QLabel>("CopiesLabel")->text(),
              "1 file is a copy of another report and counts once: REP00001 - Kopie.TXT (of REP00001.TXT)");
    EXPECT_EQ(InLogbook<QPlainTextEdit>("TotalsMemo")->toPlainText().section('\n', 0, 0),
              "All 3 flights, 4:30 h en route");
}

// The map window draws the layout the forms lay out, point for point, follows the selection and
// saves what it shows as a PNG picture.
TEST_F(LogbookWindowTest, TheMapDrawsItsLayoutFollowsTheSelectionAndSavesAPicture) {
    ReportEntries hop = LogbookFlight("Cessna", "01");
    hop.Departure = "EDDF Frankfurt/Main";
    hop.Destination = "LSZH";
    WriteBytes("REP00001.TXT", LogbookFileBytes(hop, "REP00001.TXT", {2024, 1, 15}));
    hop.Departure = "NZAA";
    hop.Destination = "PHNL";
    WriteBytes("REP00002.TXT", LogbookFileBytes(hop, "REP00002.TXT", {2024, 3, 2}));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(TheLogbookWindow->MapWindow(), nullptr);
    Click(InLogbook<QPushButton>("MapButton"));
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow->MapWindow()));
    FlightMapView* map = TheLogbookWindow->MapWindow()->Map();

    ClickRow(0); // the newest: NZAA to PHNL
    const forms::flightmap::MapPicture layout = map->Layout();
    ASSERT_EQ(layout.Routes.size(), 2u);
    ASSERT_EQ(layout.Dots.size(), 4u);
    EXPECT_EQ(layout.Routes.back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.LongitudeSpan, 360.0) << "zoomed to the flights";

    const QImage drawn = map->grab().toImage();
    ASSERT_EQ(drawn.width(), layout.Width);
    ASSERT_EQ(drawn.height(), layout.Height);
    const QPalette palette = map->palette();
    // Each dot's centre in its ink, the middle of the selected arc in the selected ink.
    for (const forms::flightmap::MapDot& dot : layout.Dots) {
        const QPoint at(static_cast<int>(dot.Centre.X), static_cast<int>(dot.Centre.Y));
        EXPECT_EQ(drawn.pixelColor(at), MapColour(palette, dot.Colour)) << at.x() << "," << at.y();
    }
    const forms::flightmap::MapPoint middle =
        layout.Routes.back().Points[layout.Routes.back().Points.size() / 2];
    const QColor route = drawn.pixelColor(static_cast<int>(middle.X), static_cast<int>(middle.Y));
    const QColor selected = MapColour(palette, forms::flightmap::MapInk::Selected);
    EXPECT_LE(std::abs(route.red() - selected.red()) + std::abs(route.green() - selected.green()) +
                  std::abs(route.blue() - selected.blue()),
              60);
    // Each ident shows ink of its own inside its box.
    for (const forms::flightmap::MapText& text : layout.Texts) {
        int inked = 0;
        for (int y = static_cast<int>(text.Top); y < static_cast<int>(text.Top + text.Height); ++y)
            for (int x = static_cast<int>(text.Left); x < static_cast<int>(text.Left + text.Width); ++x)
                inked += drawn.pixelColor(x, y) == MapColour(palette, text.Colour) ? 1 : 0;
        EXPECT_GT(inked, 5) << text.Text;
    }

    ClickRow(1);
    EXPECT_EQ(map->Layout().Texts.front().Text, "EDDF") << "the selected flight's idents first";

    m_desktop.QueueAnswer("map.png");
    Click(TheLogbookWindow->MapWindow()->findChild<QPushButton*>(QStringLiteral("SaveMapButton")));
    EXPECT_EQ(Events().back(),
              "ask file: Save map as picture | logbook-map.png | PNG pictures (*.png) | in " +
                  AbsoluteName("."));
    const std::string png = ReadBytes("map.png");
    QImage saved;
    ASSERT_TRUE(
        saved.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(saved.size(), map->size());
    const forms::flightmap::MapDot dot = map->Layout().Dots.front();
    EXPECT_EQ(saved.pixelColor(static_cast<int>(dot.Centre.X), static_cast<int>(dot.Centre.Y)),
              MapColour(palette, dot.Colour));
}

} // namespace
} // namespace pimalorvesta
