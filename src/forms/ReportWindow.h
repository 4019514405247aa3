#pragma once

#include "forms/FormView.h"
#include "forms/ReportWindowFields.h"
#include "forms/TForm2Controls.h"
#include "logbook/ReportParser.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"
#include "sim/FlightRecorder.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;
struct FlightPlanFacts;
struct PlanFill;

namespace forms {

class OtherWindows;

// The pilot's actions in the report window: those on its controls, and what the window as a whole
// hears.
class ReportWindowEvents : public FormEvents<TForm2Form> {
public:
    // Files dropped anywhere on the window, by their names.
    virtual void FilesDropped(const std::vector<std::string>& files) = 0;
    // The pilot has finished editing a field or a drop-down box: pressed Enter, left it, or picked an
    // entry of its list.
    virtual void EditingFinished(TForm2Control control) = 0;
    // The window's timer, as StartTicking set it going.
    virtual void Tick() = 0;
};

// The report window as its presenter sees it.
class ReportWindowView : public FormView<TForm2Control> {
public:
    // Hands the pilot's actions in the window to events from now on.
    virtual void Listen(ReportWindowEvents& events) = 0;
    // A day in the system's short date format, as the pilot reads dates everywhere else.
    virtual Utf8Text ShortDate(const CalendarDate& day) const = 0;
    // Shows the naming state in the caption. A toolkit for which each caption costs a round trip to
    // the display may leave it for later, until ShowPendingCaption.
    virtual void ShowCaption(const Utf8Text& caption) = 0;
    // Brings the caption up to date now, if ShowCaption left it for later.
    virtual void ShowPendingCaption() = 0;
    // Calls Tick every intervalMilliseconds from now on, from the window's own event loop.
    virtual void StartTicking(int intervalMilliseconds) = 0;
};

// The report window: the entries of one flight, the arrow controls of the times and the time en
// route, and Save, Copy to clipboard, Send to and Exit. Created once and hidden; closing it only hides
// it again. The naming state is the caption.
class ReportWindowPresenter : public FormEvents<TForm2Form>, public ReportNameHolder {
public:
    ReportWindowPresenter(ReportWindowView& view, OtherWindows& windows, PilotProfile& profile,
                          Desktop& desktop, ReportNumberSource& numbers, TodayFunction today);

    // The creation sequence: the arrow controls at their start, the pilot labels from the profile, and
    // the aircraft and airline lists seeded and handed to their boxes.
    void Start();

    // The main window's "New Report": no name yet, the pilot's name shown, this window instead of the
    // main window. The entries of the last report stay as the template for this one.
    void StartNewReport();

    void ShowMemberNumber(const std::string& memberNumber);

    // The logbook's "Load into report window": a stored report's entries in the controls, to be
    // corrected. Its file's name is the naming state, so Save proposes that file and replaces it only
    // after the pilot says Yes; the report keeps its own date until the next New Report. The times
    // come back as the report gives them: the departure, an arrival of departure plus the time en route
    // with no zone change, and the time en route itself.
    void LoadReport(const ParsedReport& report, const std::string& fileName);

    // The report's entries as the controls show them right now.
    ReportEntries Entries() const;
    // Whether the entries changed since the report was last saved, copied or sent under its name, or
    // loaded from the logbook, or since the window was made.
    bool HoldsUnsavedChanges() const;

    // Works out the time en route from the departure, arrival and time-zone fields.
    void CalculateEnroute();

    // "Flight plan...": asks for a plan file and fills the report from it. The chooser opens in the
    // folder the last plan came from, chosen or dropped, where the pilot keeps them.
    void ChooseFlightPlan();
    // Files dropped on the window: one plan file fills the report, more at once are refused.
    void FilesDropped(const std::vector<std::string>& files);
    // Fills the entries that a SimBrief or X-Plane plan file has (PlanFill says which) and shows a note
    // of what came from which file and what stayed, until New Report or a report from the logbook. An entry
    // the plan lacks keeps what it shows; the airline box takes only an entry of airline.dat. Nothing is
    // saved. A file that is not a usable plan is shown in one error box and leaves the window as it was.
    void FillFromPlanFile(const std::string& file);
    // The same for a plan already read (one fetched rather than chosen): the note names source
    // (without its folder, if it has one) where it would name the file.
    void FillFromFlightPlan(const FlightPlanFacts& plan, const std::string& source);
    // "Flight plan..." then calls askSource, which offers other sources beside the file chooser.
    void OfferPlanSources(std::function<void()> askSource);
    // Called with the file's name each time the report is saved (by Save, or by Copy or Send saving
    // first), once the report is on the disk.
    void OnSaved(std::function<void(const std::string&)> saved);
    // The landing button ("Remarks") calls clicked; AddRemarksLine puts a line below the remarks.
    void OnLandingButton(std::function<void()> clicked);
    void AddRemarksLine(const std::string& line);
    // A flight the simulator recorded, entered as the pilot would: departure and arrival in UTC with
    // no time-zone change, fuel, altitude and speed, and the airports where the simulator named them.
    // A figure the recording lacks leaves its field as it is, and so does one longer than its field:
    // the notes returned say which and why, as a plan's do. Nothing is saved or sent.
    std::vector<std::string> ApplyFlight(const FlightFormFill& flight);

    void Click(TForm2Button button) override;
    void TextChanged(TForm2Edit field) override;
    void ArrowChanged(TForm2ScrollBar control, int position) override;
    // Exit and the close box hand back to the main window and hide this one.
    void CloseRequested() override;

    std::string ReportName() const override;
    void SetReportName(const std::string& name) override;

private:
    void KeepIfSavedBy(const std::function<void()>& action);
    void ClockFieldChanged(TForm2Control field, bool recalculates);
    // The great-circle distance beside the airports, when both texts name one for certain.
    void ShowDistance();
    void MoveArrow(TForm2ScrollBar control, int value);
    // The one way a time goes into a clock: its arrow controls move, as the pilot's steps would.
    void PutClock(ReportClock clock, int minuteOfDay);
    void WriteField(const ReportFieldRow& row, const ReportEntries& entries);
    // A value from outside the pilot's typing for a text field; none leaves the field as it is.
    struct FieldOffer {
        ReportField Field;
        std::optional<std::string> Value;
    };
    // Puts each value into its field, or keeps the field as it is when the value is longer than the
    // field, adding why to notes.
    void OfferTexts(std::initializer_list<FieldOffer> offers, std::vector<std::string>& notes);
    // The day the report is rendered with: a loaded report's own, else today.
    TodayFunction ReportDay() const;
    void SetTextIfDifferent(TForm2Control field, const std::string& text);
    void ShowPlanFill(const PlanFill& fill, const std::string& file);
    void ClearPlanNote();

    ReportWindowView& m_view;
    OtherWindows& m_windows;
    PilotProfile& m_profile;
    Desktop& m_desktop;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
    std::string m_reportName = kNewReportMarker;
    std::optional<CalendarDate> m_loadedDate;
    // Empty until a plan was chosen or dropped.
    std::string m_planFolder;
    std::function<void()> m_askPlanSource; // empty: "Flight plan..." opens the file chooser
    std::function<void(const std::string&)> m_saved;
    std::function<void()> m_landingClicked;
    ReportEntries m_savedEntries; // as the report was last saved or loaded
};

} // namespace forms
} // namespace pimalorvesta
