#pragma once

#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"
#include "times/FlightTimes.h"
#include "ui/win32/FormWindow.h"

#include <string>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The report window: the entries of one flight, the arrow controls of the times, and Save, Copy to
// clipboard, Send to and Exit. Created once and hidden; closing it only hides it again. Its caption is
// the report's naming state.
class TForm2 : public win32::FormWindow, public ReportNameHolder {
public:
    // Runs the creation sequence: the pilot labels from the profile, and the aircraft and airline
    // lists seeded and loaded into their boxes.
    TForm2(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
           TodayFunction today = SystemToday);

    // The main window's "New Report": no name yet, the pilot's name shown, this window instead of the
    // main window. The entries of the last report stay as the template for this one.
    void StartNewReport();

    void SetMemberNumberLabel(const std::string& memberNumber);

    // The report's entries as the controls show them right now.
    ReportEntries Entries() const;

    // Works out the time en route from the departure, arrival and time-zone fields.
    void Calculate_Enroutetime();

    // The naming state, kept in the window caption.
    std::string ReportName() const override;
    void SetReportName(const std::string& name) override;

protected:
    void Click(const std::string& control) override;
    void TextChange(const std::string& control) override;
    void ArrowChange(const std::string& control, int position) override;
    // Exit and the close box hand back to the main window and hide this one.
    void CloseRequest() override;

private:
    void FormCreate();
    void SetUpArrowControls();
    void LoadLogo();
    void ClockFieldChange(const std::string& field, bool recalculates);
    void Edit2Change();

    PilotProfile& m_profile;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
};

// The program's report window; set by the program entry.
extern TForm2* Form2;

} // namespace pimalorvesta
