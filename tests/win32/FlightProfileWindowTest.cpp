// The selected flight's profile in the Windows logbook window: the panel draws the layout the forms lay
// out, in the system's colours, and tells a screen reader what it shows.
#include "LogbookWindowScenario.h"
#include "RecordedClimb.h"
#include "Win32WindowTest.h"
#include "common/WideText.h"
#include "forms/FlightProfile.h"
#include "logbook/FlightGpx.h"
#include "ui/win32/GdiDrawing.h"
#include "ui/win32/Logbook.h"

#include <gtest/gtest.h>
#include <string>

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

namespace pimalorvesta {
namespace {

using FlightProfileWindowTest = testing::LogbookWindowScenario;

using testing::ClimbAndDescent;

// What a screen reader hears as the control's description.
std::string DescriptionOf(HWND control) {
    IAccessible* accessible = nullptr;
    // On success the caller owns a reference to the accessible object, which the Release further
    // down gives back; the early return holds none.
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr)
        return "(no accessible object)";
    // CHILDID_SELF asks about the control as a whole, not about an element inside it.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::string description;
    // Compared with S_OK because S_FALSE also counts as success but means there is no description;
    // the result then stays empty. The length comes from the BSTR itself.
    if (accessible->get_accDescription(self, &text) == S_OK && text != nullptr)
        description = FromWide(text, SysStringLen(text));
    // SysFreeString accepts null, so this line serves both outcomes; the text has been converted
    // into a string of its own by now.
    SysFreeString(text);
    accessible->Release();
    return description;
}

// The panel's picture as WM_PRINTCLIENT draws it into a 32-bit bitmap.
class Picture {
public:
    // Paints the window once, so the pixels are those of this moment: after another row is
    // selected a new Picture is needed.
    explicit Picture(HWND window) {
        GetClientRect(window, &m_area);
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = m_area.right;
        // A negative height puts the first row at the top: a panel 200 pixels high gives -200.
        format.bmiHeader.biHeight = -m_area.bottom;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_canvas = CreateCompatibleDC(nullptr);
        m_picture = CreateDIBSection(m_canvas, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A new memory DC holds a bitmap of a single pixel, so the panel-sized one has to be
        // selected before the panel paints.
        m_previousPicture = SelectObject(m_canvas, m_picture);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_canvas), PRF_CLIENT);
        // Measured in the panel's font, as the panel measures it.
        m_previousFont =
            SelectObject(m_canvas, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    }
    // The earlier objects go back first, since a bitmap still selected into a DC cannot be
    // deleted. The font belongs to the panel and is only deselected.
    ~Picture() {
        SelectObject(m_canvas, m_previousFont);
        SelectObject(m_canvas, m_previousPicture);
        DeleteObject(m_picture);
        DeleteDC(m_canvas);
    }
    // A copy would delete the same bitmap and DC a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // A point outside the bitmap gives CLR_INVALID, which equals no real colour.
    COLORREF At(int x, int y) const { return GetPixel(m_canvas, x, y); }
    HDC Canvas() const { return m_canvas; }
    const RECT& Area() const { return m_area; }

private:
    RECT m_area{};
    HDC m_canvas = nullptr;
    HBITMAP m_picture = nullptr;
    HGDIOBJ m_previousPicture = nullptr;
    HGDIOBJ m_previousFont = nullptr;
};

TEST_F(FlightProfileWindowTest, ThePanelDrawsTheSelectedFlightsLayoutAndReadsItToAScreenReader) {
    // Only this report gets a recorded flight; REP00001.TXT stays without one for the last part of
    // the test.
    WriteFlightGpx(GpxNameFor("REP00002.TXT"), ClimbAndDescent());
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const HWND panel = TheLogbookWindow->ProfileChart();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TheLogbookWindow->Profile().Message, forms::kNoFlightSelected);
    EXPECT_EQ(DescriptionOf(panel), forms::kNoFlightSelected);

    ClickRow(0); // 2024-03-02, REP00002.TXT
    ASSERT_EQ(TheLogbookWindow->Profile().Points.size(), 61u);
    const Picture picture(panel);
    ASSERT_GT(picture.Area().right, 0);
    // Laid out again from the same profile, size and font as the panel uses; a difference in one
    // of them would shift the shapes away from the pixels compared below.
    const forms::Drawing drawing =
        forms::LayOutFlightProfile(TheLogbookWindow->Profile(), picture.Area().right, picture.Area().bottom,
                                   win32::GdiTextMeasure(picture.Canvas()));
    const COLORREF marked = win32::InkColour(forms::Ink::Marked);
    const COLORREF text = win32::InkColour(forms::Ink::Text);
    const COLORREF paper = win32::InkColour(forms::Ink::Paper);
    // With equal colours an empty panel would pass for a drawn line.
    ASSERT_NE(marked, paper);
    const int plotTop = testing::ExpectTheProfileDrawnAsLaidOut(
        drawing, [&](int x, int y) { return picture.At(x, y); }, marked, text);
    ASSERT_GT(plotTop, 0);
    EXPECT_EQ(picture.At(picture.Area().right / 2, plotTop - 2), paper);
    EXPECT_EQ(DescriptionOf(panel), forms::FlightProfileText(TheLogbookWindow->Profile()));
    // A fixed phrase, because the comparison above takes its expected text from the same profile
    // and would not notice a height missing from both.
    EXPECT_NE(DescriptionOf(panel).find("highest 20,000 ft"), std::string::npos);

    // A report without its .gpx: the panel says so and draws no line.
    ClickRow(1);
    EXPECT_EQ(TheLogbookWindow->Profile().Message, "REP00001.TXT has no flight recorded beside it.");
    // The first picture still holds the flight drawn before.
    const Picture without(panel);
    EXPECT_EQ(without.At(without.Area().right / 2, without.Area().bottom / 2), paper);
}

} // namespace
} // namespace pimalorvesta
