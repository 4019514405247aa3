#include "ui/win32/TForm2.h"

#include "common/Desktop.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2Layout.h"

#include <optional>
#include <utility>

namespace pimalorvesta {

TForm2* Form2 = nullptr;

namespace {

constexpr int kRouteCharacterLimit = 127;
constexpr int kAircraftCharacterLimit = 40;

struct ArrowControlBinding {
    const char* Control;
    const ArrowControlSpec* Kind;
    const char* Field;
};

const ArrowControlBinding kArrowControls[] = {
    {"DThour_Scrollbar", &kHourControl, "Edit8"},  {"DTmin_Scrollbar", &kMinuteControl, "Edit9"},
    {"AThour_ScrollBar", &kHourControl, "Edit12"}, {"ATmin_ScrollBar", &kMinuteControl, "Edit13"},
    {"TZ_scrollbar", &kTimeZoneControl, "Edit14"}, {"NO_Scrollbar", &kAboardControl, "Edit2"},
};

const ArrowControlBinding* BindingOf(const std::string& control) {
    for (const ArrowControlBinding& binding : kArrowControls) {
        if (control == binding.Control)
            return &binding;
    }
    return nullptr;
}

// The clock fields: the ones whose change recalculates the time en route, and the en-route fields.
struct ClockField {
    const char* Field;
    bool Recalculates;
};

const ClockField kClockFields[] = {{"Edit8", true},  {"Edit9", true},   {"Edit12", true},
                                   {"Edit13", true}, {"Edit10", false}, {"Edit11", false}};

// The short date format of the system, as the pilot reads dates everywhere else.
std::string ShortDate(const CalendarDate& date) {
    SYSTEMTIME day{};
    day.wYear = static_cast<WORD>(date.Year);
    day.wMonth = static_cast<WORD>(date.Month);
    day.wDay = static_cast<WORD>(date.Day);
    char text[128] = {};
    if (GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, text, sizeof(text)) == 0)
        return std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-" + std::to_string(date.Day);
    return text;
}

void FillBox(win32::DropDownCtrl box, const LookupListContent& content) {
    box.SetItems(content.Entries);
    box.SetText(content.Text);
}

void SetTextIfDifferent(win32::Control field, const std::string& text) {
    if (field.Text() != text)
        field.SetText(text);
}

} // namespace

TForm2::TForm2(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers, TodayFunction today)
    : FormWindow(win32::layout::kTForm2Window, win32::layout::kTForm2Controls, COLOR_BTNFACE,
                 "PimalorvestaTForm2", desktop),
      m_profile(profile), m_numbers(numbers), m_today(std::move(today)) {
    Find<win32::EditCtrl>("Memo1").SetLimit(kRouteCharacterLimit);
    Find<win32::DropDownCtrl>("AircraftBox").SetLimit(kAircraftCharacterLimit);
    SetUpArrowControls();
    LoadLogo();
    // The first show starts at the head of the tab order.
    FocusControl("Button1");
    FormCreate();
}

void TForm2::SetUpArrowControls() {
    for (const ArrowControlBinding& binding : kArrowControls) {
        win32::ScrollBarCtrl control = Find<win32::ScrollBarCtrl>(binding.Control);
        control.SetRange(binding.Kind->Minimum, binding.Kind->Maximum);
        control.SetPosition(binding.Kind->Start);
    }
}

void TForm2::LoadLogo() {
    const auto logo = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kLogoId),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (logo != nullptr)
        Find<win32::PictureCtrl>("Image1").SetBitmap(logo);
}

void TForm2::FormCreate() {
    Find("Label23").SetText(m_profile.MemberNumber);
    Find("Label3").SetText(m_profile.Name);
    // The day the program started; the report itself carries the day it is rendered.
    Find("Label5").SetText(ShortDate(m_today()));

    // A list file that cannot be created or read is reported and ends the sequence here.
    RunGuarded(TheDesktop(), [this] {
        SeedLookupList(kAircraftListFileName, kDefaultAircraft);
        SeedLookupList(kAirlineListFileName, kDefaultAirline);
        FillBox(Find<win32::DropDownCtrl>("AircraftBox"), LoadLookupList(kAircraftListFileName));
        FillBox(Find<win32::DropDownCtrl>("Airlinebox"), LoadLookupList(kAirlineListFileName));
    });
}

