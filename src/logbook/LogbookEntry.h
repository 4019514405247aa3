#pragma once

#include "logbook/FlightGpx.h"
#include "logbook/ReportFolder.h"
#include "logbook/ReportParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimalorvesta {

// The texts of a report that the logbook keeps, each as the report's bytes. Each has its row in the
// table of where it comes from in a parsed report (LogbookEntry.cpp), which the build checks.
enum class LogbookField {
    Airline,
    FlightCode,
    ReportName,
    DateText,
    PilotName,
    Callsign,
    MemberNumber,
    EMail,
    Aboard,
    Aircraft,
    Departure,
    Destination,
    DepartureHours,
    DepartureMinutes,
    EnrouteHours,
    EnrouteMinutes,
    Fuel,
    Route1,
    Route2,
    Speed,
    Altitude,
    Count // not a field: how many there are
};
inline constexpr std::size_t kLogbookFieldCount = static_cast<std::size_t>(LogbookField::Count);

// One report file of the folder as a flight of the logbook. A folder holds thousands of them, so the
// texts lie back to back in one piece of memory: a flight takes about what its file takes on disk.
class LogbookEntry {
public:
    LogbookEntry(std::string fileName, const FileStamp& stamp, const ParsedReport& report);

    // The name of the file in the folder, which may differ from the report name it carries.
    const std::string& FileName() const { return m_fileName; }
    const FileStamp& Stamp() const { return m_stamp; }

    std::string_view Text(LogbookField field) const;
    std::size_t RemarkCount() const { return m_ends.size() - kLogbookFieldCount; }
    std::string_view Remark(std::size_t index) const;

    std::optional<CalendarDate> Date() const;
    std::optional<FlightRules> Rules() const;
    ReportLayout Layout() const {
        return m_clipboardLayout ? ReportLayout::ClipboardLayout : ReportLayout::FileLayout;
    }
    bool Complete() const { return m_complete; }
    // Hours and minutes en route when both are whole numbers, not negative.
    std::optional<int> EnrouteMinutes() const;
    // The departure time as minutes after midnight when it is a time of the day.
    std::optional<int> DepartureMinute() const;
    // The report name the flight goes by: its "Report #" line, or the file name when that is empty.
    std::string_view ReportNumber() const;

    // The report as parsed from the file.
    ParsedReport Report() const;
    // Whether other holds the same report, text for text: a copy of this one's file, whatever its name.
    bool SameReport(const LogbookEntry& other) const;
    // Every text of the report back to back, for telling reports apart quickly.
    std::string_view Contents() const { return m_text; }

    // The flight as flown, from the .gpx kept beside the report: null when there is none, or none
    // that could be read. Shared, since a reading again keeps an unchanged file's summary.
    const GpxSummary* Flight() const { return m_flight.get(); }
    const std::shared_ptr<const GpxSummary>& SharedFlight() const { return m_flight; }
    // This flight with another summary of its .gpx, the report's texts unchanged.
    std::shared_ptr<const LogbookEntry> WithFlight(std::shared_ptr<const GpxSummary> flight) const;

private:
    std::string_view Piece(std::size_t index) const;

    std::string m_fileName;
    FileStamp m_stamp;
    std::string m_text;
    std::vector<std::uint32_t> m_ends; // where each field, then each remark line, ends in m_text
    std::shared_ptr<const GpxSummary> m_flight;
    std::int32_t m_date = 0; // year * 10000 + month * 100 + day, 0 when unknown
    std::int32_t m_enrouteMinutes = -1;
    std::int16_t m_departureMinute = -1;
    std::int8_t m_rules = 0; // 0 unknown, 1 VFR, 2 IFR
    bool m_clipboardLayout = false;
    bool m_complete = false;
};

using LogbookEntryPointer = std::shared_ptr<const LogbookEntry>;

// Letter case folded for comparing: ASCII letters and the Latin-1 letters of UTF-8 text.
std::string FoldCase(std::string_view utf8);

// Letter case and accents folded for looking texts up: the letters of Latin-1 and Latin Extended-A, all
// that a Windows-1252 report can spell, become their plain small letters ("Ä" and "ä" become "a", "ß"
// becomes "ss"), and the minus sign U+2212 becomes "-". Other characters stay as they are.
std::string FoldForSearch(std::string_view utf8);

// A file whose report is another file's over again, as a copy made beside it in a file manager
// ("REP61236 - Kopie.TXT"): the same report number and the same texts.
struct ReportCopy {
    const LogbookEntry* Copy = nullptr;
    const LogbookEntry* Original = nullptr;
};

// The copies among rows, in file-name order. Of the files that hold one report, the one that counts is
// the file named after the report number, else the one of the shortest name, else the first by name.
std::vector<ReportCopy> FindCopies(const std::vector<const LogbookEntry*>& rows);

} // namespace pimalorvesta
