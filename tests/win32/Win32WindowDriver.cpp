#include "ScenarioTest.h"
#include "common/WideText.h"
#include "forms/ReportWindowBehaviour.h"
#include "forms/SimBriefFetch.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <chrono>
#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace pimalorvesta::testing {
namespace {

template <typename Form> bool IsControlOf(int index) {
    return index >= 0 && index < static_cast<int>(std::size(Form::kControls));
}

win32::FormWindow* FormOf(Window window) {
    win32::FormWindow* form = nullptr;
    switch (window) {
    case Window::Main:
        form = Form1;
        break;
    case Window::Report:
        form = Form2;
        break;
    case Window::Logbook:
        form = TheLogbookWindow;
        break;
    }
    if (form == nullptr)
        ADD_FAILURE() << "the window is not made";
    return form;
}

HWND HandleOf(Control control) {
    const bool known = control.window == Window::Main     ? IsControlOf<forms::TForm1Form>(control.index)
                       : control.window == Window::Report ? IsControlOf<forms::TForm2Form>(control.index)
                                                          : IsControlOf<forms::LogbookForm>(control.index);
    const win32::FormWindow* form = FormOf(control.window);
    const HWND handle = known && form != nullptr ? form->ControlHandle(control.index) : nullptr;
    if (handle == nullptr)
        ADD_FAILURE() << "no control of id " << control.index;
    return handle;
}

HWND HandleOf(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form == nullptr ? nullptr : form->Handle();
}

} // namespace

std::string ScenarioTest::ShortDateOfTheFixedDay() const {
    return "3/9/2024";
}

void ScenarioTest::TypeInto(Control control, const std::string& text) {
    TypeOver(HandleOf(control), text);
}

void ScenarioTest::TypeAndFinish(Control control, const std::string& text) {
    const HWND handle = HandleOf(control);
    SetFocus(handle);
    TypeOver(handle, text);
    // Leaving for the report's first field finishes the editing; Wine hands the focus on through the
    // message loop.
    SetFocus(Form2->ControlHandle(static_cast<int>(forms::TForm2Control::Edit1)));
}

void ScenarioTest::ClickOn(Control control) {
    Click(HandleOf(control));
}

void ScenarioTest::Press(Control control, Key key) {
    PressKey(HandleOf(control), key == Key::Enter ? VK_RETURN : key == Key::Space ? VK_SPACE : VK_TAB);
}

void ScenarioTest::ClickArrowOf(Control control, ArrowDirection arrow, int times) {
    ClickArrow(HandleOf(control), arrow == ArrowDirection::Up ? Arrow::Up : Arrow::Down, times);
}

std::string ScenarioTest::Read(Control control) {
    return TextOf(HandleOf(control));
}

