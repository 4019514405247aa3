#pragma once

#include "forms/Logbook.h"
#include "ui/win32/FlightMapWindow.h"
#include "ui/win32/LogbookLayout.h"
#include "ui/win32/Win32Form.h"

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta {

// The logbook window's Win32 view: it makes the controls and hands the pilot's actions to its listener.
// The table is a list view
// that asks for each cell as it draws it, the chart a window of its own painted with GDI, both in the
// frames the form keeps for them. The texts the logbook makes are UTF-8 and are shown through the
// controls' wide-character side, whatever the system's code page. Closing it only hides it.
class LogbookWindow : public win32::Win32FormView<forms::LogbookView, forms::LogbookForm> {
public:
    LogbookWindow();
    ~LogbookWindow() override;

    void Listen(forms::LogbookEvents& events) override;
    HWND Table() const { return m_table; }
    HWND Chart() const { return m_chart; }
    const std::vector<MonthBar>& ChartBars() const { return m_bars; }
    // The selected flight's panel, and the profile it draws.
    HWND ProfileChart() const { return m_profile; }
    const forms::FlightProfile& Profile() const { return m_flightProfile; }

    using Win32FormView::SetText;
    // Multi-line boxes show lines only with CR LF.
    void SetText(Control control, const Utf8Text& text) override;

    void ShowRows(const std::vector<const LogbookEntry*>& rows) override;
    void ShowSortOrder(LogbookColumn column, bool ascending) override;
    std::optional<std::size_t> SelectedRow() const override;
    void SelectRow(std::size_t row) override;
    void ShowChart(const std::vector<MonthBar>& bars) override;
    void ShowProfile(const forms::FlightProfile& profile) override;
    void ShowMap(const std::vector<forms::flightmap::MapFlight>& flights) override;
    bool MapShown() const override;
    std::string MapPicturePng() const override;
    // The map window, once the pilot has opened it.
    FlightMapWindow* MapWindow() const { return m_map.get(); }
    void ShowReportText(const Utf8Text& title, const Utf8Text& text) override;
    void StartTicking(int intervalMilliseconds) override;
    void StopTicking() override;
    forms::LogbookWindowSize WindowSize() const override;
    void ResizeWindow(const forms::LogbookWindowSize& size) override;

protected:
    void DpiChanged(int previousDpi) override;

private:
    static LRESULT CALLBACK WindowMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK ChartMessages(HWND chart, UINT message, WPARAM wParam, LPARAM lParam);
    bool Notified(const NMHDR& header);
    // Places the controls for the window's client size as the form says they follow it.
    void Stretch();
    static void PaintChart(HWND chart, HDC canvas);

    forms::LogbookEvents* m_listener = nullptr;
    HWND m_table = nullptr;
    HWND m_chart = nullptr;
    HWND m_profile = nullptr; // a chart window too, drawing the profile
    forms::FlightProfile m_flightProfile;
    std::vector<const LogbookEntry*> m_rows;
    std::vector<MonthBar> m_bars;
    std::unique_ptr<FlightMapWindow> m_map;
    // Set while the view itself changes the rows or the selection, which the listener already knows.
    bool m_changingRows = false;
};

// The program's logbook window, set as it is made when the pilot first opens it; no behaviour reads it.
extern LogbookWindow* TheLogbookWindow;

} // namespace pimalorvesta
