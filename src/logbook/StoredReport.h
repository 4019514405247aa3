#pragma once

#include "logbook/ReportParser.h"

#include <cstddef>
#include <string>

namespace pimalorvesta {

class Desktop;

// The largest file the logbook reads as a report. A report of a hundred long remark lines takes a few
// kilobytes; a file far beyond that is something else that only carries a report's name.
inline constexpr std::size_t kLargestReport = 1024 * 1024;

// A report file read afresh for an action on it, so the action works on what the file holds now.
// Throws FileError when the file cannot be read, CoreError when it holds no report.
ParsedReport ReadStoredReport(const std::string& path);

// The file's text as written, for showing it: decoded line by line as the window shows texts, every
// line ended by a line feed. Throws as ReadStoredReport, but shows any file, report or not.
std::string StoredReportText(const std::string& path);

// The name a stored report goes by in the clipboard text and the mail's subject: its "Report #" line,
// or the file's own name where that line is empty.
std::string StoredReportName(const ParsedReport& report, const std::string& path);

// Copy to clipboard again: the clipboard text that the report window produced for the report, with the
// report's own name, date and profile lines. The logbook saves nothing and no list learns. Throws
// CoreError when the report's date line holds no date to render.
void CopyStoredReport(const std::string& path, Desktop& desktop);

// Send to again: copies as above, then addresses the mail as the report window does, to the report
// office named in pilot.dat now. pilot.dat is read first: when it cannot be read, nothing happens.
void SendStoredReport(const std::string& path, Desktop& desktop);

} // namespace pimalorvesta