std::vector<std::string> ScenarioTest::ItemsOf(Control control) {
    const HWND box = HandleOf(control);
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string item(static_cast<std::size_t>(SendMessageA(box, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
        item.resize(static_cast<std::size_t>(
            SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// CB_SETCURSEL tells nobody; a pick in the list tells the box's window, as here.
void ScenarioTest::Choose(Control control, int item) {
    const HWND box = HandleOf(control);
    ASSERT_NE(SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0), CB_ERR);
    SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
}

int ScenarioTest::PositionOf(Control control) {
    return Win32WindowTest::PositionOf(HandleOf(control));
}

bool ScenarioTest::IsChecked(Control control) {
    return SendMessageA(HandleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ScenarioTest::IsShown(Control control) {
    return Win32WindowTest::IsShown(HandleOf(control));
}

bool ScenarioTest::IsEnabled(Control control) {
    return IsWindowEnabled(HandleOf(control)) != FALSE;
}

bool ScenarioTest::HasFocus(Control control) {
    return GetFocus() == HandleOf(control);
}

bool ScenarioTest::IsShown(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form != nullptr && form->IsVisible();
}

std::string ScenarioTest::CaptionOf(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form == nullptr ? std::string() : form->Caption();
}

WindowSize ScenarioTest::ClientSizeOf(Window window) {
    const SIZE size = ClientSize(HandleOf(window));
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

void ScenarioTest::CloseByTitleBar(Window window) {
    SendMessageA(HandleOf(window), WM_CLOSE, 0, 0);
}

void ScenarioTest::ExpectTheProgramGoesOnWith(Window window) {
    EXPECT_TRUE(IsWindow(HandleOf(window)));
    EXPECT_FALSE(TakeQuitMessage());
}

Place ScenarioTest::PlaceOf(Control control) {
    const RECT place = Win32WindowTest::PlaceOf(HandleOf(control));
    return {static_cast<int>(place.left), static_cast<int>(place.top),
            static_cast<int>(place.right - place.left), static_cast<int>(place.bottom - place.top)};
}

std::optional<std::string> ScenarioTest::HintOf(Control control) {
    return HintOver(HandleOf(control.window), HandleOf(control));
}

void ScenarioTest::FetchSimBriefPlansWith(HttpsFetcher& fetcher) {
    m_program->ReportBehaviour()->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
}

namespace {

// Delivers the thread's messages, the logbook's timer among them, until the reading is over.
void PumpUntilTheLogbookHasRead() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (TheLogbookWindow->Presenter().Reading() && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
    ASSERT_FALSE(TheLogbookWindow->Presenter().Reading()) << "the reading did not end within a minute";
}

} // namespace

void ScenarioTest::OpenLogbook() {
    ClickOn(In(forms::TForm1Control::Button5));
    ASSERT_NE(TheLogbookWindow, nullptr);
    ASSERT_TRUE(TheLogbookWindow->IsVisible());
    ASSERT_NO_FATAL_FAILURE(PumpUntilTheLogbookHasRead());
}

const void* ScenarioTest::LogbookWindowMade() {
    return TheLogbookWindow;
}

void ScenarioTest::ActivateLogbook() {
    ASSERT_NE(TheLogbookWindow, nullptr);
    TheLogbookWindow->Presenter().Activated();
    ASSERT_NO_FATAL_FAILURE(PumpUntilTheLogbookHasRead());
}

namespace {

std::string Narrow(const std::wstring& wide) {
    std::string text;
    for (const wchar_t c : wide)
        text += static_cast<char>(c < 0x80 ? c : '?');
    return text;
}

std::wstring WideTextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

std::vector<std::string> ScenarioTest::CellsOf(LogbookColumn column) {
    std::vector<std::string> cells;
    if (TheLogbookWindow == nullptr)
        return cells;
    const int rows = static_cast<int>(SendMessageW(TheLogbookWindow->Table(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        wchar_t buffer[256] = {};
        LVITEMW item{};
        item.iSubItem = static_cast<int>(column);
        item.pszText = buffer;
        item.cchTextMax = static_cast<int>(std::size(buffer));
        SendMessageW(TheLogbookWindow->Table(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        // In UTF-8 as the Qt table gives them: the flight's figures carry a minus sign.
        cells.push_back(FromWide(buffer));
    }
    return cells;
}

// A click on a column's header, as the mouse gives it to the header control.
void ScenarioTest::ClickHeaderOf(LogbookColumn column) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    const HWND table = TheLogbookWindow->Table();
    const auto header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
    RECT place{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&place));
    // A column out of sight is scrolled into it first, as the pilot does.
    RECT inTable = place;
    MapWindowPoints(header, table, reinterpret_cast<POINT*>(&inTable), 2);
    RECT client{};
    GetClientRect(table, &client);
    const int dx = inTable.right > client.right ? inTable.right - client.right
                   : inTable.left < 0           ? inTable.left
                                                : 0;
    if (dx != 0) {
        SendMessageW(table, LVM_SCROLL, static_cast<WPARAM>(dx), 0);
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&place));
    }
    const LPARAM point = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(header, WM_LBUTTONUP, 0, point);
}

// The row selected and focused, as a click leaves it.
void ScenarioTest::ClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(TheLogbookWindow->Table(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// A double click on the row's first cell, as the mouse gives it to the list view.
void ScenarioTest::DoubleClickRow(int row) {
    ClickRow(row);
    RECT place{};
    place.left = LVIR_BOUNDS;
    SendMessageW(TheLogbookWindow->Table(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
    const LPARAM point = MAKELPARAM(place.left + 20, (place.top + place.bottom) / 2);
    SendMessageW(TheLogbookWindow->Table(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(TheLogbookWindow->Table(), WM_LBUTTONUP, 0, point);
}

std::vector<MonthBar> ScenarioTest::ChartBars() {
    return TheLogbookWindow == nullptr ? std::vector<MonthBar>() : TheLogbookWindow->ChartBars();
}

std::optional<WindowDriver::ShownReport> ScenarioTest::ShownReportWindow() {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    if (shown == nullptr)
        return std::nullopt;
    return ShownReport{Narrow(WideTextOf(shown)), Narrow(WideTextOf(GetWindow(shown, GW_CHILD)))};
}

void ScenarioTest::CloseShownReportWindow() {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    ASSERT_NE(shown, nullptr);
    SendMessageW(shown, WM_CLOSE, 0, 0);
    EXPECT_EQ(FindWindowA("PimalorvestaReportText", nullptr), nullptr);
}

// Runs the message loop, as the program does, until done says so; bounded.
bool ScenarioTest::RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

forms::SimulatorPanel& ScenarioTest::SimulatorPanel() {
    return m_program->ReportBehaviour()->Simulator();
}

} // namespace pimalorvesta::testing
