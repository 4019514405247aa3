// The windows on displays of any scale. These tests run in the window tests' own run, at 96 dpi, and
// again under Wine set to 120, 144 and 192 dpi (run_dpi_under_wine.sh); each run names the DPI it set
// in PIMALORVESTA_TEST_DPI.
#include "Win32WindowTest.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace pimalorvesta {
namespace {

using win32::Scaled;

// The DPI the system was set to for this run; 96 when the run names none.
int DpiOfThisRun() {
    const char* dpi = std::getenv("PIMALORVESTA_TEST_DPI");
    return dpi == nullptr ? 96 : std::atoi(dpi);
}

LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// How wide a text is in the control's own font.
LONG TextWidth(HWND control, const char* text) {
    const HDC canvas = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(canvas, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(canvas, previous);
    ReleaseDC(control, canvas);
    return extent.cx;
}

SIZE SizeOf(const RECT& place) {
    return SIZE{place.right - place.left, place.bottom - place.top};
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP facts{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(facts), &facts) == 0)
        return SIZE{0, 0};
    return SIZE{facts.bmWidth, facts.bmHeight};
}

// A bitmap's pixels as 32-bit colours, top row first.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap) {
    const SIZE size = BitmapSize(bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = size.cx;
    format.bmiHeader.biHeight = -size.cy;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The width a control leaves its caption: a push button its face inside the raised edge and the focus
// frame, a radio button what is right of its circle, a frame what is between the corners its title
// starts and ends at; a label all of it.
LONG CaptionRoom(forms::ControlFamily family, LONG width, int dpi) {
    switch (family) {
    case forms::ControlFamily::Button:
        return width - 2 * Scaled(3, dpi);
    case forms::ControlFamily::RadioButton:
        return width - Scaled(13 + 3, dpi);
    case forms::ControlFamily::GroupBox:
        return width - 2 * Scaled(6, dpi);
    default:
        return width;
    }
}

class DpiScalingTest : public testing::Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        WriteBytes("pilot.dat", testing::kPilotFile);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        MakeLogbook();
    }

    void TearDown() override {
        if (HWND text = FindWindowA("PimalorvestaReportText", nullptr))
            DestroyWindow(text);
        Win32WindowTest::TearDown();
    }

