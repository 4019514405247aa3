#include "forms/ReportWindow.h"

#include "common/Desktop.h"
#include "common/Digits.h"
#include "common/Errors.h"
#include "common/FieldText.h"
#include "common/FileSystem.h"
#include "common/Integer.h"
#include "forms/PlaceText.h"
#include "forms/Program.h"
#include "forms/ReportWindowActions.h"
#include "places/Recognition.h"
#include "plan/FlightPlan.h"
#include "plan/PlanFill.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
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

// What an arrow control steps through, and the field beside it that shows its value: a report field's
// where the report takes the value, else one that only feeds the time en route.
struct ArrowControl {
    const ArrowControlSpec& Kind;
    C Field;
};

ArrowControl ArrowControlOf(TForm2ScrollBar control) {
    switch (control) {
    case TForm2ScrollBar::DThour_Scrollbar:
        return {kHourControl, RowOf(ReportField::DepartureTime).Control};
    case TForm2ScrollBar::DTmin_Scrollbar:
        return {kMinuteControl, RowOf(ReportField::DepartureTime).Partner};
    case TForm2ScrollBar::AThour_ScrollBar:
        return {kHourControl, C::Edit12};
    case TForm2ScrollBar::ATmin_ScrollBar:
        return {kMinuteControl, C::Edit13};
    case TForm2ScrollBar::TZ_scrollbar:
        return {kTimeZoneControl, C::Edit14};
    case TForm2ScrollBar::NO_Scrollbar:
        return {kAboardControl, RowOf(ReportField::Aboard).Control};
    }
    throw std::logic_error("not an arrow control of the report window");
}

} // namespace

ReportWindowPresenter::ReportWindowPresenter(ReportWindowView& view, OtherWindows& windows,
                                             PilotProfile& profile, Desktop& desktop,
                                             ReportNumberSource& numbers, TodayFunction today)
    : m_view(view), m_windows(windows), m_profile(profile), m_desktop(desktop), m_numbers(numbers),
      m_today(std::move(today)) {}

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

    m_view.SetText(C::Label23, FileText{m_profile.MemberNumber});
    m_view.SetText(C::Label3, FileText{m_profile.Name});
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
        m_view.SetText(C::Label3, FileText{m_profile.Name});
        if (Window* main = m_windows.MainWindow())
            main->HideWindow();
    });
}

void ReportWindowPresenter::ShowMemberNumber(const std::string& memberNumber) {
    m_view.SetText(C::Label23, FileText{memberNumber});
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

// A clock's hours and minutes as the minute of the day, or nothing when either is no clock value.
std::optional<int> MinuteOfDay(const std::string& hours, const std::string& minutes) {
    const std::optional<int> hour = ClockValue(hours, 24);
    const std::optional<int> minute = ClockValue(minutes, 60);
    if (!hour || !minute)
        return std::nullopt;
    return *hour * 60 + *minute;
}

} // namespace

void ReportWindowPresenter::LoadReport(const ParsedReport& report, const std::string& fileName) {
    RunGuarded(m_desktop, [&] {
        const ReportEntries& entries = report.Entries;
        for (const ReportFieldRow& row : kReportFields) {
            if (row.Holding != FieldHolding::TimePair)
                WriteField(row, entries);
        }

        // The clocks first, which work the time en route out again; then the time en route as the
        // report has it, which a zone change or a typed minute may have made different.
        if (const std::optional<int> departure =
                MinuteOfDay(entries.DepartureHours, entries.DepartureMinutes)) {
            const std::optional<int> enrouteHours = ClockValue(entries.EnrouteHours, 1000);
            const std::optional<int> enrouteMinutes = ClockValue(entries.EnrouteMinutes, 1000);
            const int enroute = enrouteHours && enrouteMinutes ? *enrouteHours * 60 + *enrouteMinutes : 0;
            MoveArrow(TForm2ScrollBar::TZ_scrollbar, 0);
            PutClock(ReportClock::Departure, *departure);
            PutClock(ReportClock::Arrival, (*departure + enroute) % (24 * 60));
        }
        WriteField(RowOf(ReportField::EnrouteTime), entries);

        ClearPlanNote();
        m_loadedDate = report.Date;
        m_view.SetText(C::Label5, m_view.ShortDate(ReportDay()()));
        SetReportName(fileName);
        m_savedEntries = Entries();
        m_view.ShowWindow();
        if (Window* main = m_windows.MainWindow())
            main->HideWindow();
    });
}

