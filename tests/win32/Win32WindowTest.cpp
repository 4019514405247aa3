#include "Win32WindowTest.h"

#include "common/WideText.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <cstddef>
#include <cstring>
// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
// clang-format on
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace pimalorvesta::testing {

CalendarDate FixedToday() {
    return {2024, 3, 9};
}

void Win32WindowTest::StartProgram() {
    m_maker = std::make_unique<Win32WindowMaker>();
    m_program = std::make_unique<forms::Program>(*m_maker, m_profile, m_desktop, m_numbers, FixedToday);
    m_program->Start();
    ASSERT_NE(Form1, nullptr);
}

LogbookWindow* Win32WindowTest::MakeLogbook() {
    if (m_program == nullptr) {
        ADD_FAILURE() << "the program has not started";
        return nullptr;
    }
    m_program->Logbook();
    return TheLogbookWindow;
}

void Win32WindowTest::DestroyWindows() {
    m_program.reset();
    m_maker.reset();
}

void Win32WindowTest::StartReport() {
    WriteBytes("pilot.dat", kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain("Button1"));
    ASSERT_TRUE(Form2->IsVisible());
}

void Win32WindowTest::TearDown() {
    DestroyWindows();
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

namespace {

// Delivers what waits in the thread's queue as the program's message loop does: the dialog keys first,
// then the control.
void DeliverPostedMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (win32::HandleDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

void Win32WindowTest::TypeKeys(HWND control, const std::string& text) {
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
    TypeKeysHere(control, text);
}

void Win32WindowTest::TypeKeysHere(HWND control, const std::string& text) {
    // The focus is given only when it is elsewhere: an edit control that takes it selects its text.
    if (GetFocus() != control)
        SetFocus(control);
    for (const char character : text)
        PostMessageA(control, WM_CHAR, static_cast<unsigned char>(character), 1);
    DeliverPostedMessages();
}

void Win32WindowTest::PressKey(HWND focus, UINT key, KeyOrigin origin) {
    SetFocus(focus);
    // A repeat count of one, and bit 24 for an extended key; the key's release sets bits 30 and 31.
    const LPARAM flags = 1 | (origin == KeyOrigin::Extended ? LPARAM{1} << 24 : 0);
    PostMessageA(focus, WM_KEYDOWN, key, flags);
    PostMessageA(focus, WM_KEYUP, key, flags | static_cast<LPARAM>(0xC0000000));
    DeliverPostedMessages();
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

std::string Win32WindowTest::AsWindowsName(std::string name) {
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + name;
}

void Win32WindowTest::DropFiles(HWND window, POINT at, const std::vector<std::string>& files,
                                DropNames kind) {
    std::string names;
    for (const std::string& file : files) {
        if (kind == DropNames::Narrow) {
            names += file + '\0';
        } else {
            const std::wstring wide = ToWide(file) + L'\0';
            names.append(reinterpret_cast<const char*>(wide.c_str()), wide.size() * sizeof(wchar_t));
        }
    }
    names.append(kind == DropNames::Narrow ? 1 : sizeof(wchar_t), '\0');
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fNC = FALSE;
    drop->fWide = kind == DropNames::Wide;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// The shell gives a drop to the nearest window, from the one under the mouse up, that takes files.
bool Win32WindowTest::DropFromTheShell(HWND under, const std::vector<std::string>& files) {
    HWND target = under;
    while (target != nullptr && (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0)
        target = GetParent(target);
    if (target == nullptr)
        return false;
    RECT place{};
    GetWindowRect(under, &place);
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ScreenToClient(target, &middle);
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(AsWindowsName(file));
    DropFiles(target, middle, names, DropNames::Wide);
    return true;
}

int Win32WindowTest::PositionOf(HWND bar) {
    return GetScrollPos(bar, SB_CTL);
}

namespace {

BOOL CALLBACK CollectHintWindow(HWND window, LPARAM found) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof(className));
    if (std::string(className) == TOOLTIPS_CLASSA)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

} // namespace

std::optional<std::string> Win32WindowTest::HintOver(HWND window, HWND control) {
    std::vector<HWND> tooltips;
    EnumThreadWindows(GetCurrentThreadId(), &CollectHintWindow, reinterpret_cast<LPARAM>(&tooltips));
    for (HWND tooltip : tooltips) {
        // The ANSI getter stops at 80 characters; the wide one gives the whole hint.
        wchar_t text[256] = {};
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text;
        if (SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE)
            continue;
        tool.lpszText = text;
        SendMessageW(tooltip, TTM_GETTEXTW, sizeof(text) / sizeof(text[0]), reinterpret_cast<LPARAM>(&tool));
        char hint[256] = {};
        WideCharToMultiByte(CP_ACP, 0, text, -1, hint, sizeof(hint), nullptr, nullptr);
        return std::string(hint);
    }
    return std::nullopt;
}

RECT Win32WindowTest::PlaceOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool Win32WindowTest::TakeQuitMessage() {
    MSG message{};
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

} // namespace pimalorvesta::testing
