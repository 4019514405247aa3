#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// A report read back from its text: what RenderReport put into it. Values are the bytes after their
// labels, as written; nothing is decoded.
struct ParsedReport {
    ReportLayout Layout = ReportLayout::FileLayout;
    // RouteLines holds at most the two route lines, "N.A." read as an empty line and empty lines at
    // the end left out, so that rendering them again gives the same two lines. Rules is IFR, the
    // report window's own choice, when the text does not say.
    ReportEntries Entries;
    std::optional<FlightRules> Rules;
    std::string ReportName;
    std::string DateText;             // the date line's value as written
    std::optional<CalendarDate> Date; // when DateText names a day of the calendar
    PilotProfile Profile;             // Callsign, MemberNumber and EMail; the other fields stay empty
    // Every line of the layout was found, up to the closing rule, and nothing else was in between.
    bool Complete = false;
};

// The report that text holds, in either layout, or nothing when it is not a report.
//
// A text is a report when its first line that is not blank is a rule of hyphens and the report's
// heading follows within the next lines. Lines are then told apart by their labels, so a hand-edited
// file still yields what it holds: blank lines, blanks around labels and values, labels in another
// letter case, a missing line, LF-only or CR-only line ends, a byte order mark or a text cut off
// short. Where a line carries its label exactly as rendered, its value is every byte after it.
//
// For entries without line breaks or end-of-text marks, and without a colon in the two hour fields,
// parsing a rendered report gives back the entries, name, date and profile lines it was rendered
// from (with the route and remarks as the report holds them), and rendering those again gives the
// same text byte for byte.
std::optional<ParsedReport> ParseReport(const std::string& text);

// A report's text as lines: read as every file of the program (split at LF, every CR dropped, ending
// at an end-of-text mark), but split at CR where the text holds no LF at all, as an old Mac editor
// leaves it. A byte order mark at the start is left out.
std::vector<std::string> SplitReportLines(const std::string& text);

// The entries as the report renders them: the route as its two report lines (a line that reads "N.A."
// as the empty line the report writes so), remarks past the hundredth left out. ParseReport gives
// exactly these back.
ReportEntries AsRendered(const ReportEntries& entries);

// A date line's value as a day: year, month and day as whole numbers separated by "/", "-" or ".",
// the year first, as the report writes it. Nothing when the text names no such day.
std::optional<CalendarDate> ParseReportDate(const std::string& text);

} // namespace pimalorvesta