void ReportWindowPresenter::WriteField(const ReportFieldRow& row, const ReportEntries& entries) {
    switch (row.Holding) {
    case FieldHolding::Text:
        m_view.SetText(row.Control, FileText{entries.*row.Text});
        break;
    case FieldHolding::Lines:
        m_view.SetText(row.Control, FileText{JoinedLines(entries.*row.Lines)});
        break;
    case FieldHolding::RulesChoice:
        m_view.SetChecked(row.Control, entries.Rules == FlightRules::Vfr);
        m_view.SetChecked(row.Partner, entries.Rules == FlightRules::Ifr);
        break;
    case FieldHolding::TimePair:
        m_view.SetText(row.Control, FileText{entries.*row.Text});
        m_view.SetText(row.Partner, FileText{entries.*row.Minutes});
        break;
    }
}

void ReportWindowPresenter::OfferTexts(std::initializer_list<FieldOffer> offers,
                                       std::vector<std::string>& notes) {
    for (const FieldOffer& offer : offers) {
        if (!offer.Value)
            continue;
        const ReportFieldRow& row = RowOf(offer.Field);
        if (const std::optional<std::string> fitting =
                ValueForField(row.Named, *offer.Value, LimitOf(offer.Field), notes))
            m_view.SetText(row.Control, Utf8Text{*fitting});
    }
}

void ReportWindowPresenter::MoveArrow(TForm2ScrollBar control, int value) {
    // The arrow control moves to the value and its field shows it, as a step of the pilot's would; the
    // field's change pads the clock fields and works out the time en route again.
    const ArrowControl arrow = ArrowControlOf(control);
    const int position = arrow.Kind.Base - value;
    m_view.SetPosition(ToControl(control), position);
    m_view.SetText(arrow.Field, Utf8Text{ShownValue(arrow.Kind, position)});
}

void ReportWindowPresenter::PutClock(ReportClock clock, int minuteOfDay) {
    const ReportClockRow row = RowOf(clock);
    MoveArrow(row.Hours, minuteOfDay / 60);
    MoveArrow(row.Minutes, minuteOfDay % 60);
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
    for (const ReportFieldRow& row : kReportFields) {
        switch (row.Holding) {
        case FieldHolding::Text:
            entries.*row.Text = m_view.Text(row.Control).Bytes;
            break;
        case FieldHolding::Lines: {
            std::vector<std::string>& lines = entries.*row.Lines;
            lines.clear();
            for (const FileText& line : m_view.Lines(row.Control))
                lines.push_back(line.Bytes);
            break;
        }
        case FieldHolding::RulesChoice:
            entries.Rules = m_view.IsChecked(row.Control) ? FlightRules::Vfr : FlightRules::Ifr;
            break;
        case FieldHolding::TimePair:
            entries.*row.Text = m_view.Text(row.Control).Bytes;
            entries.*row.Minutes = m_view.Text(row.Partner).Bytes;
            break;
        }
    }
    return entries;
}

