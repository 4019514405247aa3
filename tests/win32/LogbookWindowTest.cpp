#include "LogbookWindowScenario.h"
#include "Win32WindowTest.h"
#include "forms/LogbookChart.h"
#include "ui/win32/GdiDrawing.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace pimalorvesta {
namespace {

std::string Utf8(const std::wstring& wide) {
    std::string text;
    for (const wchar_t c : wide)
        text += static_cast<char>(c < 0x80 ? c : '?');
    return text;
}

// The logbook window's tests that only this toolkit has, on the shared scenarios' folder; the
// scenarios both toolkits share are in tests/scenarios/LogbookWindowScenarios.cpp.
class LogbookWindowTest : public testing::LogbookWindowScenario {
protected:
    static HWND InLogbook(const char* name) {
        for (std::size_t index = 0; index < std::size(forms::LogbookForm::kControls); ++index) {
            if (std::string(forms::LogbookForm::kControls[index].Name) == name)
                return TheLogbookWindow->ControlHandle(static_cast<int>(index));
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
};

// The chart as the window draws it (into a picture of its own, as WM_PRINTCLIENT asks), against its
// layout: each bar, the axes and the paper around them where the layout puts them, in the system's
// colours.
TEST_F(LogbookWindowTest, TheChartIsDrawnWhereItsLayoutPutsEachBarAndAxis) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const HWND chart = TheLogbookWindow->Chart();
    RECT area{};
    GetClientRect(chart, &area);
    ASSERT_GT(area.right, 0);
    ASSERT_GT(area.bottom, 0);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = area.right;
    format.bmiHeader.biHeight = -area.bottom;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC canvas = CreateCompatibleDC(nullptr);
    const HBITMAP picture = CreateDIBSection(canvas, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(picture, nullptr);
    const HGDIOBJ previousPicture = SelectObject(canvas, picture);
    SendMessageW(chart, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    // Measured in the chart's font, as the chart measures it.
    const HGDIOBJ previousFont =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(chart, WM_GETFONT, 0, 0)));
    const forms::Drawing drawing = forms::LayOutHoursChart(TheLogbookWindow->ChartBars(), area.right,
                                                           area.bottom, win32::GdiTextMeasure(canvas));
    const COLORREF marked = win32::InkColour(forms::Ink::Marked);
    const COLORREF text = win32::InkColour(forms::Ink::Text);
    const COLORREF paper = win32::InkColour(forms::Ink::Paper);
    EXPECT_NE(marked, paper);
    EXPECT_NE(text, paper);
    auto at = [canvas](int x, int y) { return GetPixel(canvas, x, y); };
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
            EXPECT_EQ(at(axis->To.X, axis->To.Y), text) << "both ends drawn";
        }
    }
    EXPECT_EQ(bars, 3) << "November, January and March";
    ASSERT_GE(plotTop, 0);
    EXPECT_EQ(at(area.right / 2, plotTop + 2), paper) << "no bar reaches above the half of the scale";
    SelectObject(canvas, previousFont);
    SelectObject(canvas, previousPicture);
    DeleteObject(picture);
    DeleteDC(canvas);
}

// The window has the frame that resizes it and a maximise box. (How it grows, and that it is never
// smaller than its form, is a shared scenario.)
TEST_F(LogbookWindowTest, TheWindowHasAFrameToResizeItByAndAMaximizeBox) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(TheLogbookWindow->Handle(), GWL_STYLE));
    EXPECT_NE(style & WS_THICKFRAME, 0u);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0u);
}

