#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pimalorvesta {

// A report is written in one of two layouts: the file's, and the clipboard's for an e-mail.
enum class ReportLayout { FileLayout, ClipboardLayout };

// The labelled fields of a report, in the order its lines give them.
enum class ReportField {
    Flight,
    ReportName,
    Date,
    Name,
    Callsign,
    MemberNumber,
    EMail,
    Aboard,
    Rules,
    Aircraft,
    Departure,
    Destination,
    DepartureTime,
    Enroute,
    Fuel,
    Route1,
    Route2,
    Speed,
    Altitude,
    Count
};

struct ReportLabel {
    ReportField Field;
    std::string_view Text; // ten characters, written before the field's value
};

// Every label a report is written with, in the report's order: what RenderReport writes and what the
// logbook reads back. The member number has one per layout, the file's first: it has no colon, as
// report files have always had it.
inline constexpr std::array<ReportLabel, 20> kReportLabels{{
    {ReportField::Flight, "Flight  : "},       {ReportField::ReportName, "Report #: "},
    {ReportField::Date, "Date    : "},         {ReportField::Name, "Name    : "},
    {ReportField::Callsign, "Callsign: "},     {ReportField::MemberNumber, "Qva#      "},
    {ReportField::MemberNumber, "QVA#    : "}, {ReportField::EMail, "EMail   : "},
    {ReportField::Aboard, "# Aboard: "},       {ReportField::Rules, "VFR/IFR : "},
    {ReportField::Aircraft, "Aircraft: "},     {ReportField::Departure, "Depart. : "},
    {ReportField::Destination, "Destin. : "},  {ReportField::DepartureTime, "Dep.time: "},
    {ReportField::Enroute, "Enroute : "},      {ReportField::Fuel, "Fuel    : "},
    {ReportField::Route1, "Route1  : "},       {ReportField::Route2, "Route2  : "},
    {ReportField::Speed, "Speed   : "},        {ReportField::Altitude, "Altitude: "},
}};

// The label the layout writes before field.
constexpr std::string_view ReportLabelText(ReportField field, ReportLayout layout) {
    bool skipFileLabel = layout == ReportLayout::ClipboardLayout;
    for (const ReportLabel& label : kReportLabels) {
        if (label.Field != field)
            continue;
        if (field == ReportField::MemberNumber && skipFileLabel) {
            skipFileLabel = false;
            continue;
        }
        return label.Text;
    }
    return {};
}

static_assert(ReportLabelText(ReportField::MemberNumber, ReportLayout::FileLayout) == "Qva#      ");
static_assert(ReportLabelText(ReportField::MemberNumber, ReportLayout::ClipboardLayout) == "QVA#    : ");

} // namespace pimalorvesta
