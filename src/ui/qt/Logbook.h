#pragma once

#include "forms/Logbook.h"
#include "ui/qt/QtForm.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCloseEvent;
class QEvent;
class QResizeEvent;
class QTableView;
class QTimer;

namespace Ui {
class Logbook;
}

namespace pimalorvesta {

class FlightMapWindow;

// The logbook window's Qt view: it makes the widgets and hands the pilot's actions to its listener. The
// table and the chart are its own widgets, placed in the frames the form keeps for them. Closing it only
// hides it.
class LogbookWindow : public QWidget, public QtFormView<forms::LogbookView, forms::LogbookForm> {
    Q_OBJECT

public:
    explicit LogbookWindow(QWidget* parent = nullptr);
    ~LogbookWindow() override;

    void Listen(forms::LogbookEvents& events) override;
    QTableView* Table() const { return m_table; }
    // The chart of hours per month, and the bars it draws.
    QWidget* Chart() const;
    const std::vector<MonthBar>& ChartBars() const;

    void ShowRows(const std::vector<const LogbookEntry*>& rows) override;
    void ShowSortOrder(LogbookColumn column, bool ascending) override;
    std::optional<std::size_t> SelectedRow() const override;
    void SelectRow(std::size_t row) override;
    void ShowChart(const std::vector<MonthBar>& bars) override;
    void ShowProfile(const forms::FlightProfile& profile) override;
    // The selected flight's panel, and the profile it draws.
    QWidget* ProfileChart() const;
    const forms::FlightProfile& Profile() const;
    void ShowMap(const std::vector<forms::flightmap::MapFlight>& flights) override;
    bool MapShown() const override;
    std::string MapPicturePng() const override;
    // The map window, once the pilot has opened it.
    FlightMapWindow* MapWindow() const { return m_map; }
    void ShowReportText(const Utf8Text& title, const Utf8Text& text) override;
    void StartTicking(int intervalMilliseconds) override;
    void StopTicking() override;
    forms::LogbookWindowSize WindowSize() const override;
    void ResizeWindow(const forms::LogbookWindowSize& size) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TableModel;
    class HoursChart;
    class ProfilePanel;

    std::unique_ptr<Ui::Logbook> m_ui;
    forms::LogbookEvents* m_listener = nullptr;
    TableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    HoursChart* m_chart = nullptr;
    ProfilePanel* m_profile = nullptr;
    FlightMapWindow* m_map = nullptr;
    QTimer* m_timer = nullptr;
    // Set while the view itself changes the rows or the selection, which the listener already knows.
    bool m_changingRows = false;
    bool m_bound = false; // the form's controls found, so that they can be placed
};

// The program's logbook window, set as it is made when the pilot first opens it; no behaviour reads it.
extern LogbookWindow* TheLogbookWindow;

} // namespace pimalorvesta
