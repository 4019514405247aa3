#pragma once

#include "forms/FlightMap.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "logbook/LogbookTable.h"
#include "logbook/LogbookTotals.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pimalorvesta {
class HttpsFetcher;
namespace forms {
class SimulatorPanel;
}
} // namespace pimalorvesta

namespace pimalorvesta::testing {

// The program's windows, as the scenarios name them.
enum class Window { Main, Report, Logbook };

// One control of one window, named by the id the form generator gives it.
struct Control {
    Window window;
    int index;
};

constexpr Control In(forms::TForm1Control control) {
    return {Window::Main, static_cast<int>(control)};
}
constexpr Control In(forms::TForm2Control control) {
    return {Window::Report, static_cast<int>(control)};
}
constexpr Control In(forms::LogbookControl control) {
    return {Window::Logbook, static_cast<int>(control)};
}

// The control of that name in the window's form, for the tables that name controls as the form does.
Control ControlNamed(Window window, const char* name);

// Where a control stands in its window's client area, and its size.
struct Place {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const Place& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    friend std::ostream& operator<<(std::ostream& out, const Place& place) {
        return out << place.width << " x " << place.height << " at " << place.x << "," << place.y;
    }
};

// The keys the scenarios press; KeypadEnter is the Enter key of the number pad, which the toolkits tell
// apart from the main one.
enum class Key { Enter, KeypadEnter, Space, Tab, Escape, Delete, Backspace };

enum class ArrowDirection { Up, Down };

struct WindowSize {
    int width;
    int height;
    bool operator==(const WindowSize& other) const { return width == other.width && height == other.height; }
    friend std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
        return out << size.width << " x " << size.height;
    }
};

