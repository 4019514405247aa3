#pragma once

#include "logbook/LogbookTable.h"

#include <string>
#include <vector>

namespace pimalorvesta {

// The exports write their records through the file layer, each record ended by CR LF: a record may
// hold line feeds inside a quoted field, which spreadsheets show as lines of one cell.

// The logbook as a spreadsheet file (RFC 4180): a header row, then one record per flight with the
// window's columns, the route and the remarks, in UTF-8. The first record starts with a UTF-8 byte
// order mark: without it Excel reads a CSV file in the desktop's ANSI code page and shows "Ã¼" for
// "ü"; LibreOffice and Python's csv module (encoding "utf-8-sig") read it as the mark it is.
std::vector<std::string> LogbookCsvRecords(const std::vector<const LogbookEntry*>& rows);

// The logbook in the CSV layout that Little Navmap's logbook imports: its 36 columns in its order,
// with a header row of its own column names, UTF-8 without a byte order mark (its importer compares
// the first line with its header), times in ISO 8601 local time. The cruise altitude goes in feet
// ("FL085" as 8500, "35,000" as 35000). What the layout has no column for (airline, report number,
// people aboard, flight rules, speed, fuel in gallons where Little Navmap counts pounds, an altitude
// that is no number of feet, remarks) goes into the description.
struct LittleNavmapCsv {
    std::vector<std::string> Records;
    // Flights with neither a departure nor a destination, which Little Navmap's importer refuses,
    // refusing the whole file with them; they are left out and counted here. Like the importer, this
    // counts a field of nothing but white space (a no-break space too) as empty.
    std::size_t LeftOut = 0;
};

LittleNavmapCsv LittleNavmapCsvRecords(const std::vector<const LogbookEntry*>& rows);

// Little Navmap's name for an airport: the first word of the text that looks like an airport code
// (three or four capital letters or digits, four preferred), else the whole text.
std::string AirportIdent(const std::string& airportText);

// The logbook's two exports of the flights shown, made whole here; the window asks where to.
enum class LogbookExportKind { Spreadsheet, LittleNavmap };

struct LogbookExport {
    std::vector<std::string> Records;
    // The flights left out, which the format cannot take (see LittleNavmapCsv).
    std::size_t LeftOut = 0;
};

LogbookExport ExportRecords(LogbookExportKind kind, const std::vector<const LogbookEntry*>& rows);

// Writes an export as one whole file, atomically, as a report is saved, when nothing is under name
// yet; the exclusive create decides, so a file that appears in between is never replaced unasked.
// NameTaken when a file is there: it stays as it was, and the window asks the pilot whether to
// replace it. Throws FileError, also for a folder under name; then what is under name is as it was.
enum class ExportWrite { Written, NameTaken };
ExportWrite CreateExportFile(const std::string& name, const std::vector<std::string>& records);

// Replaces the file under name with the export, atomically, as the pilot said Yes to. Throws
// FileError, and then the file under name is as it was.
void ReplaceExportFile(const std::string& name, const std::vector<std::string>& records);

} // namespace pimalorvesta
