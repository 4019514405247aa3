#include "forms/ReportWindow.h"

#include "common/Desktop.h"
#include "common/Digits.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/Integer.h"
#include "plan/FlightPlan.h"
#include "plan/PlanFill.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"
#include "times/FlightTimes.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace pimalorvesta::forms {
namespace {

using C = TForm2Control;

// What an arrow control steps through, and the field beside it that shows its value.
struct ArrowControl {
    const ArrowControlSpec& Kind;
    C Field;
};

ArrowControl ArrowControlOf(TForm2ScrollBar control) {
    switch (control) {
    case TForm2ScrollBar::DThour_Scrollbar:
        return {kHourControl, C::Edit8};
    case TForm2ScrollBar::DTmin_Scrollbar:
        return {kMinuteControl, C::Edit9};
    case TForm2ScrollBar::AThour_ScrollBar:
        return {kHourControl, C::Edit12};
    case TForm2ScrollBar::ATmin_ScrollBar:
        return {kMinuteControl, C::Edit13};
    case TForm2ScrollBar::TZ_scrollbar:
        return {kTimeZoneControl, C::Edit14};
    case TForm2ScrollBar::NO_Scrollbar:
        return {kAboardControl, C::Edit2};
    }
    throw std::logic_error("not an arrow control of the report window");
}

} // namespace

ReportWindowPresenter::ReportWindowPresenter(ReportWindowView& view, PilotProfile& profile, Desktop& desktop,
                                             ReportNumberSource& numbers, TodayFunction today)
    : m_view(view), m_profile(profile), m_desktop(desktop), m_numbers(numbers), m_today(std::move(today)) {}

void ReportWindowPresenter::Start() {
    // The fields already hold the start texts that go with these positions.
    for (std::size_t index = 0; index < std::size(TForm2Form::kControls); ++index) {
        if (TForm2Form::kControls[index].Family != ControlFamily::ScrollBar)
            continue;
        const auto control = static_cast<C>(index);
        const ArrowControlSpec& kind = ArrowControlOf(static_cast<TForm2ScrollBar>(index)).Kind;
        m_view.SetArrowRange(control, kind.Minimum, kind.Maximum);
        m_view.SetPosition(control, kind.Start);
    }
    m_view.ShowBuiltInPicture(C::Image1);
    // The first show starts at the head of the tab order; later shows keep the focus where it was.
    m_view.Focus(C::Button1);

    m_view.SetText(C::Label23, m_profile.MemberNumber);
    m_view.SetText(C::Label3, m_profile.Name);
    // The day the program started; the report itself carries the day it is rendered.
    m_view.SetText(C::Label5, m_view.ShortDate(m_today()));

    // A list file that cannot be created or read is reported and ends the sequence here.
    RunGuarded(m_desktop, [this] {
        SeedLookupList(kAircraftListFileName, kDefaultAircraft);
        SeedLookupList(kAirlineListFileName, kDefaultAirline);
        m_view.FillList(C::AircraftBox, ReadLookupList(kAircraftListFileName));
        m_view.FillList(C::Airlinebox, ReadLookupList(kAirlineListFileName));
    });
    m_savedEntries = Entries();
}

void ReportWindowPresenter::StartNewReport() {
    RunGuarded(m_desktop, [this] {
        if (m_loadedDate) {
            m_loadedDate.reset();
            m_view.SetText(C::Label5, m_view.ShortDate(m_today()));
        }
        SetReportName(kNewReportMarker);
        // The note spoke of the last report's plan, not of the one begun now.
        ClearPlanNote();
        m_view.ShowWindow();
        m_view.SetText(C::Label3, m_profile.Name);
        if (Window* main = m_view.MainWindow())
            main->HideWindow();
    });
}

void ReportWindowPresenter::ShowMemberNumber(const std::string& memberNumber) {
    m_view.SetText(C::Label23, memberNumber);
}

