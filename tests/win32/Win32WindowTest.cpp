#include "Win32WindowTest.h"

#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace pimalorvesta::testing {

CalendarDate FixedToday() {
    return {2024, 3, 9};
}

void Win32WindowTest::StartProgram() {
    Form1 = new TForm1(m_profile, m_desktop);
    Form2 = new TForm2(m_profile, m_desktop, m_numbers, FixedToday);
    Form1->Show();
}

void Win32WindowTest::StartReport() {
    WriteBytes("pilot.dat", kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain("Button1"));
    ASSERT_TRUE(Form2->IsVisible());
}

void Win32WindowTest::TearDown() {
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
    TakeQuitMessage();
    TempWorkingDirTest::TearDown();
}

namespace {

// The control of that name in the window's form, as the tests name controls like the form does.
template <typename Form> HWND ControlNamed(const win32::FormWindow& window, const char* name) {
    for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
        if (std::string(Form::kControls[index].Name) == name)
            return window.ControlHandle(static_cast<int>(index));
    }
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

} // namespace

HWND Win32WindowTest::InMain(const char* name) {
    return ControlNamed<forms::TForm1Form>(*Form1, name);
}

HWND Win32WindowTest::InReport(const char* name) {
    return ControlNamed<forms::TForm2Form>(*Form2, name);
}

std::string Win32WindowTest::TextOf(HWND control) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), length + 1)));
    return text;
}

bool Win32WindowTest::IsShown(HWND window) {
    return IsWindowVisible(window) != FALSE;
}

SIZE Win32WindowTest::ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

void Win32WindowTest::Click(HWND button) {
    SendMessageA(button, BM_CLICK, 0, 0);
}

void Win32WindowTest::TypeOver(HWND control, const std::string& text) {
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32WindowTest::ClickArrow(HWND bar, Arrow arrow, int times) {
    for (int i = 0; i < times; ++i) {
        SendMessageA(GetParent(bar), WM_VSCROLL, MAKEWPARAM(arrow == Arrow::Up ? SB_LINEUP : SB_LINEDOWN, 0),
                     reinterpret_cast<LPARAM>(bar));
        SendMessageA(GetParent(bar), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
    }
}

int Win32WindowTest::PositionOf(HWND bar) {
    return GetScrollPos(bar, SB_CTL);
}

bool Win32WindowTest::TakeQuitMessage() {
    MSG message{};
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

} // namespace pimalorvesta::testing
