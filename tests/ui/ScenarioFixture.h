#pragma once

#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QWidget>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// The window scenarios' fixture on Qt: the windows the WindowTest fixture makes, driven with Qt Test's
// events on the offscreen platform.
class ScenarioTest : public WindowTest, public WindowDriver {
protected:
    void TypeInto(Control control, const std::string& text) override;
    void TypeAndFinish(Control control, const std::string& text) override;
    void ClickOn(Control control) override;
    void Press(Control control, Key key) override;
    void ClickArrowOf(Control control, ArrowDirection arrow, int times = 1) override;

    std::string Read(Control control) override;
    std::vector<std::string> ItemsOf(Control control) override;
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

    bool RunUntil(const std::function<bool()>& done) override;
    forms::SimulatorPanel& SimulatorPanel() override;
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher) override;

    std::string ShortDateOfTheFixedDay() const override { return "9 Mar 2024"; }

private:
    static QWidget* WindowOf(Window window);
    static QWidget* WidgetOf(Control control);
};

} // namespace pimalorvesta::testing
