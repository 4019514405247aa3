#include "LogbookFlights.h"
#include "LogbookWindowScenario.h"
#include "Win32WindowTest.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "forms/LogbookChart.h"
#include "report/ReportLayout.h"
#include "ui/win32/GdiDrawing.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <chrono>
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

using Names = std::vector<std::string>;

using testing::LogbookFileBytes;
using testing::LogbookFlight;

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

    static std::wstring WideTextOf(HWND control) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static HWND ReportTextWindow() { return FindWindowA("PimalorvestaReportText", nullptr); }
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

TEST_F(LogbookWindowTest, EnterOnARowShowsTheReportInAWindowOverTheLogbookClosedByItsButtonOrEscape) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    PressKey(TheLogbookWindow->Table(), VK_RETURN);
    HWND shown = ReportTextWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Utf8(WideTextOf(shown)), "REP00002.TXT");
    EXPECT_EQ(GetWindow(shown, GW_OWNER), TheLogbookWindow->Handle()) << "it stays over the logbook";
    RECT logbook{};
    RECT report{};
    GetWindowRect(TheLogbookWindow->Handle(), &logbook);
    GetWindowRect(shown, &report);
    const POINT middle{(report.left + report.right) / 2, (report.top + report.bottom) / 2};
    EXPECT_TRUE(PtInRect(&logbook, middle)) << "in the middle of the logbook, not in a corner of the screen";
    const HWND close = FindWindowExA(shown, nullptr, "BUTTON", "Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(IsWindowVisible(close));
    Click(close);
    EXPECT_EQ(ReportTextWindow(), nullptr);

    Click(InLogbook("ShowButton"));
    shown = ReportTextWindow();
    ASSERT_NE(shown, nullptr);
    PressKey(GetWindow(shown, GW_CHILD), VK_ESCAPE);
    EXPECT_EQ(ReportTextWindow(), nullptr) << "Escape in the text closes it";
    Click(InLogbook("ShowButton"));
    ASSERT_NE(ReportTextWindow(), nullptr);
    PressKey(FindWindowExA(ReportTextWindow(), nullptr, "BUTTON", "Close"), VK_RETURN);
    EXPECT_EQ(ReportTextWindow(), nullptr) << "Enter on its Close button closes it";
}

TEST_F(LogbookWindowTest, TheWindowGrowsAsThePilotResizesItAndOpensAtThatSizeAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(TheLogbookWindow->Handle(), GWL_STYLE));
    EXPECT_NE(style & WS_THICKFRAME, 0u);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0u);
    EXPECT_EQ(ClientSize(TheLogbookWindow->Handle()).cx, forms::LogbookForm::kWindow.ClientWidth);
    const RECT tableBefore = Win32WindowTest::PlaceOf(TheLogbookWindow->Table());
    const RECT closeBefore = Win32WindowTest::PlaceOf(InLogbook("CloseButton"));
    const RECT showBefore = Win32WindowTest::PlaceOf(InLogbook("ShowButton"));

    RECT outer{};
    GetWindowRect(TheLogbookWindow->Handle(), &outer);
    SetWindowPos(TheLogbookWindow->Handle(), nullptr, 0, 0, outer.right - outer.left + 120,
                 outer.bottom - outer.top + 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClientSize(TheLogbookWindow->Handle()).cx, forms::LogbookForm::kWindow.ClientWidth + 120);
    const RECT table = Win32WindowTest::PlaceOf(TheLogbookWindow->Table());
    EXPECT_EQ(table.right - table.left, tableBefore.right - tableBefore.left + 120);
    EXPECT_EQ(table.bottom - table.top, tableBefore.bottom - tableBefore.top + 100);
    EXPECT_EQ(Win32WindowTest::PlaceOf(InLogbook("CloseButton")).left, closeBefore.left + 120);
    EXPECT_EQ(Win32WindowTest::PlaceOf(InLogbook("CloseButton")).top, closeBefore.top + 100);
    EXPECT_EQ(Win32WindowTest::PlaceOf(InLogbook("ShowButton")).left, showBefore.left);
    EXPECT_EQ(Win32WindowTest::PlaceOf(InLogbook("ShowButton")).top, showBefore.top + 100);

    // Never smaller than the form.
    SetWindowPos(TheLogbookWindow->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClientSize(TheLogbookWindow->Handle()).cx, forms::LogbookForm::kWindow.ClientWidth);
    EXPECT_EQ(ClientSize(TheLogbookWindow->Handle()).cy, forms::LogbookForm::kWindow.ClientHeight);

    SetWindowPos(TheLogbookWindow->Handle(), nullptr, 0, 0, outer.right - outer.left + 60,
                 outer.bottom - outer.top + 40, SWP_NOMOVE | SWP_NOZORDER);
    Click(InLogbook("CloseButton"));
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName),
              std::to_string(forms::LogbookForm::kWindow.ClientWidth + 60) + "\r\n" +
                  std::to_string(forms::LogbookForm::kWindow.ClientHeight + 40) + "\r\n");
    // The next run's logbook window.
    const LogbookWindow again(*m_program, m_desktop, testing::FixedToday);
    EXPECT_EQ(ClientSize(again.Handle()).cx, forms::LogbookForm::kWindow.ClientWidth + 60);
    EXPECT_EQ(ClientSize(again.Handle()).cy, forms::LogbookForm::kWindow.ClientHeight + 40);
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

