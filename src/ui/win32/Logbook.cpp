#include "ui/win32/Logbook.h"

#include "common/WideText.h"
#include "forms/ChartText.h"
#include "forms/LogbookChart.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/GdiDrawing.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace pimalorvesta {

LogbookWindow* TheLogbookWindow = nullptr;

namespace {

using C = forms::LogbookControl;

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kTickTimer = 1;
constexpr int kTableId = 2000;
constexpr const char* kChartClass = "PimalorvestaHoursChart";
constexpr const char* kChartFontProperty = "PimalorvestaFont";
constexpr const char* kReportTextClass = "PimalorvestaReportText";
constexpr UINT_PTR kTableSubclassId = 2;
// The report text window's Close button, which Escape presses too, and its size at 96 dpi.
constexpr int kCloseButtonWidth = 86;
constexpr int kCloseButtonHeight = 27;
constexpr int kReportTextMargin = 8;
// The report text window's outer size and its fixed-width font's pixel size, at 96 dpi.
constexpr int kReportTextWidth = 620;
constexpr int kReportTextHeight = 560;
constexpr int kReportTextFontPixels = 13;

// Multi-line edit controls break lines at CR LF only.
std::string WithCarriageReturns(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// The place of a control in its window's client area.
RECT PlaceOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void RegisterClassOnce(const char* name, WNDPROC procedure, int background) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoExA(instance, name, &windowClass) != FALSE)
        return;
    windowClass = WNDCLASSEXA{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(background);
    windowClass.lpszClassName = name;
    if (RegisterClassExA(&windowClass) == 0)
        throw std::runtime_error(std::string("Cannot register the window class ") + name);
}

HFONT ReportTextFont(int dpi) {
    return CreateFontA(-win32::Scaled(kReportTextFontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, "Courier New");
}

// Gives the box its font at a DPI and deletes the one it had.
void SetReportTextFont(HWND box, int dpi) {
    const auto previous = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(ReportTextFont(dpi)), TRUE);
    if (previous != nullptr)
        DeleteObject(previous);
}

// Places the text box and the Close button below it for the window's client area.
void PlaceReportText(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int dpi = win32::DpiOf(window);
    const int margin = win32::Scaled(kReportTextMargin, dpi);
    const int buttonWidth = win32::Scaled(kCloseButtonWidth, dpi);
    const int buttonHeight = win32::Scaled(kCloseButtonHeight, dpi);
    const int boxHeight = std::max(0, static_cast<int>(client.bottom) - buttonHeight - 2 * margin);
    if (HWND box = GetDlgItem(window, IDOK))
        MoveWindow(box, 0, 0, client.right, boxHeight, TRUE);
    if (HWND close = GetDlgItem(window, IDCANCEL))
        MoveWindow(close, client.right - margin - buttonWidth, boxHeight + margin, buttonWidth, buttonHeight,
                   TRUE);
}

// The text box lets Escape through to the window, which closes; Tab goes on to the Close button.
LRESULT CALLBACK ReportTextBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                               DWORD_PTR /*data*/) {
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(box, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        if (const auto* key = reinterpret_cast<const MSG*>(lParam);
            key != nullptr && key->message == WM_KEYDOWN &&
            (key->wParam == VK_ESCAPE || key->wParam == VK_TAB))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return code;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// The window that shows a report file as written: a read-only box in a fixed-width font and a Close
// button, resized with its window, closed by the button, Escape or the close box, gone when closed.
LRESULT CALLBACK ReportTextMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DPICHANGED: {
        if (HWND box = GetDlgItem(window, IDOK))
            SetReportTextFont(box, LOWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        PlaceReportText(window);
        return 0;
    case WM_COMMAND:
        // The Close button, and Escape, which the dialog keys send as its identifier.
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (HWND box = GetDlgItem(window, IDOK)) {
            const auto font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
            DestroyWindow(box);
            DeleteObject(font);
        }
        if (HWND close = GetDlgItem(window, IDCANCEL)) {
            const auto font = reinterpret_cast<HFONT>(SendMessageA(close, WM_GETFONT, 0, 0));
            DestroyWindow(close);
            DeleteObject(font);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The table takes Enter, which shows the report of its row, from the dialog keys.
LRESULT CALLBACK TableKeys(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                           DWORD_PTR /*data*/) {
    if (message == WM_GETDLGCODE) {
        if (const auto* key = reinterpret_cast<const MSG*>(lParam);
            key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return DefSubclassProc(table, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
    return DefSubclassProc(table, message, wParam, lParam);
}

} // namespace

LogbookWindow::LogbookWindow()
    : Win32FormView(win32::layout::kLogbookControls, win32::layout::kLogbookWindow, COLOR_BTNFACE,
                    "PimalorvestaLogbook") {
    TheLogbookWindow = this;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto font =
        static_cast<WPARAM>(SendMessageA(ControlHandle(static_cast<int>(C::FilterEdit)), WM_GETFONT, 0, 0));

    // The table in the place of its frame, after the filter box in the tab order.
    const HWND tableFrame = ControlHandle(static_cast<int>(C::FlightTable));
    const RECT tablePlace = PlaceOf(tableFrame);
    ::ShowWindow(tableFrame, SW_HIDE);
    m_table = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                  LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                              tablePlace.left, tablePlace.top, tablePlace.right - tablePlace.left,
                              tablePlace.bottom - tablePlace.top, Handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTableId)), instance, nullptr);
    if (m_table == nullptr)
        throw std::runtime_error("Cannot create the logbook's table");
    SendMessageW(m_table, WM_SETFONT, font, FALSE);
    SendMessageW(m_table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SetWindowPos(m_table, ControlHandle(static_cast<int>(C::FilterEdit)), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
        std::wstring title = ToWide(ColumnTitle(static_cast<LogbookColumn>(column)));
        LVCOLUMNW definition{};
        definition.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        const LogbookColumnFacts& facts = ColumnFacts(static_cast<LogbookColumn>(column));
        definition.fmt = facts.Alignment == CellAlignment::Right ? LVCFMT_RIGHT : LVCFMT_LEFT;
        definition.cx = win32::Scaled(facts.Width, Dpi());
        definition.pszText = title.data();
        definition.iSubItem = static_cast<int>(column);
        SendMessageW(m_table, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&definition));
    }

    RegisterClassOnce(kChartClass, &LogbookWindow::ChartMessages, COLOR_WINDOW);
    // Each chart stands in the place of its form's frame, which it hides.
    auto chartInPlaceOf = [&](C frameControl, const char* what) {
        const HWND frame = ControlHandle(static_cast<int>(frameControl));
        const RECT place = PlaceOf(frame);
        ::ShowWindow(frame, SW_HIDE);
        const HWND chart = CreateWindowExA(WS_EX_CLIENTEDGE, kChartClass, "", WS_CHILD | WS_VISIBLE,
                                           place.left, place.top, place.right - place.left,
                                           place.bottom - place.top, Handle(), nullptr, instance, nullptr);
        if (chart == nullptr)
            throw std::runtime_error(std::string("Cannot create the logbook's ") + what);
        SetWindowLongPtrA(chart, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SendMessageA(chart, WM_SETFONT, font, FALSE);
        return chart;
    };
    m_chart = chartInPlaceOf(C::HoursChart, "chart");
    m_profile = chartInPlaceOf(C::FlightProfile, "flight profile");

    SetWindowSubclass(m_table, &TableKeys, kTableSubclassId, 0);
    // The table and the chart stand in their form's frames and are announced by the frames' names.
    win32::AnnounceAs(
        m_table, {forms::LogbookForm::kControls[static_cast<int>(C::FlightTable)].Accessible.Name, "", {}});
    win32::AnnounceAs(
        m_chart, {forms::LogbookForm::kControls[static_cast<int>(C::HoursChart)].Accessible.Name, "", {}});
    win32::AnnounceAs(
        m_profile,
        {forms::LogbookForm::kControls[static_cast<int>(C::FlightProfile)].Accessible.Name, "", {}});
    SetWindowSubclass(Handle(), &LogbookWindow::WindowMessages, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    MakeResizable();
    // The table asked the window at its creation which notifications it takes; now the answer is wide
    // characters.
    SendMessageW(m_table, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(Handle()), NF_REQUERY);
}

LogbookWindow::~LogbookWindow() {
    KillTimer(Handle(), kTickTimer);
    SetWindowLongPtrA(m_chart, GWLP_USERDATA, 0);
    SetWindowLongPtrA(m_profile, GWLP_USERDATA, 0);
    RemoveWindowSubclass(Handle(), &LogbookWindow::WindowMessages, kSubclassId);
    if (TheLogbookWindow == this)
        TheLogbookWindow = nullptr;
}

void LogbookWindow::Listen(forms::LogbookEvents& events) {
    Bind(events);
    m_listener = &events;
}

void LogbookWindow::Stretch() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int grownX = MulDiv(client.right, win32::kFormDpi, Dpi()) - forms::LogbookForm::kWindow.ClientWidth;
    const int grownY =
        MulDiv(client.bottom, win32::kFormDpi, Dpi()) - forms::LogbookForm::kWindow.ClientHeight;
    for (std::size_t index = 0; index < std::size(forms::LogbookForm::kControls); ++index) {
        const auto control = static_cast<C>(index);
        const forms::ControlStretch stretch = forms::LogbookStretch(control);
        if (!stretch.MoveRight && !stretch.MoveDown && !stretch.Widen && !stretch.Heighten)
            continue;
        const forms::ControlPlace place = forms::StretchedPlace(
            forms::LogbookForm::kControls[index].Place, stretch, std::max(grownX, 0), std::max(grownY, 0));
        SetWindowPos(ControlHandle(static_cast<int>(index)), nullptr, win32::Scaled(place.X, Dpi()),
                     win32::Scaled(place.Y, Dpi()), win32::Scaled(place.Width, Dpi()),
                     win32::Scaled(place.Height, Dpi()), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& [own, frame] : {std::pair{m_table, C::FlightTable}, std::pair{m_chart, C::HoursChart},
                                     std::pair{m_profile, C::FlightProfile}}) {
        const RECT place = PlaceOf(ControlHandle(static_cast<int>(frame)));
        SetWindowPos(own, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

forms::LogbookWindowSize LogbookWindow::WindowSize() const {
    // The size it has when not maximised, which is the one to open at next time.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(Handle(), &placement);
    const SIZE outer = OuterSizeFor(0, 0);
    const RECT& normal = placement.rcNormalPosition;
    return {MulDiv(normal.right - normal.left - outer.cx, win32::kFormDpi, Dpi()),
            MulDiv(normal.bottom - normal.top - outer.cy, win32::kFormDpi, Dpi())};
}

void LogbookWindow::ResizeWindow(const forms::LogbookWindowSize& size) {
    const SIZE outer = OuterSizeFor(size.Width, size.Height);
    SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LogbookWindow::DpiChanged(int previousDpi) {
    // The table and the chart take their frames' new places, the window's new font, and the columns
    // their widths at the new DPI, as the pilot may have set them.
    for (const auto& [own, frame] : {std::pair{m_table, C::FlightTable}, std::pair{m_chart, C::HoursChart},
                                     std::pair{m_profile, C::FlightProfile}}) {
        const RECT place = PlaceOf(ControlHandle(static_cast<int>(frame)));
        SendMessageW(own, WM_SETFONT, reinterpret_cast<WPARAM>(NormalFont()), FALSE);
        SetWindowPos(own, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
        const auto width = static_cast<int>(SendMessageW(m_table, LVM_GETCOLUMNWIDTH, column, 0));
        SendMessageW(m_table, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(MulDiv(width, Dpi(), previousDpi), 0));
    }
    InvalidateRect(m_chart, nullptr, TRUE);
    InvalidateRect(m_profile, nullptr, TRUE);
}

void LogbookWindow::SetText(Control control, const Utf8Text& text) {
    Win32FormView::SetText(control, Utf8Text{WithCarriageReturns(text.Utf8)});
}

void LogbookWindow::ShowRows(const std::vector<const LogbookEntry*>& rows) {
    m_changingRows = true;
    m_rows = rows;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_table, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(m_table, LVM_SETITEMCOUNT, m_rows.size(), 0);
    InvalidateRect(m_table, nullptr, TRUE);
    m_changingRows = false;
}

void LogbookWindow::ShowSortOrder(LogbookColumn column, bool ascending) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(m_table, LVM_GETHEADER, 0, 0));
    for (std::size_t index = 0; index < kLogbookColumnCount; ++index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (index == static_cast<std::size_t>(column))
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
    }
}

std::optional<std::size_t> LogbookWindow::SelectedRow() const {
    const LRESULT row = SendMessageW(m_table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void LogbookWindow::SelectRow(std::size_t row) {
    m_changingRows = true;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_table, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    SendMessageW(m_table, LVM_ENSUREVISIBLE, row, FALSE);
    m_changingRows = false;
}

void LogbookWindow::ShowProfile(const forms::FlightProfile& profile) {
    m_flightProfile = profile;
    InvalidateRect(m_profile, nullptr, TRUE);
    // A screen reader cannot see the line; it reads the flight's times, highest altitude and landing.
    win32::SetAccessibleDescription(m_profile, forms::FlightProfileText(profile));
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_profile, OBJID_CLIENT, CHILDID_SELF);
}

void LogbookWindow::ShowChart(const std::vector<MonthBar>& bars) {
    m_bars = bars;
    InvalidateRect(m_chart, nullptr, TRUE);
    // A screen reader cannot see the bars; it reads the hours of each month instead.
    win32::SetAccessibleDescription(m_chart, forms::HoursPerMonthText(bars));
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_chart, OBJID_CLIENT, CHILDID_SELF);
}

void LogbookWindow::ShowMap(const std::vector<forms::flightmap::MapFlight>& flights) {
    if (m_map == nullptr)
        m_map = std::make_unique<FlightMapWindow>(Handle(), Dpi(), [this] {
            if (m_listener != nullptr)
                m_listener->SaveMapPicture();
        });
    m_map->SetFlights(flights);
    if (!IsWindowVisible(m_map->Handle()))
        ::ShowWindow(m_map->Handle(), SW_SHOW);
}

bool LogbookWindow::MapShown() const {
    return m_map != nullptr && IsWindowVisible(m_map->Handle());
}

std::string LogbookWindow::MapPicturePng() const {
    if (m_map == nullptr)
        throw std::runtime_error("The map window is not open");
    return m_map->Png();
}

void LogbookWindow::ShowReportText(const Utf8Text& title, const Utf8Text& text) {
    RegisterClassOnce(kReportTextClass, &ReportTextMessages, COLOR_BTNFACE);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Over the logbook, in the middle of it; owned by it, so it stays in front of it.
    RECT logbook{};
    GetWindowRect(Handle(), &logbook);
    const int width = win32::Scaled(kReportTextWidth, Dpi());
    const int height = win32::Scaled(kReportTextHeight, Dpi());
    const HWND window = CreateWindowExW(
        WS_EX_DLGMODALFRAME, ToWide(kReportTextClass).c_str(), ToWide(title.Utf8).c_str(),
        WS_OVERLAPPEDWINDOW, (logbook.left + logbook.right - width) / 2,
        (logbook.top + logbook.bottom - height) / 2, width, height, Handle(), nullptr, instance, nullptr);
    if (window == nullptr)
        throw std::runtime_error("Cannot open a window for the report");
    // It may have opened on a monitor of another DPI than the logbook's.
    const int dpi = win32::DpiOf(window);
    if (dpi != Dpi())
        SetWindowPos(window, nullptr, 0, 0, win32::Scaled(kReportTextWidth, dpi),
                     win32::Scaled(kReportTextHeight, dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                                         ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                                     0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                                     instance, nullptr);
    SetReportTextFont(box, dpi);
    SetWindowTextW(box, ToWide(WithCarriageReturns(text.Utf8)).c_str());
    SetWindowSubclass(box, &ReportTextBox, 0, 0);
    const HWND close = CreateWindowExW(
        0, L"BUTTON", L"Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance, nullptr);
    SendMessageW(close, WM_SETFONT,
                 reinterpret_cast<WPARAM>(CreateFontA(
                     -win32::Scaled(13, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma")),
                 FALSE);
    win32::ClickOnEnter(close);
    PlaceReportText(window);
    ::ShowWindow(window, SW_SHOW);
    SetFocus(close);
}

void LogbookWindow::StartTicking(int intervalMilliseconds) {
    SetTimer(Handle(), kTickTimer, static_cast<UINT>(intervalMilliseconds), nullptr);
}

void LogbookWindow::StopTicking() {
    KillTimer(Handle(), kTickTimer);
}

bool LogbookWindow::Notified(const NMHDR& header) {
    if (header.hwndFrom != m_table)
        return false;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) != 0 && item.iItem >= 0 &&
            static_cast<std::size_t>(item.iItem) < m_rows.size() && item.cchTextMax > 0) {
            const std::wstring text = ToWide(CellText(*m_rows[static_cast<std::size_t>(item.iItem)],
                                                      static_cast<LogbookColumn>(item.iSubItem)));
            lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
        }
        return true;
    }
    case LVN_COLUMNCLICK:
        if (m_listener != nullptr)
            m_listener->SortBy(
                static_cast<LogbookColumn>(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem));
        return true;
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!m_changingRows && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0 &&
            m_listener != nullptr)
            m_listener->SelectionChanged();
        return true;
    }
    case LVN_ITEMACTIVATE:
        if (m_listener != nullptr)
            m_listener->RowActivated();
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK LogbookWindow::WindowMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                               UINT_PTR /*id*/, DWORD_PTR self) {
    auto* logbook = reinterpret_cast<LogbookWindow*>(self);
    switch (message) {
    case WM_NOTIFYFORMAT:
        // The window is an ANSI one, but the table's texts come in wide characters.
        if (reinterpret_cast<HWND>(wParam) == logbook->m_table && lParam == NF_QUERY)
            return NFR_UNICODE;
        break;
    case WM_NOTIFY:
        if (logbook->Notified(*reinterpret_cast<const NMHDR*>(lParam)))
            return 0;
        break;
    case WM_TIMER:
        if (wParam == kTickTimer) {
            if (logbook->m_listener != nullptr)
                logbook->m_listener->Tick();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && logbook->m_listener != nullptr)
            logbook->m_listener->Activated();
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            logbook->Stretch();
        break;
    case WM_DPICHANGED: {
        // Laid out anew from the form at the new DPI, then stretched to the size the window takes.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        logbook->Stretch();
        return result;
    }
    case WM_GETMINMAXINFO: {
        // Never smaller than the form.
        const SIZE smallest = logbook->OuterSizeFor(forms::LogbookForm::kWindow.ClientWidth,
                                                    forms::LogbookForm::kWindow.ClientHeight);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{smallest.cx, smallest.cy};
        return 0;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK LogbookWindow::ChartMessages(HWND chart, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window of its own class keeps no font unless it keeps it itself: the chart keeps the one it is
    // given, the window's, to draw its scale and months in.
    switch (message) {
    case WM_SETFONT:
        SetPropA(chart, kChartFontProperty, reinterpret_cast<HANDLE>(wParam));
        if (LOWORD(lParam) != 0)
            InvalidateRect(chart, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropA(chart, kChartFontProperty));
    case WM_NCDESTROY:
        RemovePropA(chart, kChartFontProperty);
        break;
    default:
        break;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC canvas = BeginPaint(chart, &paint);
        PaintChart(chart, canvas);
        EndPaint(chart, &paint);
        return 0;
    }
    // Drawn into a device context of the caller's, as a picture of the window is taken.
    if (message == WM_PRINTCLIENT) {
        PaintChart(chart, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    return DefWindowProcA(chart, message, wParam, lParam);
}

// The chart, or the profile, as the forms lay it out, in the font it keeps.
void LogbookWindow::PaintChart(HWND chart, HDC canvas) {
    RECT area{};
    GetClientRect(chart, &area);
    const auto* logbook = reinterpret_cast<const LogbookWindow*>(GetWindowLongPtrA(chart, GWLP_USERDATA));
    const HGDIOBJ previousFont =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageA(chart, WM_GETFONT, 0, 0)));
    const win32::GdiTextMeasure font(canvas);
    // The hours per month and the flight's profile are windows of one class.
    const forms::Drawing drawing =
        logbook == nullptr ? forms::Drawing{}
        : chart == logbook->m_profile
            ? forms::LayOutFlightProfile(logbook->m_flightProfile, area.right, area.bottom, font)
            : forms::LayOutHoursChart(logbook->m_bars, area.right, area.bottom, font);
    win32::Draw(canvas, area, drawing);
    SelectObject(canvas, previousFont);
}

} // namespace pimalorvesta
