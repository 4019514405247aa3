/*
 * Carries out the scenarios' steps by sending native windows the messages that a mouse, a keyboard
 * or a title bar would give them, and reads the results back from the controls. HandleOf turns a
 * Control or Window into a handle, and for an unknown one it records a test failure and gives
 * null. A sent message is handled before the step returns, but work that runs on timers needs the
 * message loops in PumpUntilTheLogbookHasRead and RunUntil. The logbook and map steps share the
 * global TheLogbookWindow, so OpenLogbook comes before them.
 */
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

// Tests the index against the form's own table of controls, so an index meant for a larger form is
// caught before it is used.
template <typename Form> bool IsControlOf(int index) {
    return index >= 0 && index < static_cast<int>(std::size(Form::kControls));
}

// An unmade window is recorded as a failure that does not stop the test, so callers must still
// handle the null.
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

// The same index means different controls in different windows, so it is tested against the table
// of the control's own window before that form is asked for a handle. A bad index or an unmade
// window gives null and a recorded failure that names the index.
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

// Both Enter keys share one virtual key; KeyOnThePad supplies the difference between them. Escape
// leaves the switch for the last return, so every path gives a value.
UINT VirtualKey(Key key) {
    switch (key) {
    case Key::Enter:
    case Key::KeypadEnter:
        return VK_RETURN;
    case Key::Space:
        return VK_SPACE;
    case Key::Tab:
        return VK_TAB;
    case Key::Delete:
        return VK_DELETE;
    case Key::Backspace:
        return VK_BACK;
    case Key::Escape:
        break;
    }
    return VK_ESCAPE;
}

// The number pad's Enter is the main one sent as an extended key, as are the keys of the block beside
// the letters (Delete among them).
bool KeyOnThePad(Key key) {
    return key == Key::KeypadEnter || key == Key::Delete;
}

// A drop-down box takes the keyboard in its edit part.
HWND EditPartOf(HWND control) {
    char className[16] = {};
    GetClassNameA(control, className, sizeof(className));
    // A drop-down box that only offers its list has no child window, so the box itself is the one
    // to take the keys.
    const HWND editPart = std::string(className) == "ComboBox" ? GetWindow(control, GW_CHILD) : nullptr;
    return editPart != nullptr ? editPart : control;
}

// The entries of a drop-down box or of a list, by the control's messages for their count, a length and
// a text.
std::vector<std::string> EntriesOf(HWND control, UINT count, UINT length, UINT text) {
    std::vector<std::string> entries;
    // A control that does not know the count message answers with zero or a negative number, and
    // the loop then gives an empty result.
    const LRESULT entryCount = SendMessageA(control, count, 0, 0);
    for (LRESULT i = 0; i < entryCount; ++i) {
        // The buffer has one byte more than the length, as the control writes a terminating zero.
        // An entry of 4 characters gets 5 bytes, and the resize to the count the control returns
        // cuts it back to 4.
        std::string entry(
            static_cast<std::size_t>(SendMessageA(control, length, static_cast<WPARAM>(i), 0)) + 1, '\0');
        entry.resize(static_cast<std::size_t>(
            SendMessageA(control, text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()))));
        entries.push_back(entry);
    }
    return entries;
}

// Gives null for an unmade window, after FormOf has recorded the failure.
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

void ScenarioTest::TypeKeysOver(Control control, const std::string& text) {
    TypeKeys(EditPartOf(HandleOf(control)), text);
}

void ScenarioTest::TypeKeysAtTheCursor(Control control, const std::string& text) {
    TypeKeysHere(EditPartOf(HandleOf(control)), text);
}