void TForm2::StartNewReport() {
    SetReportName(kNewReportMarker);
    Show();
    Find("Label3").SetText(m_profile.Name);
    if (Form1 != nullptr)
        Form1->Hide();
}

void TForm2::SetMemberNumberLabel(const std::string& memberNumber) {
    Find("Label23").SetText(memberNumber);
}

ReportEntries TForm2::Entries() const {
    ReportEntries entries;
    entries.Airline = Find("Airlinebox").Text();
    entries.FlightCode = Find("Edit1").Text();
    entries.Aboard = Find("Edit2").Text();
    entries.Rules = Find<win32::ButtonCtrl>("RadioButton1").IsChecked() ? FlightRules::Vfr : FlightRules::Ifr;
    entries.Aircraft = Find("AircraftBox").Text();
    entries.Departure = Find("Edit3").Text();
    entries.Destination = Find("Edit4").Text();
    entries.DepartureHours = Find("Edit8").Text();
    entries.DepartureMinutes = Find("Edit9").Text();
    entries.EnrouteHours = Find("Edit10").Text();
    entries.EnrouteMinutes = Find("Edit11").Text();
    entries.Fuel = Find("Edit7").Text();
    entries.RouteLines = Find<win32::EditCtrl>("Memo1").DisplayedLines();
    entries.Speed = Find("Edit5").Text();
    entries.Altitude = Find("Edit6").Text();
    entries.RemarkLines = Find<win32::EditCtrl>("Memo2").DisplayedLines();
    entries.PilotName = Find("Label3").Text();
    return entries;
}

void TForm2::Calculate_Enroutetime() {
    const EnrouteTime enroute =
        ComputeEnroute(Find("Edit8").Text(), Find("Edit9").Text(), Find("Edit12").Text(),
                       Find("Edit13").Text(), Find("Edit14").Text());
    SetTextIfDifferent(Find("Edit10"), enroute.Hours);
    SetTextIfDifferent(Find("Edit11"), enroute.Minutes);
}

std::string TForm2::ReportName() const {
    return Caption();
}

void TForm2::SetReportName(const std::string& name) {
    SetCaption(name);
}

void TForm2::Click(const std::string& control) {
    ReportContext context{TheDesktop(), *this, m_numbers, m_today};
    if (control == "Button1") // "Save"
        SaveReport(Entries(), m_profile, context);
    else if (control == "Button2") // "Exit"
        CloseRequest();
    else if (control == "Button3") // "Copy to clipboard"
        CopyReportToClipboard(Entries(), m_profile, context);
    else if (control == "Button4") // "Send to"
        SendReport(Entries(), m_profile, context);
}

void TForm2::CloseRequest() {
    if (Form1 != nullptr)
        Form1->Show();
    Hide();
}

void TForm2::ArrowChange(const std::string& control, int position) {
    const ArrowControlBinding* binding = BindingOf(control);
    if (binding == nullptr)
        return;
    const int wrapped = WrapSpinner(*binding->Kind, position);
    Find<win32::ScrollBarCtrl>(control).SetPosition(wrapped);
    Find(binding->Field).SetText(ShownValue(*binding->Kind, wrapped));
}

void TForm2::TextChange(const std::string& control) {
    for (const ClockField& clock : kClockFields) {
        if (control == clock.Field) {
            ClockFieldChange(control, clock.Recalculates);
            return;
        }
    }
    if (control == "Edit14")
        Calculate_Enroutetime();
    else if (control == "Edit2")
        Edit2Change();
}

void TForm2::ClockFieldChange(const std::string& field, bool recalculates) {
    win32::Control clock = Find(field);
    const std::string text = clock.Text();
    const std::string padded = PadTwoDigits(text);
    if (padded != text) {
        // The padded text is a change of its own and runs this handler again.
        clock.SetText(padded);
        return;
    }
    if (recalculates)
        Calculate_Enroutetime();
}

void TForm2::Edit2Change() {
    // A typed count moves the control; an arrow step has already put the control where the count says.
    if (const std::optional<int> position = AboardPositionForText(Find("Edit2").Text()))
        Find<win32::ScrollBarCtrl>("NO_Scrollbar").SetPosition(*position);
}

} // namespace pimalorvesta