TEST_F(LogbookWindowTest, ColumnsShowUsualTextsWholeAndAllFitTheWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const struct {
        LogbookColumn column;
        const wchar_t* text;
    } usual[] = {
        {LogbookColumn::Date, L"2026-03-07"},
        {LogbookColumn::ReportNumber, L"REP61236.TXT"},
        {LogbookColumn::Airline, L"Kormira Island Airways"},
        {LogbookColumn::Flight, L"QX71234"},
        {LogbookColumn::Aircraft, L"Boeing 737-800"},
        {LogbookColumn::Aircraft, L"Beech Baron 58"},
        {LogbookColumn::From, L"Kormira Intl (KRM)"},
        {LogbookColumn::To, L"Port Ysele Harbour"},
        {LogbookColumn::DepartureTime, L"Departure"},
        {LogbookColumn::TimeEnroute, L"En route"},
        {LogbookColumn::Fuel, L"12500"},
        {LogbookColumn::Rules, L"VFR/IFR"},
        {LogbookColumn::AirTime, L"12:47"},
        {LogbookColumn::BlockTime, L"13:05"},
        {LogbookColumn::Landing, L"\x2212"
                                 L"1250 fpm"},
        {LogbookColumn::Flown, L"6520 nm"},
    };
    const HWND table = TheLogbookWindow->Table();
    const HDC canvas = GetDC(table);
    const HGDIOBJ previous =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(table, WM_GETFONT, 0, 0)));
    // A list view keeps a margin of about 6 pixels on either side of a cell's text.
    constexpr int kMargins = 12;
    for (const auto& cell : usual) {
        SIZE extent{};
        GetTextExtentPoint32W(canvas, cell.text, lstrlenW(cell.text), &extent);
        EXPECT_LE(extent.cx + kMargins,
                  SendMessageW(table, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(cell.column), 0))
            << Utf8(cell.text);
    }
    SelectObject(canvas, previous);
    ReleaseDC(table, canvas);
    // The report's columns in sight; the flight's own follow them.
    int widths = 0;
    for (std::size_t column = 0; column < static_cast<std::size_t>(kFirstFlownColumn); ++column)
        widths += static_cast<int>(SendMessageW(table, LVM_GETCOLUMNWIDTH, column, 0));
    RECT client{};
    GetClientRect(table, &client);
    EXPECT_LE(widths, client.right - GetSystemMetrics(SM_CXVSCROLL))
        << "the fuel and the rules need no scrolling";
}

// The map window paints the layout the forms lay out, point for point. (What it shows, how it follows
// the selection, the saving and the closing are a shared scenario.)
TEST_F(LogbookWindowTest, TheMapPaintsItsLayout) {
    WriteFlightsBetweenAirportsOfTheMap();
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    Click(InLogbook("MapButton"));
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    const HWND map = TheLogbookWindow->MapWindow()->Map();

    ClickRow(0); // the newest: NZAA to PHNL, selected
    const forms::flightmap::MapPicture layout = TheLogbookWindow->MapWindow()->Layout();
    ASSERT_FALSE(layout.Routes().empty());

    // The map's painting, taken the way the chart's is: into a bitmap of its size.
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, layout.Width, layout.Height);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(canvas, bitmap);
    SendMessageW(map, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    for (const forms::flightmap::MapDot& dot : layout.Dots()) {
        const int x = static_cast<int>(std::lround(dot.Centre.X));
        const int y = static_cast<int>(std::lround(dot.Centre.Y));
        EXPECT_EQ(GetPixel(canvas, x, y), win32::InkColour(dot.Colour)) << x << "," << y;
    }
    const forms::flightmap::MapPoint middle =
        layout.Routes().back().Points[layout.Routes().back().Points.size() / 2];
    EXPECT_EQ(
        GetPixel(canvas, static_cast<int>(std::lround(middle.X)), static_cast<int>(std::lround(middle.Y))),
        win32::InkColour(forms::flightmap::MapInk::Selected));
    for (const forms::flightmap::MapText& text : layout.Texts()) {
        int inked = 0;
        for (int y = static_cast<int>(text.Top); y < static_cast<int>(text.Top + text.Height); ++y)
            for (int x = static_cast<int>(text.Left); x < static_cast<int>(text.Left + text.Width); ++x)
                inked += GetPixel(canvas, x, y) == win32::InkColour(text.Colour) ? 1 : 0;
        EXPECT_GT(inked, 5) << text.Text;
    }
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);
}

} // namespace
} // namespace pimalorvesta