    // Every control of the window where the form puts it at the DPI, in the form's font at that DPI,
    // with room for its whole caption in that font, and a picture control showing a bitmap of exactly
    // its size at the DPI.
    template <typename Form> static void ExpectLaidOutAt(const win32::FormWindow& window, int dpi) {
        SCOPED_TRACE(Form::kWindow.Caption);
        EXPECT_EQ(window.Dpi(), dpi);
        for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
            SCOPED_TRACE(Form::kControls[index].Name);
            const HWND handle = window.ControlHandle(static_cast<int>(index));
            const RECT place = PlaceOf(handle);
            const SIZE size = SizeOf(place);
            forms::ControlFacts control = Form::kControls[index];
            if constexpr (std::is_same_v<Form, forms::LogbookForm>) {
                // The logbook, which the pilot may resize, stretches its form over whatever client area
                // its frame leaves it (Wine's frames at a DPI it was not started with are a few pixels
                // off what the system computes).
                const SIZE client = ClientSize(window.Handle());
                control.Place = forms::StretchedPlace(
                    control.Place, forms::LogbookStretch(static_cast<forms::LogbookControl>(index)),
                    std::max(0, MulDiv(client.cx, 96, dpi) - Form::kWindow.ClientWidth),
                    std::max(0, MulDiv(client.cy, 96, dpi) - Form::kWindow.ClientHeight));
            }
            EXPECT_EQ(place.left, Scaled(control.Place.X, dpi));
            EXPECT_EQ(place.top, Scaled(control.Place.Y, dpi));
            switch (control.Family) {
            case forms::ControlFamily::Picture: {
                const auto shown =
                    reinterpret_cast<HBITMAP>(SendMessageA(handle, STM_GETIMAGE, IMAGE_BITMAP, 0));
                const SIZE bitmap = BitmapSize(shown);
                EXPECT_EQ(bitmap.cx, Scaled(control.Place.Width, dpi));
                EXPECT_EQ(bitmap.cy, Scaled(control.Place.Height, dpi));
                EXPECT_EQ(size.cx, bitmap.cx);
                EXPECT_EQ(size.cy, bitmap.cy);
                break;
            }
            case forms::ControlFamily::Label:
                EXPECT_GE(size.cx, Scaled(control.Place.Width, dpi));
                EXPECT_EQ(size.cy, Scaled(control.Place.Height, dpi));
                break;
            case forms::ControlFamily::ComboBox:
                EXPECT_EQ(size.cx, Scaled(control.Place.Width, dpi));
                break;
            default:
                EXPECT_EQ(size.cx, Scaled(control.Place.Width, dpi));
                EXPECT_EQ(size.cy, Scaled(control.Place.Height, dpi));
                break;
            }
            const bool showsText = control.Family != forms::ControlFamily::Picture &&
                                   control.Family != forms::ControlFamily::ScrollBar &&
                                   control.Family != forms::ControlFamily::Panel;
            if (showsText) {
                const LOGFONTA font = FontOf(handle);
                const bool smallPrint =
                    control.Family == forms::ControlFamily::Label && font.lfWeight >= FW_BOLD;
                EXPECT_EQ(font.lfHeight, -Scaled(smallPrint ? 9 : 13, dpi));
            }
            const char* caption = control.Family == forms::ControlFamily::Label ||
                                          control.Family == forms::ControlFamily::Button ||
                                          control.Family == forms::ControlFamily::RadioButton ||
                                          control.Family == forms::ControlFamily::GroupBox
                                      ? control.Text
                                      : "";
            if (caption[0] != '\0') {
                EXPECT_LE(TextWidth(handle, caption), CaptionRoom(control.Family, size.cx, dpi))
                    << '"' << caption << "\" in a control " << size.cx << " pixels wide";
            }
        }
    }

    // The table and the chart stand in their frames' places in the window's font, and the table's columns
    // have their widths at the DPI, each wide enough for its title.
    static void ExpectLogbooksOwnControlsAt(int dpi, const std::vector<int>& columnWidths) {
        using C = forms::LogbookControl;
        for (const auto& [own, frame] : {std::pair{TheLogbookWindow->Table(), C::FlightTable},
                                         std::pair{TheLogbookWindow->Chart(), C::HoursChart}}) {
            const RECT place = PlaceOf(own);
            const RECT frameplace = PlaceOf(TheLogbookWindow->ControlHandle(static_cast<int>(frame)));
            EXPECT_EQ(place.left, frameplace.left);
            EXPECT_EQ(place.top, frameplace.top);
            EXPECT_EQ(place.right, frameplace.right);
            EXPECT_EQ(place.bottom, frameplace.bottom);
        }
        EXPECT_EQ(FontOf(TheLogbookWindow->Table()).lfHeight, -Scaled(13, dpi));
        EXPECT_EQ(FontOf(TheLogbookWindow->Chart()).lfHeight, -Scaled(13, dpi));
        const auto header =
            reinterpret_cast<HWND>(SendMessageW(TheLogbookWindow->Table(), LVM_GETHEADER, 0, 0));
        for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
            SCOPED_TRACE(column);
            const auto width =
                static_cast<int>(SendMessageW(TheLogbookWindow->Table(), LVM_GETCOLUMNWIDTH, column, 0));
            EXPECT_EQ(width, columnWidths[column]);
            char title[64] = {};
            HDITEMA item{};
            item.mask = HDI_TEXT;
            item.pszText = title;
            item.cchTextMax = sizeof(title);
            SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
            // The header keeps a margin of three edges' width either side of a title.
            EXPECT_LE(TextWidth(header, title), width - 2 * Scaled(6, dpi)) << title;
        }
    }

    static std::vector<int> ColumnWidthsAt(int dpi) {
        std::vector<int> widths;
        for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
            widths.push_back(Scaled(ColumnFacts(static_cast<LogbookColumn>(column)).Width, dpi));
        return widths;
    }

    static std::vector<int> ColumnWidths() {
        std::vector<int> widths;
        for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
            widths.push_back(
                static_cast<int>(SendMessageW(TheLogbookWindow->Table(), LVM_GETCOLUMNWIDTH, column, 0)));
        return widths;
    }
};