void ReportWindowPresenter::CalculateEnroute() {
    const auto shown = [this](TForm2ScrollBar control) {
        return m_view.Text(ArrowControlOf(control).Field).Bytes;
    };
    const ReportClockRow departure = RowOf(ReportClock::Departure);
    const ReportClockRow arrival = RowOf(ReportClock::Arrival);
    const EnrouteTime enroute =
        ComputeEnroute(shown(departure.Hours), shown(departure.Minutes), shown(arrival.Hours),
                       shown(arrival.Minutes), shown(TForm2ScrollBar::TZ_scrollbar));
    const ReportFieldRow& row = RowOf(ReportField::EnrouteTime);
    SetTextIfDifferent(row.Control, enroute.Hours);
    SetTextIfDifferent(row.Partner, enroute.Minutes);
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
        FillFromFlightPlan(ReadFlightPlan(file), file);
    });
}

void ReportWindowPresenter::FillFromFlightPlan(const FlightPlanFacts& plan, const std::string& source) {
    RunGuarded(m_desktop, [&] {
        // Everything that can fail comes first, so a failure leaves every field as it was.
        // The airline's own lines are those whose reports get its ".QVA" suffix; the form's hints call
        // them QVA lines, and that is the code their plans give as the airline.
        const OwnLines ownLines{AirlineWithSuffix(".QVA"), "QVA"};
        const PlanFill fill = FillFromPlan(plan, ReadLookupList(kAirlineListFileName).Lines.Strings(),
                                           PlanFieldLimits(), ownLines);
        ShowPlanFill(fill, source);
    });
}

void ReportWindowPresenter::OfferPlanSources(std::function<void()> askSource) {
    m_askPlanSource = std::move(askSource);
}

void ReportWindowPresenter::OnSaved(std::function<void(const std::string&)> saved) {
    m_saved = std::move(saved);
}

void ReportWindowPresenter::OnLandingButton(std::function<void()> clicked) {
    m_landingClicked = std::move(clicked);
}

void ReportWindowPresenter::AddRemarksLine(const std::string& line) {
    // The line is the program's own text; the remarks keep their own bytes around it.
    const std::string remarks = m_view.Text(C::Memo2).Bytes;
    const std::string added = AsFileText(Utf8Text{line}).Bytes;
    m_view.SetText(C::Memo2, FileText{remarks.empty() ? added : remarks + "\n" + added});
}

void ReportWindowPresenter::ShowPlanFill(const PlanFill& planFill, const std::string& file) {
    PlanFill fill = planFill;
    OfferTexts(
        {
            {ReportField::Airline, fill.Airline},
            {ReportField::FlightCode, fill.FlightCode},
            // The count moves its arrow control as a typed one does.
            {ReportField::Aboard, fill.Aboard},
            {ReportField::Aircraft, fill.Aircraft},
            {ReportField::Departure, fill.Departure},
            {ReportField::Destination, fill.Destination},
            {ReportField::Route, fill.Route},
            {ReportField::Speed, fill.Speed},
            {ReportField::Altitude, fill.Altitude},
            {ReportField::Fuel, fill.Fuel},
        },
        fill.Notes);
    // The clock fields follow their arrow controls, which move to the plan's values; each field's
    // change works out the time en route again.
    const std::pair<ReportClock, const std::optional<ClockTime>&> clocks[] = {
        {ReportClock::Departure, fill.DepartureTime},
        {ReportClock::Arrival, fill.ArrivalTime},
    };
    for (const auto& [clock, time] : clocks) {
        if (const std::optional<int> minute = time ? MinuteOfDay(time->Hours, time->Minutes) : std::nullopt)
            PutClock(clock, *minute);
    }
    if (fill.TimeZoneChange)
        MoveArrow(TForm2ScrollBar::TZ_scrollbar, *fill.TimeZoneChange);
    if (fill.Rules) {
        ReportEntries rules;
        rules.Rules = *fill.Rules == PlanRules::Vfr ? FlightRules::Vfr : FlightRules::Ifr;
        WriteField(RowOf(ReportField::FlightRules), rules);
    }
    m_view.SetText(C::FlightPlanNote, Utf8Text{DescribePlanFill(fill, file)});
    m_view.Show(C::FlightPlanNote, true);
}