// Paste replaces the selection, here none, with the clipboard's text, as this does.
void ScenarioTest::PasteAtTheCursor(Control control, const std::string& text) {
    // TRUE makes the change one that the edit control can undo.
    SendMessageA(EditPartOf(HandleOf(control)), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ScenarioTest::PutCursorAt(Control control, int position) {
    // The same number for start and end selects nothing and only places the cursor: 3 puts it
    // between the third and the fourth character.
    SendMessageA(EditPartOf(HandleOf(control)), EM_SETSEL, static_cast<WPARAM>(position), position);
}

// With nothing selected the start and the end are both the cursor's position; with a selection
// this gives its end. The two pointers are used because the message's own return value holds only
// 16 bits for each.
int ScenarioTest::CursorOf(Control control) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(EditPartOf(HandleOf(control)), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

void ScenarioTest::TypeAndFinish(Control control, const std::string& text) {
    const HWND handle = HandleOf(control);
    // The control has to hold the focus first, or moving the focus away below would not count as
    // leaving it.
    SetFocus(handle);
    TypeOver(handle, text);
    // Leaving for the report's first field finishes the editing; Wine hands the focus on through the
    // message loop.
    SetFocus(Form2->ControlHandle(static_cast<int>(forms::TForm2Control::Edit1)));
}

void ScenarioTest::ClickOn(Control control) {
    Click(HandleOf(control));
}

// The extended flag is what tells the number pad's Enter from the main one, since both arrive as
// VK_RETURN.
void ScenarioTest::Press(Control control, Key key) {
    PressKey(EditPartOf(HandleOf(control)), VirtualKey(key),
             KeyOnThePad(key) ? KeyOrigin::Extended : KeyOrigin::Main);
}

void ScenarioTest::ClickArrowOf(Control control, ArrowDirection arrow, int times) {
    ClickArrow(HandleOf(control), arrow == ArrowDirection::Up ? Arrow::Up : Arrow::Down, times);
}

std::string ScenarioTest::Read(Control control) {
    return TextOf(HandleOf(control));
}

// Asks the box itself, so the list need not be open; OpenListOf reads the dropped list's own
// window instead.
std::vector<std::string> ScenarioTest::ItemsOf(Control control) {
    return EntriesOf(HandleOf(control), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// CB_SETCURSEL tells nobody; a pick in the list tells the box's window, as here.
void ScenarioTest::Choose(Control control, int item) {
    const HWND box = HandleOf(control);
    // An item past the end gives CB_ERR, and the step ends here without telling the window of a
    // choice that was not made.
    ASSERT_NE(SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0), CB_ERR);
    // Laid out as the system sends it: the control's id in the low word, the notification in the
    // high word and the box's handle in lParam.
    SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
}

namespace {

// The list a drop-down box drops, a window of its own.
HWND ListOfTheBox(HWND box) {
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is set before the call.
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(box, &info) != FALSE ? info.hwndList : nullptr;
}

} // namespace

// Leaves the list open, as ClickInOpenListOf needs it. The box must say it is dropped and its list
// must really be in sight; otherwise the answer is no value, which differs from an open list
// without entries.
std::optional<std::vector<std::string>> ScenarioTest::OpenListOf(Control control) {
    const HWND box = HandleOf(control);
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    const HWND list = ListOfTheBox(box);
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE || list == nullptr ||
        IsWindowVisible(list) == FALSE)
        return std::nullopt;
    return EntriesOf(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

// The press and release of the mouse on the entry, as the mouse gives them to the open list.
void ScenarioTest::ClickInOpenListOf(Control control, int item) {
    const HWND list = ListOfTheBox(HandleOf(control));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(IsWindowVisible(list), FALSE) << "the list is not open";
    RECT entry{};
    // The rectangle is in the list's client coordinates, the same that the mouse messages below
    // carry.
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&entry)),
              LB_ERR);
    RECT client{};
    GetClientRect(list, &client);
    const POINT middle{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2};
    // An entry scrolled out of the list still has a rectangle, but outside the client area, where
    // a mouse could not click it.
    ASSERT_NE(PtInRect(&client, middle), FALSE) << "the entry is out of sight";
    const LPARAM at = MAKELPARAM(middle.x, middle.y);
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

bool ScenarioTest::ListIsOpen(Control control) {
    return SendMessageW(HandleOf(control), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

int ScenarioTest::PositionOf(Control control) {
    return Win32WindowTest::PositionOf(HandleOf(control));
}

bool ScenarioTest::IsChecked(Control control) {
    // A box in the undetermined third state counts as not checked.
    return SendMessageA(HandleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ScenarioTest::IsShown(Control control) {
    return Win32WindowTest::IsShown(HandleOf(control));
}

bool ScenarioTest::IsEnabled(Control control) {
    // Looks at the control's own state only; a disabled parent window does not show here.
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
    // The empty caption for an unmade window comes with the failure recorded by FormOf.
    return form == nullptr ? std::string() : form->Caption();
}

WindowSize ScenarioTest::ClientSizeOf(Window window) {
    const SIZE size = ClientSize(HandleOf(window));
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

// As the pilot's drag of the border: the window's outer size is the client size asked plus its frame.
void ScenarioTest::ResizeTo(Window window, WindowSize size) {
    const HWND handle = HandleOf(window);
    RECT outer{};
    RECT client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    // The frame is the outer size less the client size. For an outer 416 by 339 around a client
    // 400 by 300, asking for 500 by 400 sets 516 by 439. A client rectangle starts at 0, so its
    // right and bottom are its size. The flags keep the window where it is, both on the screen and
    // in the stacking order.
    SetWindowPos(handle, nullptr, 0, 0, size.width + (outer.right - outer.left) - client.right,
                 size.height + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

void ScenarioTest::CloseByTitleBar(Window window) {
    // Sent and not posted, so the window has dealt with the closing before the scenario's next
    // step.
    SendMessageA(HandleOf(window), WM_CLOSE, 0, 0);
}

void ScenarioTest::ExpectTheProgramGoesOnWith(Window window) {
    // A destroyed window fails here, whether its handle is dead or HandleOf has only null to give.
    EXPECT_TRUE(IsWindow(HandleOf(window)));
    EXPECT_FALSE(TakeQuitMessage());
}

Place ScenarioTest::PlaceOf(Control control) {
    const RECT place = Win32WindowTest::PlaceOf(HandleOf(control));
    // Turns the edges into a corner and a size: left 10, top 20, right 110 and bottom 45 become
    // 10, 20, 100 and 25.
    return {static_cast<int>(place.left), static_cast<int>(place.top),
            static_cast<int>(place.right - place.left), static_cast<int>(place.bottom - place.top)};
}

std::optional<std::string> ScenarioTest::HintOf(Control control) {
    return HintOver(HandleOf(control.window), HandleOf(control));
}

bool ScenarioTest::DropFilesOn(Control control, const std::vector<std::string>& files) {
    return DropFromTheShell(HandleOf(control), files);
}

bool ScenarioTest::DropFilesOn(Window window, const std::vector<std::string>& files) {
    return DropFromTheShell(HandleOf(window), files);
}

void ScenarioTest::FetchSimBriefPlansWith(HttpsFetcher& fetcher) {
    m_program->ReportBehaviour()->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
}

namespace {

// Delivers the thread's messages, the logbook's timer among them, until the reading is over.
void PumpUntilTheLogbookHasRead(const forms::LogbookPresenter& logbook) {
    // A steady clock, so that a change of the system's time neither shortens nor lengthens the
    // minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (logbook.Reading() && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        // Empties the queue before the reading is looked at again; the pause after it keeps the
        // loop from taking the whole processor.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
    // A failed assertion leaves only this function, so its callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to hear of it.
    ASSERT_FALSE(logbook.Reading()) << "the reading did not end within a minute";
}

} // namespace

// Opens the window through the main window's own button and returns only when the reading is over,
// so a scenario can read the cells straight away.
void ScenarioTest::OpenLogbook() {
    ClickOn(In(forms::TForm1Control::Button5));
    ASSERT_NE(TheLogbookWindow, nullptr);
    ASSERT_TRUE(TheLogbookWindow->IsVisible());
    ASSERT_NO_FATAL_FAILURE(PumpUntilTheLogbookHasRead(*m_program->Logbook()));
}

// Null until a logbook window is made. The plain pointer serves for comparing and gives no access
// to the window.
const void* ScenarioTest::LogbookWindowMade() {
    return TheLogbookWindow;
}

void ScenarioTest::ActivateLogbook() {
    ASSERT_NE(TheLogbookWindow, nullptr);
    // The presenter is told directly, so the step does not depend on Windows really bringing the
    // window to the front. Activation can start a new reading, hence the wait.
    m_program->Logbook()->Activated();
    ASSERT_NO_FATAL_FAILURE(PumpUntilTheLogbookHasRead(*m_program->Logbook()));
}

namespace {

// Replaces each UTF-16 unit outside ASCII with a question mark, so the result is as long as the
// wide text and can be compared byte by byte.
std::string Narrow(const std::wstring& wide) {
    std::string text;
    for (const wchar_t c : wide)
        text += static_cast<char>(c < 0x80 ? c : '?');
    return text;
}

std::wstring WideTextOf(HWND control) {
    // One place more than the length, for the terminating zero. The length Windows gives may be
    // larger than the text, so the resize goes by the count really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

Place ScenarioTest::PlaceOfTheTable() {
    if (TheLogbookWindow == nullptr) {
        ADD_FAILURE() << "the logbook is not made";
        // A real table cannot have a negative size, so this place is not mistaken for a measured
        // one.
        return {-1, -1, -1, -1};
    }
    const RECT place = Win32WindowTest::PlaceOf(TheLogbookWindow->Table());
    return {static_cast<int>(place.left), static_cast<int>(place.top),
            static_cast<int>(place.right - place.left), static_cast<int>(place.bottom - place.top)};
}

void ScenarioTest::PressOnTheTable(Key key) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    PressKey(TheLogbookWindow->Table(), VirtualKey(key),
             KeyOnThePad(key) ? KeyOrigin::Extended : KeyOrigin::Main);
}

WindowSize ScenarioTest::ClientSizeOfTheNextRunsLogbook() {
    // The next run's window is made as the program makes it; the program's own stays the one shown.
    LogbookWindow* const shown = TheLogbookWindow;
    WindowSize size{-1, -1};
    {
        LogbookWindow next;
        // Declared after the window it is given, so it is destroyed first, while that window still
        // exists.
        forms::LogbookPresenter behaviour(next, *m_program, m_desktop, ".", FixedToday);
        next.Listen(behaviour);
        behaviour.Start();
        const SIZE client = ClientSize(next.Handle());
        size = {static_cast<int>(client.cx), static_cast<int>(client.cy)};
    }
    // Put back only after the block has destroyed the second window, so neither its making nor its
    // end leaves the global changed for later steps.
    TheLogbookWindow = shown;
    return size;
}

// Gives one text for each row, in the order the table shows them, so a scenario sees the effect of
// sorting. An unmade logbook gives an empty list.
std::vector<std::string> ScenarioTest::CellsOf(LogbookColumn column) {
    std::vector<std::string> cells;
    if (TheLogbookWindow == nullptr)
        return cells;
    const int rows = static_cast<int>(SendMessageW(TheLogbookWindow->Table(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        // Zeroed anew for each row, so a cell that cannot be read gives an empty text and not the
        // row before it. Longer cells are cut at 255 characters.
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
    // The count of 2 converts the rectangle's two corners from the header's coordinates to the
    // table's.
    MapWindowPoints(header, table, reinterpret_cast<POINT*>(&inTable), 2);
    RECT client{};
    GetClientRect(table, &client);
    // The pixels to scroll, negative for left. With a client 600 wide, a column from 580 to 660
    // gives 60, one from -40 to 30 gives -40, and one wholly in view gives 0.
    const int dx = inTable.right > client.right ? inTable.right - client.right
                   : inTable.left < 0           ? inTable.left
                                                : 0;
    if (dx != 0) {
        SendMessageW(table, LVM_SCROLL, static_cast<WPARAM>(dx), 0);
        // Asked again after the scroll, so the click goes to where the column is now.
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&place));
    }
    // The middle of the header cell keeps clear of its edges, where a press would start a change
    // of the column's width.
    const LPARAM point = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(header, WM_LBUTTONUP, 0, point);
}

namespace {

// Null before the logbook is made; the callers take that as a header without columns.
HWND HeaderOfTheTable() {
    return TheLogbookWindow == nullptr
               ? nullptr
               : reinterpret_cast<HWND>(SendMessageW(TheLogbookWindow->Table(), LVM_GETHEADER, 0, 0));
}

} // namespace

std::vector<std::string> ScenarioTest::HeaderTitles() {
    std::vector<std::string> titles;
    const HWND header = HeaderOfTheTable();
    const int count = header == nullptr ? 0 : static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        wchar_t text[128] = {};
        HDITEMW item{};
        // The mask says which fields the header fills; without HDI_TEXT the buffer would stay
        // empty.
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = static_cast<int>(std::size(text));
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        titles.push_back(FromWide(text));
    }
    return titles;
}

// Gives the first column whose header carries an arrow, with true for the arrow that points up, or
// no value when no column carries one.
std::optional<WindowDriver::SortMark> ScenarioTest::SortMarkOfTheHeader() {
    const HWND header = HeaderOfTheTable();
    const int count = header == nullptr ? 0 : static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0)
            return SortMark{static_cast<LogbookColumn>(index), (item.fmt & HDF_SORTUP) != 0};
    }
    return std::nullopt;
}

// The row selected and focused, as a click leaves it.
void ScenarioTest::ClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    LVITEMW item{};
    // The mask limits the change to these two bits, and the row's other state bits stay as they
    // are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(TheLogbookWindow->Table(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// A double click on the row's first cell, as the mouse gives it to the list view.
void ScenarioTest::DoubleClickRow(int row) {
    ClickRow(row);
    RECT place{};
    // This message reads the kind of rectangle wanted from the left field and then overwrites it
    // with the result, so it has to be set before the call.
    place.left = LVIR_BOUNDS;
    SendMessageW(TheLogbookWindow->Table(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
    // Twenty pixels in from the row's left edge, to land in the first cell, and halfway down the
    // row.
    const LPARAM point = MAKELPARAM(place.left + 20, (place.top + place.bottom) / 2);
    SendMessageW(TheLogbookWindow->Table(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(TheLogbookWindow->Table(), WM_LBUTTONUP, 0, point);
}

std::vector<MonthBar> ScenarioTest::ChartBars() {
    return TheLogbookWindow == nullptr ? std::vector<MonthBar>() : TheLogbookWindow->ChartBars();
}

// Finds the report by its window class among the top-level windows and gives its title, its text
// and whether it lies over the logbook.
std::optional<WindowDriver::ShownReport> ScenarioTest::ShownReportWindow() {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    if (shown == nullptr)
        return std::nullopt;
    bool over = false;
    // Over means two things at once: the logbook owns the report, and the report's middle lies
    // inside the logbook. A report from 300 to 700 has its middle at 500, inside a logbook from
    // 100 to 900.
    if (TheLogbookWindow != nullptr && GetWindow(shown, GW_OWNER) == TheLogbookWindow->Handle()) {
        RECT logbook{};
        RECT report{};
        GetWindowRect(TheLogbookWindow->Handle(), &logbook);
        GetWindowRect(shown, &report);
        const POINT middle{(report.left + report.right) / 2, (report.top + report.bottom) / 2};
        over = PtInRect(&logbook, middle) != FALSE;
    }
    return ShownReport{Narrow(WideTextOf(shown)), Narrow(WideTextOf(GetWindow(shown, GW_CHILD))), over};
}

void ScenarioTest::CloseShownReportWindow() {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    ASSERT_NE(shown, nullptr);
    SendMessageW(shown, WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, so it has been handled by now and the window can be looked for at once.
    EXPECT_EQ(FindWindowA("PimalorvestaReportText", nullptr), nullptr);
}

// The report window closes while it handles the message that closes it.
bool ScenarioTest::ShownReportWindowIsClosed() {
    return FindWindowA("PimalorvestaReportText", nullptr) == nullptr;
}

namespace {

// A missing or hidden button is recorded as a failure. A hidden one is still returned, so only a
// null needs handling by the callers.
HWND CloseButtonOfShownReport() {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    const HWND close = shown == nullptr ? nullptr : FindWindowExA(shown, nullptr, "BUTTON", "Close");
    if (close == nullptr || IsWindowVisible(close) == FALSE)
        ADD_FAILURE() << "no report shown with a Close button in sight";
    return close;
}

} // namespace

void ScenarioTest::ClickCloseButtonOfShownReport() {
    if (const HWND close = CloseButtonOfShownReport())
        Click(close);
}

void ScenarioTest::PressInShownReport(ShownReportPart part, Key key) {
    const HWND shown = FindWindowA("PimalorvestaReportText", nullptr);
    ASSERT_NE(shown, nullptr);
    // The text is the report window's first child; the other part is its Close button.
    const HWND target =
        part == ShownReportPart::Text ? GetWindow(shown, GW_CHILD) : CloseButtonOfShownReport();
    ASSERT_NE(target, nullptr);
    PressKey(target, VirtualKey(key), KeyOnThePad(key) ? KeyOrigin::Extended : KeyOrigin::Main);
}

// The map is reached through the logbook window, so both must exist. The other map steps ask this
// first, before they use the pointer.
bool ScenarioTest::MapWindowMade() {
    return TheLogbookWindow != nullptr && TheLogbookWindow->MapWindow() != nullptr;
}

bool ScenarioTest::MapWindowIsShown() {
    return MapWindowMade() && IsWindowVisible(TheLogbookWindow->MapWindow()->Handle()) != FALSE;
}

forms::flightmap::MapPicture ScenarioTest::MapLayout() {
    if (!MapWindowMade()) {
        ADD_FAILURE() << "no map window";
        return {};
    }
    return TheLogbookWindow->MapWindow()->Layout();
}

void ScenarioTest::ClickSaveOnTheMap() {
    ASSERT_TRUE(MapWindowMade());
    Click(TheLogbookWindow->MapWindow()->SaveButton());
}

void ScenarioTest::CloseTheMapByTitleBar() {
    ASSERT_TRUE(MapWindowMade());
    SendMessageW(TheLogbookWindow->MapWindow()->Handle(), WM_CLOSE, 0, 0);
}

// Runs the message loop, as the program does, until done says so; bounded.
bool ScenarioTest::RunUntil(const std::function<bool()>& done) {
    // At most 2000 turns with a pause of 10 ms each, so false comes after 20 seconds or somewhat
    // more.
    for (int i = 0; i < 2000; ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Asked after the queue is emptied, so the effects of the messages just delivered already
        // count.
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