// What the scenarios do to the windows, the same on every toolkit. Each toolkit answers it on its real
// widgets: Qt with Qt Test's events on the offscreen platform, Win32 with the controls' own messages.
// Texts are what the pilot reads: ASCII in the scenarios, lines separated by "\r\n" in a memo.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // Replaces the control's whole text as the toolkit's tests type it.
    virtual void TypeInto(Control control, const std::string& text) = 0;
    // Types into the control, then finishes the editing as the toolkit's pilot does: Enter on Qt,
    // leaving the field for another on Windows.
    virtual void TypeAndFinish(Control control, const std::string& text) = 0;
    // Selects the control's whole text and types over it key by key, as the pilot does: what the control
    // refuses of the keys (beyond its limit) never reaches it.
    virtual void TypeKeysOver(Control control, const std::string& text) = 0;
    // Types key by key where the text cursor of a field or memo stands, selecting nothing first.
    virtual void TypeKeysAtTheCursor(Control control, const std::string& text) = 0;
    // Pastes the text where the cursor stands, as the pilot's Paste does.
    virtual void PasteAtTheCursor(Control control, const std::string& text) = 0;
    // Puts the text cursor of a field or memo before that character, nothing selected; and where it is.
    virtual void PutCursorAt(Control control, int position) = 0;
    virtual int CursorOf(Control control) = 0;
    virtual void ClickOn(Control control) = 0;
    // A key pressed and let go while the control has the focus.
    virtual void Press(Control control, Key key) = 0;
    // Clicks one arrow of an arrow control, times over.
    virtual void ClickArrowOf(Control control, ArrowDirection arrow, int times = 1) = 0;

    // The text a field, a drop-down box, a label or a memo shows.
    virtual std::string Read(Control control) = 0;
    // The entries a drop-down box offers, top to bottom.
    virtual std::vector<std::string> ItemsOf(Control control) = 0;
    // Picks the drop-down box's entry at that place in its list, as the pilot picks one (the box tells
    // its window).
    virtual void Choose(Control control, int item) = 0;
    // Opens the drop-down box's list as its arrow does, and gives the entries the open list shows, top to
    // bottom; nothing when no list opened.
    virtual std::optional<std::vector<std::string>> OpenListOf(Control control) = 0;
    // A click on the entry at that place of the box's open list.
    virtual void ClickInOpenListOf(Control control, int item) = 0;
    virtual bool ListIsOpen(Control control) = 0;
    // The value an arrow control stands at.
    virtual int PositionOf(Control control) = 0;
    virtual bool IsChecked(Control control) = 0;
    virtual bool IsShown(Control control) = 0;
    virtual bool IsEnabled(Control control) = 0;
    virtual bool HasFocus(Control control) = 0;
    virtual Place PlaceOf(Control control) = 0;
    // The hint shown over the control, or nothing.
    virtual std::optional<std::string> HintOf(Control control) = 0;
    // Files of this machine (named as the tests name them) dragged from a file manager and dropped on
    // the control, as the toolkit's file manager names them; whether the window took the drop.
    virtual bool DropFilesOn(Control control, const std::vector<std::string>& files) = 0;
    virtual bool DropFilesOn(Window window, const std::vector<std::string>& files) = 0;

    virtual bool IsShown(Window window) = 0;
    virtual std::string CaptionOf(Window window) = 0;
    virtual WindowSize ClientSizeOf(Window window) = 0;
    // Gives the window that client size as the pilot's drag of its border does, and lets it lay itself
    // out; a window that cannot be that small or large takes the size nearest.
    virtual void ResizeTo(Window window, WindowSize size) = 0;
    // What the window system sends when the title bar's close button is pressed.
    virtual void CloseByTitleBar(Window window) = 0;
    // After a window has closed: it still exists for the next time, and the program has not ended.
    virtual void ExpectTheProgramGoesOnWith(Window window) = 0;

    // The logbook: the main window's Logbook button, and the reading of the folder to its end.
    virtual void OpenLogbook() = 0;
    // Which logbook window there is, to tell whether the same one is shown again; null if none.
    virtual const void* LogbookWindowMade() = 0;
    // The logbook made active again, as when the pilot comes back to it, and its reading to its end.
    virtual void ActivateLogbook() = 0;
    // Where the logbook's table itself stands in the window's client area (its frame is the form's
    // FlightTable).
    virtual Place PlaceOfTheTable() = 0;
    // A key pressed and let go while the table has the focus.
    virtual void PressOnTheTable(Key key) = 0;
    // The client size at which the logbook window of the program's next run opens.
    virtual WindowSize ClientSizeOfTheNextRunsLogbook() = 0;
    // The table's cells of one column as the pilot sees them, top to bottom.
    virtual std::vector<std::string> CellsOf(LogbookColumn column) = 0;
    // A click on a column's header.
    virtual void ClickHeaderOf(LogbookColumn column) = 0;
    // The titles the table's header shows, left to right.
    virtual std::vector<std::string> HeaderTitles() = 0;
    // The column the header marks as the one the rows are sorted by, and whether upwards; nothing when
    // no column is marked.
    struct SortMark {
        LogbookColumn column;
        bool ascending;
        bool operator==(const SortMark& other) const {
            return column == other.column && ascending == other.ascending;
        }
        friend std::ostream& operator<<(std::ostream& out, const SortMark& mark) {
            return out << "column " << static_cast<int>(mark.column) << (mark.ascending ? " up" : " down");
        }
    };
    virtual std::optional<SortMark> SortMarkOfTheHeader() = 0;
    // A click on a row of the table.
    virtual void ClickRow(int row) = 0;
    virtual void DoubleClickRow(int row) = 0;
    // The bars the chart draws.
    virtual std::vector<MonthBar> ChartBars() = 0;
    // The window that shows one report's file, if one is open: its caption, its text, and whether it
    // stands over the logbook (the logbook's own window, its middle within the logbook's).
    struct ShownReport {
        std::string caption;
        std::string text;
        bool overTheLogbook;
    };
    virtual std::optional<ShownReport> ShownReportWindow() = 0;
    // Closes it as the window system's close button does.
    virtual void CloseShownReportWindow() = 0;
    // Whether no report is shown any more, once what closes it has had its turn.
    virtual bool ShownReportWindowIsClosed() = 0;
    // The parts of the shown report window that take the keyboard.
    enum class ShownReportPart { Text, CloseButton };
    virtual void ClickCloseButtonOfShownReport() = 0;
    // A key pressed and let go on that part of the shown report window.
    virtual void PressInShownReport(ShownReportPart part, Key key) = 0;

    // The logbook's map window, which its Map button makes at the first click: whether there is one,
    // and whether it is shown.
    virtual bool MapWindowMade() = 0;
    virtual bool MapWindowIsShown() = 0;
    // What the map window lays out at its size, to draw it.
    virtual forms::flightmap::MapPicture MapLayout() = 0;
    // The map window's button that saves the map as a picture.
    virtual void ClickSaveOnTheMap() = 0;
    // What the window system sends when the map window's title bar's close button is pressed.
    virtual void CloseTheMapByTitleBar() = 0;

    // Runs the program's event loop, its timers among them, until done says so; whether it did within
    // the test's patience (a bound on turns, not a timed assertion).
    virtual bool RunUntil(const std::function<bool()>& done) = 0;
    // The report window's simulator panel, whose link timing and recording the simulator scenarios set
    // and read.
    virtual forms::SimulatorPanel& SimulatorPanel() = 0;

    // The report window fetches SimBrief's plans through this fetcher.
    virtual void FetchSimBriefPlansWith(HttpsFetcher& fetcher) = 0;

    // 9 March 2024, the day the report window always shows, in the short format the toolkit's pinned
    // locale writes.
    virtual std::string ShortDateOfTheFixedDay() const = 0;
};

} // namespace pimalorvesta::testing
