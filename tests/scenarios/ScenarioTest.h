/*
 * Joins a toolkit's window fixture and the toolkit-neutral driver interface, so that a scenario
 * derived from the class acts on real windows through plain member calls. The members are only
 * declared here: a test program links one toolkit's driver, since two would define the same
 * members twice. A pure virtual member added to WindowDriver must be declared here too, or the
 * fixture stays abstract and no scenario compiles.
 */
#pragma once

// Each toolkit's window tests give ToolkitWindowTest.h, which names the toolkit's window fixture
// ToolkitWindowTest; the toolkit's driver (QtWindowDriver.cpp, Win32WindowDriver.cpp) defines what
// follows over it.
#include "ToolkitWindowTest.h"
#include "WindowDriver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// The window scenarios' fixture: the windows the toolkit's fixture makes, driven through the toolkit's
// WindowDriver.
class ScenarioTest : public ToolkitWindowTest, public WindowDriver {
protected:
    // Must leave the editing unfinished: the settings scenario types port 5402 this way and
    // expects no settings file until TypeAndFinish follows.
    void TypeInto(Control control, const std::string& text) override;
    void TypeAndFinish(Control control, const std::string& text) override;
    void TypeKeysOver(Control control, const std::string& text) override;
    void TypeKeysAtTheCursor(Control control, const std::string& text) override;
    void PasteAtTheCursor(Control control, const std::string& text) override;
    void PutCursorAt(Control control, int position) override;
    int CursorOf(Control control) override;
    void ClickOn(Control control) override;
    void Press(Control control, Key key) override;
    // Default arguments are not inherited by an override, so the 1 is repeated for calls made on
    // the fixture; keep it equal to WindowDriver's.
    void ClickArrowOf(Control control, ArrowDirection arrow, int times = 1) override;

    std::string Read(Control control) override;
    std::vector<std::string> ItemsOf(Control control) override;
    void Choose(Control control, int item) override;
    std::optional<std::vector<std::string>> OpenListOf(Control control) override;
    void ClickInOpenListOf(Control control, int item) override;
    bool ListIsOpen(Control control) override;
    // The control's own value, not the hour beside it: for an out time of 14:05 the simulator
    // scenario expects 23 - 14 = 9.
    int PositionOf(Control control) override;
    bool IsChecked(Control control) override;
    bool IsShown(Control control) override;
    bool IsEnabled(Control control) override;
    bool HasFocus(Control control) override;
    // Has to answer for hidden controls too, because the layout scenario compares against the
    // form's whole table. Touching edges count as apart there: x 10 and width 20 end at 30, so a
    // neighbour at x 30 passes.
    Place PlaceOf(Control control) override;
    std::optional<std::string> HintOf(Control control) override;
    bool DropFilesOn(Control control, const std::vector<std::string>& files) override;
    bool DropFilesOn(Window window, const std::vector<std::string>& files) override;

    bool IsShown(Window window) override;
    std::string CaptionOf(Window window) override;
    WindowSize ClientSizeOf(Window window) override;
    void ResizeTo(Window window, WindowSize size) override;
    void CloseByTitleBar(Window window) override;
    void ExpectTheProgramGoesOnWith(Window window) override;

    void OpenLogbook() override;
    const void* LogbookWindowMade() override;
    void ActivateLogbook() override;
    Place PlaceOfTheTable() override;
    void PressOnTheTable(Key key) override;
    WindowSize ClientSizeOfTheNextRunsLogbook() override;
    std::vector<std::string> CellsOf(LogbookColumn column) override;
    void ClickHeaderOf(LogbookColumn column) override;
    std::vector<std::string> HeaderTitles() override;
    std::optional<SortMark> SortMarkOfTheHeader() override;
    void ClickRow(int row) override;
    void DoubleClickRow(int row) override;
    std::vector<MonthBar> ChartBars() override;
    std::optional<ShownReport> ShownReportWindow() override;
    void CloseShownReportWindow() override;
    bool ShownReportWindowIsClosed() override;
    void ClickCloseButtonOfShownReport() override;
    void PressInShownReport(ShownReportPart part, Key key) override;

    bool MapWindowMade() override;
    bool MapWindowIsShown() override;
    forms::flightmap::MapPicture MapLayout() override;
    void ClickSaveOnTheMap() override;
    void CloseTheMapByTitleBar() override;

    // The condition may keep state, as the flight scenario's does to remember a passing "block
    // off" status, so it must be asked repeatedly while the loop turns.
    bool RunUntil(const std::function<bool()>& done) override;
    forms::SimulatorPanel& SimulatorPanel() override;
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher) override;

    std::string ShortDateOfTheFixedDay() const override;
};

} // namespace pimalorvesta::testing
