/*
 * Joins the native window fixture and the driver interface in one class, so that a scenario which
 * names controls, windows and logbook columns acts on real windows. The two HandleOf overloads
 * turn those names into window handles, and the overrides then send messages to them or read from
 * them. The logbook reads its entries while messages are delivered, so its steps wait for the
 * reading to end before the scenario looks at the cells.
 */
#pragma once

#include "Win32WindowTest.h"
#include "WindowDriver.h"

#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::testing {

// The window scenarios' fixture on Windows: the real Win32 windows the Win32WindowTest fixture makes,
// driven through their controls' own messages.
class ScenarioTest : public Win32WindowTest, public WindowDriver {
protected:
    void TypeInto(Control control, const std::string& text) override;
    // Ends by moving the focus to the report window's first field, so the report window must exist
    // whichever window the control is in.
    void TypeAndFinish(Control control, const std::string& text) override;
    void ClickOn(Control control) override;
    void Press(Control control, Key key) override;
    void ClickArrowOf(Control control, ArrowDirection arrow, int times = 1) override;

    std::string Read(Control control) override;
    std::vector<std::string> ItemsOf(Control control) override;
    // item counts from zero, as CB_SETCURSEL counts the entries.
    void Choose(Control control, int item) override;
    int PositionOf(Control control) override;
    bool IsChecked(Control control) override;
    bool IsShown(Control control) override;
    bool IsEnabled(Control control) override;
    bool HasFocus(Control control) override;
    Place PlaceOf(Control control) override;
    std::optional<std::string> HintOf(Control control) override;

    bool IsShown(Window window) override;
    std::string CaptionOf(Window window) override;
    WindowSize ClientSizeOf(Window window) override;
    void CloseByTitleBar(Window window) override;
    void ExpectTheProgramGoesOnWith(Window window) override;

    void OpenLogbook() override;
    void ActivateLogbook() override;
    std::vector<std::string> CellsOf(LogbookColumn column) override;
    void ClickHeaderOf(LogbookColumn column) override;
    void ClickRow(int row) override;
    void DoubleClickRow(int row) override;
    std::vector<MonthBar> ChartBars() override;
    std::optional<ShownReport> ShownReportWindow() override;
    void CloseShownReportWindow() override;

    // Gives false when its bounded wait runs out, so the caller has to check the result.
    bool RunUntil(const std::function<bool()>& done) override;
    forms::SimulatorPanel& SimulatorPanel() override;
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher) override;

    std::string ShortDateOfTheFixedDay() const override { return "3/9/2024"; }

private:
    static void PumpUntilTheLogbookHasRead();
    static HWND HandleOf(Control control);
    static HWND HandleOf(Window window);
};

} // namespace pimalorvesta::testing