// The map window paints the layout the forms lay out, point for point, follows the selection and
// saves what it shows as a PNG picture.
TEST_F(LogbookWindowTest, TheMapPaintsItsLayoutFollowsTheSelectionAndSavesAPicture) {
    ReportEntries hop = LogbookFlight("Cessna", "01");
    hop.Departure = "EDDF Frankfurt/Main";
    hop.Destination = "LSZH";
    WriteBytes("REP00001.TXT", LogbookFileBytes(hop, "REP00001.TXT", {2024, 1, 15}));
    hop.Departure = "NZAA";
    hop.Destination = "PHNL";
    WriteBytes("REP00002.TXT", LogbookFileBytes(hop, "REP00002.TXT", {2024, 3, 2}));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(TheLogbookWindow->MapWindow(), nullptr);
    Click(InLogbook("MapButton"));
    ASSERT_NE(TheLogbookWindow->MapWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(TheLogbookWindow->MapWindow()->Handle()));
    const HWND map = TheLogbookWindow->MapWindow()->Map();

    ClickRow(0); // the newest: NZAA to PHNL
    const forms::flightmap::MapPicture layout = TheLogbookWindow->MapWindow()->Layout();
    ASSERT_EQ(layout.Routes.size(), 2u);
    ASSERT_EQ(layout.Dots.size(), 4u);
    EXPECT_EQ(layout.Routes.back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.LongitudeSpan, 360.0) << "zoomed to the flights";

    // The map's painting, taken the way the chart's is: into a bitmap of its size.
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, layout.Width, layout.Height);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(canvas, bitmap);
    SendMessageW(map, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    for (const forms::flightmap::MapDot& dot : layout.Dots) {
        const int x = static_cast<int>(std::lround(dot.Centre.X));
        const int y = static_cast<int>(std::lround(dot.Centre.Y));
        EXPECT_EQ(GetPixel(canvas, x, y), MapColour(dot.Colour)) << x << "," << y;
    }
    const forms::flightmap::MapPoint middle =
        layout.Routes.back().Points[layout.Routes.back().Points.size() / 2];
    EXPECT_EQ(
        GetPixel(canvas, static_cast<int>(std::lround(middle.X)), static_cast<int>(std::lround(middle.Y))),
        MapColour(forms::flightmap::MapInk::Selected));
    for (const forms::flightmap::MapText& text : layout.Texts) {
        int inked = 0;
        for (int y = static_cast<int>(text.Top); y < static_cast<int>(text.Top + text.Height); ++y)
            for (int x = static_cast<int>(text.Left); x < static_cast<int>(text.Left + text.Width); ++x)
                inked += GetPixel(canvas, x, y) == MapColour(text.Colour) ? 1 : 0;
        EXPECT_GT(inked, 5) << text.Text;
    }
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);

    ClickRow(1);
    EXPECT_EQ(TheLogbookWindow->MapWindow()->Layout().Texts.front().Text, "EDDF")
        << "the selected flight's idents first";

    m_desktop.QueueAnswer("map.png");
    Click(TheLogbookWindow->MapWindow()->SaveButton());
    EXPECT_EQ(m_desktop.Events().back(),
              "ask file: Save map as picture | logbook-map.png | PNG pictures (*.png) | in " +
                  AbsoluteName("."));
    const std::string png = ReadBytes("map.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const auto bigEndian = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), layout.Width);
    EXPECT_EQ(bigEndian(20), layout.Height);

    SendMessageW(TheLogbookWindow->MapWindow()->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(TheLogbookWindow->MapWindow()->Handle())) << "closing only hides it";
}

} // namespace
} // namespace pimalorvesta