TEST_F(DpiScalingTest, WindowsAreTheFormsScaledToTheDisplaysDpiWithRoomForEveryCaption) {
    const int dpi = DpiOfThisRun();
    ASSERT_EQ(win32::DpiOf(Form1->Handle()), dpi) << "the windows do not run at the DPI of this run";
    // The program file tells Windows that it follows each monitor's DPI, so that Windows never stretches
    // its windows: the settings as the system reads them from the manifest. (Wine gives every program the
    // display's DPI, so the windows' DPI alone would not show it.)
    const auto setting = [](const wchar_t* space, const wchar_t* name) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (QueryActCtxSettingsW(0, nullptr, space, name, value, std::size(value), &written) == FALSE)
            return std::wstring(L"(none)");
        return std::wstring(value);
    };
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");

    const struct {
        const win32::FormWindow* window;
        forms::WindowFacts form;
    } windows[] = {{Form1, forms::TForm1Form::kWindow},
                   {Form2, forms::TForm2Form::kWindow},
                   {TheLogbookWindow, forms::LogbookForm::kWindow}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.form.Caption);
        const SIZE client = ClientSize(window.window->Handle());
        EXPECT_EQ(client.cx, Scaled(window.form.ClientWidth, dpi));
        EXPECT_EQ(client.cy, Scaled(window.form.ClientHeight, dpi));
        // Asked for its size at its own DPI, the window names the one it has.
        SIZE asked{};
        ASSERT_TRUE(SendMessageA(window.window->Handle(), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                 reinterpret_cast<LPARAM>(&asked)));
        RECT outer{};
        GetWindowRect(window.window->Handle(), &outer);
        EXPECT_EQ(asked.cx, outer.right - outer.left);
        EXPECT_EQ(asked.cy, outer.bottom - outer.top);
    }
    ExpectLaidOutAt<forms::TForm1Form>(*Form1, dpi);
    ExpectLaidOutAt<forms::TForm2Form>(*Form2, dpi);
    ExpectLaidOutAt<forms::LogbookForm>(*TheLogbookWindow, dpi);
    ExpectLogbooksOwnControlsAt(dpi, ColumnWidthsAt(dpi));

    // The window that shows a report file as written.
    TheLogbookWindow->ShowReportText(Utf8Text{"REP00001.TXT"}, Utf8Text{"Aircraft: Cessna\n"});
    const HWND text = FindWindowA("PimalorvestaReportText", nullptr);
    ASSERT_NE(text, nullptr);
    RECT outer{};
    GetWindowRect(text, &outer);
    EXPECT_EQ(outer.right - outer.left, Scaled(620, dpi));
    EXPECT_EQ(outer.bottom - outer.top, Scaled(560, dpi));
    EXPECT_EQ(FontOf(GetWindow(text, GW_CHILD)).lfHeight, -Scaled(13, dpi));
}

TEST_F(DpiScalingTest, PicturesAreTheDrawingsForTheNearestScale) {
    const int dpi = DpiOfThisRun();
    const struct {
        HWND control;
        const char* resource;
    } pictures[] = {{InMain("Image1"), "BACKGROUND"}, {InReport("Image1"), "LOGO"}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.resource);
        const auto shown =
            reinterpret_cast<HBITMAP>(SendMessageA(picture.control, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(shown, nullptr);
        const int scale = win32::PictureScale(dpi);
        const std::string name =
            std::string(picture.resource) + (scale == 100 ? "" : "_" + std::to_string(scale));
        const auto drawing = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(drawing, nullptr) << name;
        const SIZE drawn = BitmapSize(drawing);
        const SIZE size = BitmapSize(shown);
        if (drawn.cx == size.cx && drawn.cy == size.cy) {
            // The drawing itself, pixel for pixel, where it has the control's size.
            EXPECT_EQ(PixelsOf(shown), PixelsOf(drawing)) << name;
        } else {
            // Between two drawings, the larger one brought down to the control: never one enlarged.
            EXPECT_GT(drawn.cx, size.cx) << name;
            EXPECT_GT(drawn.cy, size.cy) << name;
        }
        DeleteObject(drawing);
    }
}

// A 24-bit bitmap file of 40 x 30 pixels, each of its own colour.
std::string PilotsBitmapFile() {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    constexpr int kRow = kWidth * 3; // a multiple of 4, as rows must be
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + kRow * kHeight;
    info.biSize = sizeof(info);
    info.biWidth = kWidth;
    info.biHeight = kHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            bytes += {static_cast<char>(x * 6), static_cast<char>(y * 8), static_cast<char>(100)};
    }
    return bytes;
}