namespace {

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

// A clock field's hours or minutes as a number below limit, or nothing for any other text.
std::optional<int> ClockValue(const std::string& text, int limit) {
    const std::optional<std::int64_t> value = ParseDigits(text, 4);
    if (!value || *value >= limit)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

void ReportWindowPresenter::LoadReport(const ParsedReport& report, const std::string& fileName) {
    RunGuarded(m_desktop, [&] {
        const ReportEntries& entries = report.Entries;
        m_view.SetText(C::Airlinebox, entries.Airline);
        m_view.SetText(C::Edit1, entries.FlightCode);
        m_view.SetText(C::Edit2, entries.Aboard);
        m_view.SetChecked(C::RadioButton1, entries.Rules == FlightRules::Vfr);
        m_view.SetChecked(C::RadioButton2, entries.Rules == FlightRules::Ifr);
        m_view.SetText(C::AircraftBox, entries.Aircraft);
        m_view.SetText(C::Edit3, entries.Departure);
        m_view.SetText(C::Edit4, entries.Destination);
        m_view.SetText(C::Memo1, JoinedLines(entries.RouteLines));
        m_view.SetText(C::Edit5, entries.Speed);
        m_view.SetText(C::Edit6, entries.Altitude);
        m_view.SetText(C::Edit7, entries.Fuel);
        m_view.SetText(C::Memo2, JoinedLines(entries.RemarkLines));

        // The clocks first, which work the time en route out again; then the time en route as the
        // report has it, which a zone change or a typed minute may have made different.
        const std::optional<int> hour = ClockValue(entries.DepartureHours, 24);
        const std::optional<int> minute = ClockValue(entries.DepartureMinutes, 60);
        if (hour && minute) {
            const int departure = *hour * 60 + *minute;
            const std::optional<int> enrouteHours = ClockValue(entries.EnrouteHours, 1000);
            const std::optional<int> enrouteMinutes = ClockValue(entries.EnrouteMinutes, 1000);
            const int enroute = enrouteHours && enrouteMinutes ? *enrouteHours * 60 + *enrouteMinutes : 0;
            m_view.SetPosition(C::TZ_scrollbar, kTimeZoneControl.Start);
            m_view.SetText(C::Edit14, ShownValue(kTimeZoneControl, kTimeZoneControl.Start));
            SetClock(TForm2ScrollBar::DThour_Scrollbar, TForm2ScrollBar::DTmin_Scrollbar, departure);
            SetClock(TForm2ScrollBar::AThour_ScrollBar, TForm2ScrollBar::ATmin_ScrollBar,
                     (departure + enroute) % (24 * 60));
        }
        m_view.SetText(C::Edit10, entries.EnrouteHours);
        m_view.SetText(C::Edit11, entries.EnrouteMinutes);

        m_view.SetText(C::Label3, entries.PilotName);
        ClearPlanNote();
        m_loadedDate = report.Date;
        m_view.SetText(C::Label5, m_view.ShortDate(ReportDay()()));
        SetReportName(fileName);
        m_savedEntries = Entries();
        m_view.ShowWindow();
        if (Window* main = m_view.MainWindow())
            main->HideWindow();
    });
}

void ReportWindowPresenter::MoveArrow(TForm2ScrollBar control, int value) {
    // The arrow control moves to the value and its field shows it, as a step of the pilot's would; the
    // field's change pads the clock fields and works out the time en route again.
    const ArrowControl arrow = ArrowControlOf(control);
    const int position = arrow.Kind.Base - value;
    m_view.SetPosition(ToControl(control), position);
    m_view.SetText(arrow.Field, ShownValue(arrow.Kind, position));
}

void ReportWindowPresenter::SetClock(TForm2ScrollBar hours, TForm2ScrollBar minutes, int minuteOfDay) {
    const struct {
        TForm2ScrollBar control;
        int value;
    } parts[] = {{hours, minuteOfDay / 60}, {minutes, minuteOfDay % 60}};
    for (const auto& part : parts) {
        MoveArrow(part.control, part.value);
    }
}

TodayFunction ReportWindowPresenter::ReportDay() const {
    if (m_loadedDate) {
        const CalendarDate day = *m_loadedDate;
        return [day] { return day; };
    }
    return m_today;
}

ReportEntries ReportWindowPresenter::Entries() const {
    ReportEntries entries;
    entries.Airline = m_view.Text(C::Airlinebox);
    entries.FlightCode = m_view.Text(C::Edit1);
    entries.Aboard = m_view.Text(C::Edit2);
    entries.Rules = m_view.IsChecked(C::RadioButton1) ? FlightRules::Vfr : FlightRules::Ifr;
    entries.Aircraft = m_view.Text(C::AircraftBox);
    entries.Departure = m_view.Text(C::Edit3);
    entries.Destination = m_view.Text(C::Edit4);
    entries.DepartureHours = m_view.Text(C::Edit8);
    entries.DepartureMinutes = m_view.Text(C::Edit9);
    entries.EnrouteHours = m_view.Text(C::Edit10);
    entries.EnrouteMinutes = m_view.Text(C::Edit11);
    entries.Fuel = m_view.Text(C::Edit7);
    entries.RouteLines = m_view.Lines(C::Memo1);
    entries.Speed = m_view.Text(C::Edit5);
    entries.Altitude = m_view.Text(C::Edit6);
    entries.RemarkLines = m_view.Lines(C::Memo2);
    entries.PilotName = m_view.Text(C::Label3);
    return entries;
}

void ReportWindowPresenter::CalculateEnroute() {
    const EnrouteTime enroute =
        ComputeEnroute(m_view.Text(C::Edit8), m_view.Text(C::Edit9), m_view.Text(C::Edit12),
                       m_view.Text(C::Edit13), m_view.Text(C::Edit14));
    SetTextIfDifferent(C::Edit10, enroute.Hours);
    SetTextIfDifferent(C::Edit11, enroute.Minutes);
}

void ReportWindowPresenter::ChooseFlightPlan() {
    RunGuarded(m_desktop, [this] {
        const std::optional<std::string> file = m_desktop.AskFileToOpen(
            "Fill the report from a flight plan", "Flight plans (SimBrief .xml, X-Plane .fms)",
            {"*.xml", "*.fms"}, m_planFolder);
        if (file)
            FillFromPlanFile(*file);
    });
}

void ReportWindowPresenter::FilesDropped(const std::vector<std::string>& files) {
    RunGuarded(m_desktop, [&] {
        if (files.size() != 1)
            throw CoreError("Drop one flight plan at a time: " + std::to_string(files.size()) +
                            " files were dropped, and the report was left as it was.");
        FillFromPlanFile(files.front());
    });
}

void ReportWindowPresenter::FillFromPlanFile(const std::string& file) {
    RunGuarded(m_desktop, [&] {
        // Remembered even when the file turns out not to be a plan: the pilot's plans are in that folder.
        m_planFolder = FolderOf(AbsoluteName(file));
        // Everything that can fail comes first, so a failure leaves every field as it was.
        const FlightPlanFacts plan = ReadFlightPlan(file);
        // The airline's own lines are those whose reports get its ".QVA" suffix; the form's hints call
        // them QVA lines, and that is the code their plans give as the airline.
        const OwnLines ownLines{AirlineWithSuffix(".QVA"), "QVA"};
        const PlanFill fill =
            FillFromPlan(plan, ReadLookupList(kAirlineListFileName).Lines.Strings(), ownLines);
        ShowPlanFill(fill, file);
    });
}

void ReportWindowPresenter::ShowPlanFill(const PlanFill& fill, const std::string& file) {
    const auto put = [this](C control, const std::optional<std::string>& value) {
        if (value)
            m_view.SetText(control, *value);
    };
    put(C::Airlinebox, fill.Airline);
    put(C::Edit1, fill.FlightCode);
    // The count moves its arrow control as a typed one does.
    put(C::Edit2, fill.Aboard);
    put(C::AircraftBox, fill.Aircraft);
    put(C::Edit3, fill.Departure);
    put(C::Edit4, fill.Destination);
    put(C::Memo1, fill.Route);
    put(C::Edit5, fill.Speed);
    put(C::Edit6, fill.Altitude);
    put(C::Edit7, fill.Fuel);
    // The clock fields follow their arrow controls, which move to the plan's values; each field's
    // change works out the time en route again.
    const auto clock = [this](const std::optional<ClockTime>& time, TForm2ScrollBar hours,
                              TForm2ScrollBar minutes) {
        if (!time)
            return;
        MoveArrow(hours, std::stoi(time->Hours));
        MoveArrow(minutes, std::stoi(time->Minutes));
    };
    clock(fill.DepartureTime, TForm2ScrollBar::DThour_Scrollbar, TForm2ScrollBar::DTmin_Scrollbar);
    clock(fill.ArrivalTime, TForm2ScrollBar::AThour_ScrollBar, TForm2ScrollBar::ATmin_ScrollBar);
    if (fill.TimeZoneChange)
        MoveArrow(TForm2ScrollBar::TZ_scrollbar, *fill.TimeZoneChange);
    if (fill.Rules) {
        m_view.SetChecked(C::RadioButton1, *fill.Rules == PlanRules::Vfr);
        m_view.SetChecked(C::RadioButton2, *fill.Rules == PlanRules::Ifr);
    }
    m_view.SetText(C::FlightPlanNote, DescribePlanFill(fill, file));
    m_view.Show(C::FlightPlanNote, true);
}

void ReportWindowPresenter::ClearPlanNote() {
    m_view.SetText(C::FlightPlanNote, "");
    m_view.Show(C::FlightPlanNote, false);
}

void ReportWindowPresenter::ApplyFlight(const FlightFormFill& flight) {
    SetClock(TForm2ScrollBar::DThour_Scrollbar, flight.DepartureHours);
    SetClock(TForm2ScrollBar::DTmin_Scrollbar, flight.DepartureMinutes);
    SetClock(TForm2ScrollBar::AThour_ScrollBar, flight.ArrivalHours);
    SetClock(TForm2ScrollBar::ATmin_ScrollBar, flight.ArrivalMinutes);
    SetClock(TForm2ScrollBar::TZ_scrollbar, flight.TimeZoneChange);
    m_view.SetText(C::Edit7, flight.Fuel);
    m_view.SetText(C::Edit6, flight.Altitude);
    if (flight.Speed)
        m_view.SetText(C::Edit5, *flight.Speed);
    if (flight.Departure)
        m_view.SetText(C::Edit3, *flight.Departure);
    if (flight.Destination)
        m_view.SetText(C::Edit4, *flight.Destination);
}

void ReportWindowPresenter::SetClock(TForm2ScrollBar control, const std::string& text) {
    // The arrow control moves to the value, so that the next arrow press steps from it.
    const ArrowControl arrow = ArrowControlOf(control);
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (!value)
        return;
    m_view.SetPosition(ToControl(control), arrow.Kind.Base - *value);
    m_view.SetText(arrow.Field, text);
}

void ReportWindowPresenter::Click(TForm2Button button) {
    RunGuarded(m_desktop, [&] {
        ReportContext context{m_desktop, *this, m_numbers, ReportDay()};
        switch (button) {
        case TForm2Button::Button1: // "Save"
            if (SaveReport(Entries(), m_profile, context) == SaveOutcome::Saved)
                m_savedEntries = Entries();
            break;
        case TForm2Button::Button2: // "Exit"
            CloseRequested();
            break;
        case TForm2Button::Button3: // "Copy to clipboard"
            KeepIfSavedBy([&] { CopyReportToClipboard(Entries(), m_profile, context); });
            break;
        case TForm2Button::Button4: // "Send to"
            KeepIfSavedBy([&] { SendReport(Entries(), m_profile, context); });
            break;
        case TForm2Button::FlightPlanButton: // "Flight plan..."
            ChooseFlightPlan();
            break;
        }
    });
}

void ReportWindowPresenter::TextChanged(TForm2Edit field) {
    RunGuarded(m_desktop, [&] {
        switch (field) {
        // The clock fields: the times recalculate the time en route, which is shown padded as well.
        case TForm2Edit::Edit8:
        case TForm2Edit::Edit9:
        case TForm2Edit::Edit12:
        case TForm2Edit::Edit13:
            ClockFieldChanged(ToControl(field), true);
            break;
        case TForm2Edit::Edit10:
        case TForm2Edit::Edit11:
            ClockFieldChanged(ToControl(field), false);
            break;
        case TForm2Edit::Edit14:
            CalculateEnroute();
            break;
        case TForm2Edit::Edit2:
            // A typed count moves the control without rewriting what is being typed; a count set by the
            // control itself leaves the control where it is.
            if (const std::optional<int> position = AboardPositionForText(m_view.Text(C::Edit2)))
                m_view.SetPosition(C::NO_Scrollbar, *position);
            break;
        case TForm2Edit::Edit1:
        case TForm2Edit::Edit3:
        case TForm2Edit::Edit4:
        case TForm2Edit::Edit5:
        case TForm2Edit::Edit6:
        case TForm2Edit::Edit7:
            break; // taken as typed when the report is made
        case TForm2Edit::SimHost:
        case TForm2Edit::SimPort:
            break; // the simulator panel reads them on its timer
        }
    });
}

void ReportWindowPresenter::ArrowChanged(TForm2ScrollBar control, int position) {
    RunGuarded(m_desktop, [&] {
        const ArrowControl arrow = ArrowControlOf(control);
        const int wrapped = WrapSpinner(arrow.Kind, position);
        m_view.SetPosition(ToControl(control), wrapped);
        m_view.SetText(arrow.Field, ShownValue(arrow.Kind, wrapped));
    });
}

void ReportWindowPresenter::CloseRequested() {
    RunGuarded(m_desktop, [this] {
        if (Window* main = m_view.MainWindow())
            main->ShowWindow();
        m_view.HideWindow();
    });
}

namespace {

// The entries a pilot types, the pilot's name (a label of the profile) left aside.
bool SameEntries(const ReportEntries& a, const ReportEntries& b) {
    const auto typed = [](const ReportEntries& e) {
        return std::tie(e.Airline, e.FlightCode, e.Aboard, e.Rules, e.Aircraft, e.Departure, e.Destination,
                        e.DepartureHours, e.DepartureMinutes, e.EnrouteHours, e.EnrouteMinutes, e.Fuel,
                        e.RouteLines, e.Speed, e.Altitude, e.RemarkLines);
    };
    return typed(a) == typed(b);
}

} // namespace

bool ReportWindowPresenter::HoldsUnsavedChanges() const {
    return !SameEntries(Entries(), m_savedEntries);
}

void ReportWindowPresenter::KeepIfSavedBy(const std::function<void()>& action) {
    // Copy and Send save a report that has no name yet first; one that has a name stays as it is in
    // its file, edits and all.
    const bool unnamed = m_reportName == kNewReportMarker;
    action();
    if (unnamed && HoldsSavedName())
        m_savedEntries = Entries();
}

std::string ReportWindowPresenter::ReportName() const {
    return m_reportName;
}

void ReportWindowPresenter::SetReportName(const std::string& name) {
    m_reportName = name;
    m_view.ShowCaption(name);
}

void ReportWindowPresenter::ClockFieldChanged(TForm2Control field, bool recalculates) {
    const std::string text = m_view.Text(field);
    const std::string padded = PadTwoDigits(text);
    if (padded != text) {
        // The padded text is a change of its own and comes back here.
        m_view.SetText(field, padded);
        return;
    }
    if (recalculates)
        CalculateEnroute();
}

void ReportWindowPresenter::SetTextIfDifferent(TForm2Control field, const std::string& text) {
    if (m_view.Text(field) != text)
        m_view.SetText(field, text);
}

} // namespace pimalorvesta::forms