void ReportWindowPresenter::ClearPlanNote() {
    m_view.SetText(C::FlightPlanNote, Utf8Text{});
    m_view.Show(C::FlightPlanNote, false);
}

std::vector<std::string> ReportWindowPresenter::ApplyFlight(const FlightFormFill& flight) {
    if (const std::optional<int> out = MinuteOfDay(flight.DepartureHours, flight.DepartureMinutes))
        PutClock(ReportClock::Departure, *out);
    if (const std::optional<int> in = MinuteOfDay(flight.ArrivalHours, flight.ArrivalMinutes))
        PutClock(ReportClock::Arrival, *in);
    if (const std::optional<std::int32_t> zone = ParseInteger(flight.TimeZoneChange))
        MoveArrow(TForm2ScrollBar::TZ_scrollbar, *zone);
    std::vector<std::string> notes;
    OfferTexts(
        {
            {ReportField::Fuel, flight.Fuel},
            {ReportField::Altitude, flight.Altitude},
            {ReportField::Speed, flight.Speed},
            {ReportField::Departure, flight.Departure},
            {ReportField::Destination, flight.Destination},
        },
        notes);
    return notes;
}

void ReportWindowPresenter::Click(TForm2Button button) {
    RunGuarded(m_desktop, [&] {
        ReportContext context{m_desktop, *this, m_numbers, ReportDay()};
        context.saved = m_saved;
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
        case TForm2Button::LandingButton: // "Remarks"
            if (m_landingClicked)
                m_landingClicked();
            break;
        case TForm2Button::FlightPlanButton: // "Flight plan..."
            if (m_askPlanSource)
                m_askPlanSource();
            else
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
            if (const std::optional<int> position =
                    AboardPositionForText(m_view.Text(RowOf(ReportField::Aboard).Control).Bytes))
                m_view.SetPosition(C::NO_Scrollbar, *position);
            break;
        case TForm2Edit::Edit3:
        case TForm2Edit::Edit4:
            ShowDistance();
            break;
        case TForm2Edit::Edit1:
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

void ReportWindowPresenter::ShowDistance() {
    const places::RecognisedPlace from =
        places::RecognisePlace(m_view.Text(RowOf(ReportField::Departure).Control).Bytes);
    const places::RecognisedPlace to =
        places::RecognisePlace(m_view.Text(RowOf(ReportField::Destination).Control).Bytes);
    SetTextIfDifferent(C::DistanceLabel, from.airport != nullptr && to.airport != nullptr
                                             ? DistanceText(*from.airport, *to.airport)
                                             : std::string());
}

void ReportWindowPresenter::ArrowChanged(TForm2ScrollBar control, int position) {
    RunGuarded(m_desktop, [&] {
        const ArrowControl arrow = ArrowControlOf(control);
        const int wrapped = WrapSpinner(arrow.Kind, position);
        m_view.SetPosition(ToControl(control), wrapped);
        m_view.SetText(arrow.Field, Utf8Text{ShownValue(arrow.Kind, wrapped)});
    });
}

void ReportWindowPresenter::CloseRequested() {
    RunGuarded(m_desktop, [this] {
        if (Window* main = m_windows.MainWindow())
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
    // The name is a file's, and the program's file names are UTF-8.
    m_view.ShowCaption(Utf8Text{name});
}

void ReportWindowPresenter::ClockFieldChanged(TForm2Control field, bool recalculates) {
    const std::string text = m_view.Text(field).Bytes;
    const std::string padded = PadTwoDigits(text);
    if (padded != text) {
        // The padded text is a change of its own and comes back here.
        m_view.SetText(field, FileText{padded});
        return;
    }
    if (recalculates)
        CalculateEnroute();
}

void ReportWindowPresenter::SetTextIfDifferent(TForm2Control field, const std::string& text) {
    if (m_view.Text(field).Bytes != text)
        m_view.SetText(field, Utf8Text{text});
}

} // namespace pimalorvesta::forms
