#pragma once

#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"
#include "times/FlightTimes.h"

#include <QWidget>
#include <memory>
#include <string>

class QCloseEvent;
class QLineEdit;
class QScrollBar;
class QShowEvent;

namespace Ui {
class TForm2;
}

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The report window: the entries of one flight, the arrow controls of the times, and Save, Copy to
// clipboard, Send to and Exit. Created once and hidden; closing it only hides it again. Its caption
// shows the report's naming state.
class TForm2 : public QWidget, public ReportNameHolder {
    Q_OBJECT

public:
    // Runs the creation sequence: the pilot labels from the profile, and the aircraft and airline
    // lists seeded and loaded into their boxes.
    TForm2(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
           TodayFunction today = SystemToday, QWidget* parent = nullptr);
    ~TForm2() override;

    // The main window's "New Report": no name yet, the pilot's name shown, this window instead of the
    // main window. The entries of the last report stay as the template for this one.
    void StartNewReport();

    void SetMemberNumberLabel(const std::string& memberNumber);

    // The report's entries as the controls show them right now.
    ReportEntries Entries() const;

    // Works out the time en route from the departure, arrival and time-zone fields.
    void Calculate_Enroutetime();

    // The naming state, shown in the window caption. Drawing a free name sets it once per candidate;
    // the caption takes the latest state when the action returns to the event loop and before any
    // dialog opens, so the pilot sees what every step shows without an X round trip per candidate.
    std::string ReportName() const override;
    void SetReportName(const std::string& name) override;

protected:
    // Closing (Exit or the title bar) hands back to the main window and hides this one.
    void closeEvent(QCloseEvent* event) override;
    // The logo is loaded when the window is first shown: until then it costs the start nothing.
    void showEvent(QShowEvent* event) override;

private:
    class CaptionFirstDesktop;

    void ShowReportNameInCaption();
    void FormCreate();
    void ConnectArrowControl(QScrollBar* control, const ArrowControlSpec& kind, QLineEdit* field);
    void ArrowControlChange(QScrollBar* control, const ArrowControlSpec& kind, QLineEdit* field,
                            int position);
    void ClockFieldChange(QLineEdit* field, bool recalculates);
    void Edit2Edited(const QString& text);
    void LimitRouteLength();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    std::unique_ptr<Ui::TForm2> m_ui;
    // Every dialog of this window goes through it; declared before m_desktop, which refers to it.
    std::unique_ptr<CaptionFirstDesktop> m_dialogs;
    PilotProfile& m_profile;
    Desktop& m_desktop;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
    std::string m_reportName;
    bool m_captionBehind = false;
    int m_routeEditEnd = 0;
    bool m_limitingRoute = false;
};

// The program's report window; set by the program entry.
extern TForm2* Form2;

} // namespace pimalorvesta