TEST_F(DpiScalingTest, APilotsOwnBackgroundIsEnlargedByTheScaleFromItsOwnPixels) {
    const int dpi = DpiOfThisRun();
    WriteBytes("background.bmp", PilotsBitmapFile());
    ASSERT_TRUE(Form1->ShowPictureFile(forms::TForm1Control::Image1, "background.bmp"));
    const HWND control = InMain("Image1");
    const auto shownOf = [control] {
        return reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    };
    const SIZE size = BitmapSize(shownOf());
    EXPECT_EQ(size.cx, Scaled(40, dpi));
    EXPECT_EQ(size.cy, Scaled(30, dpi));
    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, size.cx);
    EXPECT_EQ(place.bottom, size.cy);
    const std::vector<std::uint32_t> shown = PixelsOf(shownOf());
    if (dpi == 96) {
        // Unscaled, the file's own pixels.
        const auto file = static_cast<HBITMAP>(
            LoadImageA(nullptr, "background.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(shown, PixelsOf(file));
        DeleteObject(file);
    }

    // Scaled again from the file's pixels, not from the picture of the other DPI: back at this DPI it is
    // the same picture.
    const int other = dpi == 96 ? 120 : dpi == 144 ? 192 : 144;
    for (const int newDpi : {other, dpi}) {
        RECT outer{};
        GetWindowRect(Form1->Handle(), &outer);
        SendMessageA(Form1->Handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                     reinterpret_cast<LPARAM>(&outer));
        const SIZE now = BitmapSize(shownOf());
        EXPECT_EQ(now.cx, Scaled(40, newDpi));
        EXPECT_EQ(now.cy, Scaled(30, newDpi));
    }
    EXPECT_EQ(PixelsOf(shownOf()), shown);
}

// Which drawing suits a DPI: the nearest of 100, 150 and 200 %, the larger one when halfway.
TEST(PictureScaleTest, TakesTheNearestDrawing) {
    const struct {
        int dpi;
        int percent;
    } cases[] = {{72, 100},  {96, 100},  {119, 100}, {120, 150}, {144, 150},
                 {167, 150}, {168, 200}, {192, 200}, {288, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(win32::PictureScale(c.dpi), c.percent) << c.dpi;
}

TEST_F(DpiScalingTest, AMoveToAMonitorOfAnotherDpiLaysTheWindowsOutAgainAtTheSizeTheSystemSuggests) {
    const int dpi = DpiOfThisRun();
    // Another DPI whose windows fit on the run's screen.
    const int other = dpi == 96 ? 120 : dpi == 144 ? 192 : 144;
    // A column the pilot widened keeps its share of the table.
    SendMessageW(TheLogbookWindow->Table(), LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(Scaled(200, dpi), 0));
    std::vector<int> widened = ColumnWidths();
    ASSERT_EQ(widened[2], Scaled(200, dpi));

    const auto moveTo = [](const win32::FormWindow& window, const forms::WindowFacts& form, int newDpi) {
        RECT outer{};
        GetWindowRect(window.Handle(), &outer);
        const SIZE size =
            win32::OuterSize(Scaled(form.ClientWidth, newDpi), Scaled(form.ClientHeight, newDpi),
                             static_cast<DWORD>(GetWindowLongPtrA(window.Handle(), GWL_STYLE)),
                             static_cast<DWORD>(GetWindowLongPtrA(window.Handle(), GWL_EXSTYLE)), newDpi);
        RECT suggested{outer.left + 10, outer.top + 20, outer.left + 10 + size.cx, outer.top + 20 + size.cy};
        SendMessageA(window.Handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT now{};
        GetWindowRect(window.Handle(), &now);
        EXPECT_EQ(now.left, suggested.left);
        EXPECT_EQ(now.top, suggested.top);
        EXPECT_EQ(now.right, suggested.right);
        EXPECT_EQ(now.bottom, suggested.bottom);
    };

    int from = dpi;
    for (const int newDpi : {other, dpi}) {
        SCOPED_TRACE(newDpi);
        moveTo(*Form1, forms::TForm1Form::kWindow, newDpi);
        moveTo(*Form2, forms::TForm2Form::kWindow, newDpi);
        moveTo(*TheLogbookWindow, forms::LogbookForm::kWindow, newDpi);
        ExpectLaidOutAt<forms::TForm1Form>(*Form1, newDpi);
        ExpectLaidOutAt<forms::TForm2Form>(*Form2, newDpi);
        ExpectLaidOutAt<forms::LogbookForm>(*TheLogbookWindow, newDpi);
        for (int& width : widened)
            width = MulDiv(width, newDpi, from);
        ExpectLogbooksOwnControlsAt(newDpi, widened);
        from = newDpi;
    }
    // Back at the DPI it started with, every window is as it was made.
    if (dpi == 96) {
        ExpectControlsAsTheFormSays<forms::TForm1Form>(*Form1);
        ExpectControlsAsTheFormSays<forms::TForm2Form>(*Form2);
        ExpectControlsAsTheFormSays<forms::LogbookForm>(*TheLogbookWindow);
    }
}

// A window with one label narrower than its caption, as a form laid out with a narrower font than the
// system's leaves it.
class NarrowLabelWindow : public win32::FormWindow {
public:
    static constexpr const char* kCaption = "A caption much wider than the label";
    static constexpr win32::WindowDefinition kWindow{"Narrow label", 300, 60};
    static constexpr win32::ControlDefinition kControls[] = {
        {0,
         "Label1",
         win32::ControlKind::Label,
         nullptr,
         {8, 8, 40, 13},
         kCaption,
         "",
         0,
         nullptr,
         win32::ControlFont::Normal,
         false,
         true,
         false,
         false,
         false,
         {"", "", -1, -1}},
    };

    NarrowLabelWindow() : FormWindow(kWindow, kControls, COLOR_BTNFACE, "PimalorvestaNarrowLabelTest") {}

private:
    void Click(int /*id*/) override {}
    void TextChange(int /*id*/) override {}
    void ArrowChange(int /*id*/, int /*position*/) override {}
    void CloseRequest() override {}
};

// A label grows to its whole caption in the window's font, as made and again after a move to another DPI.
TEST_F(DpiScalingTest, ALabelNarrowerThanItsCaptionGrowsToItsCaption) {
    const int dpi = DpiOfThisRun();
    const int other = dpi == 96 ? 120 : 96;
    NarrowLabelWindow window;
    const HWND label = window.ControlHandle(0);
    for (const int at : {dpi, other}) {
        SCOPED_TRACE(at);
        if (at != window.Dpi()) {
            RECT outer{};
            GetWindowRect(window.Handle(), &outer);
            SendMessageA(window.Handle(), WM_DPICHANGED, MAKEWPARAM(at, at),
                         reinterpret_cast<LPARAM>(&outer));
        }
        ASSERT_EQ(window.Dpi(), at);
        const LONG caption = TextWidth(label, NarrowLabelWindow::kCaption);
        ASSERT_GT(caption, Scaled(40, at));
        const RECT place = PlaceOf(label);
        EXPECT_EQ(place.left, Scaled(8, at));
        EXPECT_EQ(place.right - place.left, caption);
        EXPECT_EQ(place.bottom - place.top, Scaled(13, at));
    }
}

} // namespace
} // namespace pimalorvesta
