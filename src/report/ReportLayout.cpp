#include "report/ReportLayout.h"

#include <algorithm>
#include <ctime>

namespace pimalorvesta {

namespace {

const std::string kRule(66, '-');
const std::string kNotAvailable = "N.A.";

// An empty route line says nothing, so the report states that explicitly instead.
std::string RouteLine(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size() || lines[index].empty())
        return kNotAvailable;
    return lines[index];
}

// "Remark" + number right-aligned in two places; wider numbers are written in full.
std::string RemarkLabel(std::size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), ' ');
    return "Remark" + digits + ": ";
}

std::string DateText(const CalendarDate& date) {
    return std::to_string(date.Year) + "/" + std::to_string(date.Month) + "/" + std::to_string(date.Day);
}

} // namespace

std::vector<std::string> ReportRouteLines(const std::vector<std::string>& displayedLines) {
    if (displayedLines.size() <= 2)
        return displayedLines;
    std::string rest;
    for (std::size_t i = 1; i < displayedLines.size(); ++i) {
        const std::string& line = displayedLines[i];
        if (line.empty())
            continue;
        if (!rest.empty() && rest.back() != ' ' && line.front() != ' ')
            rest += ' ';
        rest += line;
    }
    return {displayedLines[0], rest};
}

CalendarDate SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::vector<std::string> RenderReport(const ReportEntries& report, const PilotProfile& profile,
                                      const std::string& reportName, ReportLayout layout,
                                      const TodayFunction& today) {
    const bool forFile = layout == ReportLayout::FileLayout;
    std::vector<std::string> lines;
    lines.reserve(24 + std::min(report.RemarkLines.size(), kMaxRemarkLines));

    const auto label = [layout](ReportField field) { return std::string(ReportLabelText(field, layout)); };
    lines.push_back(kRule);
    lines.push_back(forFile ? report.Airline : "   " + report.Airline);
    // The file heading lacks the "t" of "Flight" on purpose: report files have always carried it so.
    lines.push_back(forFile ? "Virtual Airline Fligh Report" : "   Virtual Airline Flight Report");
    lines.push_back(kRule);
    lines.push_back(label(ReportField::Flight) + report.FlightCode);
    lines.push_back(label(ReportField::ReportName) + reportName);
    lines.push_back(label(ReportField::Date) + DateText(today()));
    lines.push_back(label(ReportField::Name) + report.PilotName);
    lines.push_back(label(ReportField::Callsign) + profile.Callsign);
    lines.push_back(label(ReportField::MemberNumber) + profile.MemberNumber);
    lines.push_back(label(ReportField::EMail) + profile.EMail);
    lines.push_back(label(ReportField::Aboard) + report.Aboard);
    lines.push_back(label(ReportField::Rules) + (report.Rules == FlightRules::Vfr ? "VFR" : "IFR"));
    lines.push_back(label(ReportField::Aircraft) + report.Aircraft);
    lines.push_back(label(ReportField::Departure) + report.Departure);
    lines.push_back(label(ReportField::Destination) + report.Destination);
    lines.push_back(label(ReportField::DepartureTime) + report.DepartureHours + ":" +
                    report.DepartureMinutes);
    lines.push_back(label(ReportField::Enroute) + report.EnrouteHours + ":" + report.EnrouteMinutes);
    lines.push_back(label(ReportField::Fuel) + report.Fuel);
    const std::vector<std::string> route = ReportRouteLines(report.RouteLines);
    lines.push_back(label(ReportField::Route1) + RouteLine(route, 0));
    lines.push_back(label(ReportField::Route2) + RouteLine(route, 1));
    lines.push_back(label(ReportField::Speed) + report.Speed);
    lines.push_back(label(ReportField::Altitude) + report.Altitude);

    const std::size_t remarkCount = std::min(report.RemarkLines.size(), kMaxRemarkLines);
    for (std::size_t i = 0; i < remarkCount; ++i)
        lines.push_back(RemarkLabel(i + 1) + report.RemarkLines[i]);

    lines.push_back(kRule);
    return lines;
}

} // namespace pimalorvesta
