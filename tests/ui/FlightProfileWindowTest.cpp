// The selected flight's profile in the Qt logbook window: the panel draws the layout the forms lay
// out, in the palette's colours, and tells a screen reader what it shows.
#include "LogbookWindowScenario.h"
#include "RecordedClimb.h"
#include "WindowFixture.h"
#include "forms/FlightProfile.h"
#include "logbook/FlightGpx.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/QtDrawing.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta {
namespace {

using FlightProfileWindowTest = testing::LogbookWindowScenario;

using testing::ClimbAndDescent;

TEST_F(FlightProfileWindowTest, ThePanelDrawsTheSelectedFlightsLayoutAndReadsItToAScreenReader) {
    WriteFlightGpx(GpxNameFor("REP00002.TXT"), ClimbAndDescent());
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    QWidget* panel = TheLogbookWindow->ProfileChart();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TheLogbookWindow->Profile().Message, forms::kNoFlightSelected);
    EXPECT_EQ(panel->accessibleDescription().toStdString(), forms::kNoFlightSelected);
    EXPECT_FALSE(panel->accessibleName().isEmpty());

    ClickRow(0); // 2024-03-02, REP00002.TXT
    ASSERT_EQ(TheLogbookWindow->Profile().Points.size(), 61u);
    const QImage picture = panel->grab().toImage();
    ASSERT_EQ(picture.size(), panel->size());
    const forms::Drawing drawing = forms::LayOutFlightProfile(
        TheLogbookWindow->Profile(), panel->width(), panel->height(), QtTextMeasure(panel->fontMetrics()));
    const QRgb marked = InkColour(panel->palette(), forms::Ink::Marked).rgb();
    const QRgb text = InkColour(panel->palette(), forms::Ink::Text).rgb();
    const QRgb paper = InkColour(panel->palette(), forms::Ink::Paper).rgb();
    ASSERT_NE(marked, paper);
    const int plotTop = testing::ExpectTheProfileDrawnAsLaidOut(
        drawing, [&](int x, int y) { return picture.pixel(x, y); }, marked, text);
    ASSERT_GT(plotTop, 0);
    // At 20,000 ft the line reaches the scale's top, and above it lies paper.
    EXPECT_EQ(picture.pixel(panel->width() / 2, plotTop - 2), paper);
    EXPECT_EQ(panel->accessibleDescription().toStdString(),
              forms::FlightProfileText(TheLogbookWindow->Profile()));
    EXPECT_NE(panel->accessibleDescription().toStdString().find("highest 20,000 ft"), std::string::npos);

    // A report without its .gpx: the panel says so and draws no line.
    ClickRow(1);
    EXPECT_EQ(TheLogbookWindow->Profile().Message, "REP00001.TXT has no flight recorded beside it.");
    const QImage without = panel->grab().toImage();
    EXPECT_EQ(without.pixel(panel->width() / 2, panel->height() / 2), paper);
}

} // namespace
} // namespace pimalorvesta
