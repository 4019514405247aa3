#include "logbook/StoredReport.h"

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextEncoding.h"
#include "logbook/ReportFolder.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"

namespace pimalorvesta {

namespace {

std::string ReadBytes(const std::string& path) {
    FolderFileRead read = ReadFolderFile(path, kLargestReport);
    if (read.Result != FileReadResult::Read)
        throw FileError(path, "read", WhyNotRead(read));
    return std::move(read.Bytes);
}

// The report, its name and its date, ready to be rendered again as the report window rendered it.
struct StoredForCopy {
    ParsedReport report;
    std::string name;
    CalendarDate date;
};

StoredForCopy ReadForCopy(const std::string& path) {
    StoredForCopy stored{ReadStoredReport(path), std::string(), CalendarDate{}};
    stored.name = StoredReportName(stored.report, path);
    if (!stored.report.Date)
        throw CoreError(
            "The report " + stored.name + " has no date that can be copied: its date line reads \"" +
            DecodeToUtf8(stored.report.DateText) + "\".\nLoad it into the report window to correct it.");
    stored.date = *stored.report.Date;
    return stored;
}

void PlaceOnClipboard(const StoredForCopy& stored, Desktop& desktop) {
    const CalendarDate date = stored.date;
    PlaceReportOnClipboard(
        stored.report.Entries, stored.report.Profile, stored.name, [date] { return date; }, desktop);
}

} // namespace

ParsedReport ReadStoredReport(const std::string& path) {
    std::optional<ParsedReport> report = ParseReport(ReadBytes(path));
    if (!report)
        throw CoreError("\"" + DecodeToUtf8(AbsoluteName(path)) + "\" no longer holds a report.");
    return std::move(*report);
}

std::string StoredReportText(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::string text;
    for (const std::string& line : SplitReportLines(bytes)) {
        text += line;
        text += '\n';
    }
    return DecodeToUtf8(text);
}

std::string StoredReportName(const ParsedReport& report, const std::string& path) {
    return report.ReportName.empty() ? FilePart(path) : report.ReportName;
}

void CopyStoredReport(const std::string& path, Desktop& desktop) {
    PlaceOnClipboard(ReadForCopy(path), desktop);
}

void SendStoredReport(const std::string& path, Desktop& desktop) {
    // As the report window's Send to: the address first, so a pilot.dat that cannot be read stops the
    // send before the clipboard changes.
    const std::string recipient = ReadReportOffice();
    const StoredForCopy stored = ReadForCopy(path);
    PlaceOnClipboard(stored, desktop);
    OpenReportMail(recipient, stored.name, true, desktop);
}

} // namespace pimalorvesta
