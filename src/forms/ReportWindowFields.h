#pragma once

#include "forms/TForm2Controls.h"
#include "plan/PlanFill.h"
#include "report/ReportEntries.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace pimalorvesta::forms {

// The report's entries, each once, as the report window holds them. Everything that reads the
// report from the window or puts entries into it (a report from the logbook, a flight plan, a
// recorded flight) goes through kReportFields, so a field's control is named in one place.
enum class ReportField {
    Airline,
    FlightCode,
    Aboard,
    FlightRules,
    Aircraft,
    Departure,
    Destination,
    Route,
    Speed,
    Altitude,
    Fuel,
    Remarks,
    DepartureTime,
    EnrouteTime,
    PilotName,
};

// How a field's controls hold its entry.
enum class FieldHolding {
    Text,        // a field's, box's or label's text
    Lines,       // a multi-line box: its lines as displayed, one text with line breaks when filled
    RulesChoice, // the VFR radio button and the IFR one
    TimePair,    // an hours field and a minutes field
};

struct ReportFieldRow {
    ReportField Field;
    const char* Named; // as notes name the field
    FieldHolding Holding;
    TForm2Control Control;                      // the field, box or label; the VFR button; the hours field
    TForm2Control Partner;                      // the IFR button; the minutes field; else Control again
    std::string ReportEntries::*Text = nullptr; // Text, and a TimePair's hours
    std::string ReportEntries::*Minutes = nullptr;
    std::vector<std::string> ReportEntries::*Lines = nullptr;
};

inline constexpr ReportFieldRow kReportFields[] = {
    {ReportField::Airline, "airline", FieldHolding::Text, TForm2Control::Airlinebox,
     TForm2Control::Airlinebox, &ReportEntries::Airline},
    {ReportField::FlightCode, "flight", FieldHolding::Text, TForm2Control::Edit1, TForm2Control::Edit1,
     &ReportEntries::FlightCode},
    {ReportField::Aboard, "no. aboard", FieldHolding::Text, TForm2Control::Edit2, TForm2Control::Edit2,
     &ReportEntries::Aboard},
    {ReportField::FlightRules, "VFR/IFR", FieldHolding::RulesChoice, TForm2Control::RadioButton1,
     TForm2Control::RadioButton2},
    {ReportField::Aircraft, "aircraft", FieldHolding::Text, TForm2Control::AircraftBox,
     TForm2Control::AircraftBox, &ReportEntries::Aircraft},
    {ReportField::Departure, "departure", FieldHolding::Text, TForm2Control::Edit3, TForm2Control::Edit3,
     &ReportEntries::Departure},
    {ReportField::Destination, "destination", FieldHolding::Text, TForm2Control::Edit4, TForm2Control::Edit4,
     &ReportEntries::Destination},
    {ReportField::Route, "route", FieldHolding::Lines, TForm2Control::Memo1, TForm2Control::Memo1, nullptr,
     nullptr, &ReportEntries::RouteLines},
    {ReportField::Speed, "cruise speed", FieldHolding::Text, TForm2Control::Edit5, TForm2Control::Edit5,
     &ReportEntries::Speed},
    {ReportField::Altitude, "altitude", FieldHolding::Text, TForm2Control::Edit6, TForm2Control::Edit6,
     &ReportEntries::Altitude},
    {ReportField::Fuel, "fuel", FieldHolding::Text, TForm2Control::Edit7, TForm2Control::Edit7,
     &ReportEntries::Fuel},
    {ReportField::Remarks, "remarks", FieldHolding::Lines, TForm2Control::Memo2, TForm2Control::Memo2,
     nullptr, nullptr, &ReportEntries::RemarkLines},
    {ReportField::DepartureTime, "departure time", FieldHolding::TimePair, TForm2Control::Edit8,
     TForm2Control::Edit9, &ReportEntries::DepartureHours, &ReportEntries::DepartureMinutes},
    {ReportField::EnrouteTime, "time en route", FieldHolding::TimePair, TForm2Control::Edit10,
     TForm2Control::Edit11, &ReportEntries::EnrouteHours, &ReportEntries::EnrouteMinutes},
    {ReportField::PilotName, "pilot", FieldHolding::Text, TForm2Control::Label3, TForm2Control::Label3,
     &ReportEntries::PilotName},
};

// Every field has its row, at the place of its value in the enum.
inline constexpr bool RowsFollowTheFields() {
    for (std::size_t i = 0; i < std::size(kReportFields); ++i) {
        if (kReportFields[i].Field != static_cast<ReportField>(i))
            return false;
    }
    return static_cast<std::size_t>(ReportField::PilotName) + 1 == std::size(kReportFields);
}
static_assert(RowsFollowTheFields(), "kReportFields lists every ReportField once, in the enum's order");

inline constexpr const ReportFieldRow& RowOf(ReportField field) {
    return kReportFields[static_cast<std::size_t>(field)];
}

// The most characters the field's control takes, as the window's form says; 0 for no limit.
inline constexpr std::size_t LimitOf(ReportField field) {
    return static_cast<std::size_t>(
        TForm2Form::kControls[static_cast<std::size_t>(RowOf(field).Control)].Limit);
}

// The limits a flight plan's values must keep to, taken from the form and the aboard control.
ReportFieldLimits PlanFieldLimits();

// The two clocks the arrow controls set: departure and arrival.
enum class ReportClock { Departure, Arrival };

struct ReportClockRow {
    TForm2ScrollBar Hours;
    TForm2ScrollBar Minutes;
};

inline constexpr ReportClockRow RowOf(ReportClock clock) {
    return clock == ReportClock::Departure
               ? ReportClockRow{TForm2ScrollBar::DThour_Scrollbar, TForm2ScrollBar::DTmin_Scrollbar}
               : ReportClockRow{TForm2ScrollBar::AThour_ScrollBar, TForm2ScrollBar::ATmin_ScrollBar};
}

} // namespace pimalorvesta::forms
