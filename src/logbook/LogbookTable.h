#pragma once

#include "logbook/LogbookEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The logbook window's columns, left to right. Each has its row in the table of columns
// (LogbookTable.cpp), which the build checks against this list: a column is this line and that row.
enum class LogbookColumn {
    Date,
    ReportNumber,
    Airline,
    Flight,
    Aircraft,
    From,
    To,
    DepartureTime,
    TimeEnroute,
    Fuel,
    Rules,
    Distance,
    // From here on the columns come from the flight as flown, kept beside the report in its .gpx; they
    // are empty for a report without one. The spreadsheet export puts them after the route and the
    // remarks, where readers of its older files look for nothing.
    AirTime,
    BlockTime,
    Landing,
    Flown,
    Count // not a column: how many there are
};
inline constexpr std::size_t kLogbookColumnCount = static_cast<std::size_t>(LogbookColumn::Count);
inline constexpr LogbookColumn kFirstFlownColumn = LogbookColumn::AirTime;

// A time of the flight as hours and minutes to the nearest minute: 6420 seconds are "1:47".
std::string FlownHoursMinutes(std::int64_t seconds);

enum class CellAlignment { Left, Right };

// What the logbook knows of a column: everything the window, the sorting, the filter box and the
// spreadsheet export take from it.
struct LogbookColumnFacts {
    LogbookColumn Column;
    // The header's title, also the export's.
    const char* Title;
    // The column's width at 96 dpi: the usual texts of a report show whole ("REP61236.TXT", "QX71234",
    // "Beech Baron 58", "Kormira Intl (KRM)") and the titles with their sort mark, and together the
    // columns fit the table as the form makes it. The pilot may resize them.
    int Width;
    // Figures stand right-aligned so that their digits line up.
    CellAlignment Alignment;
    // Whether the first click on the header sorts the latest dates and the longest times first.
    bool LargestFirst;
    // The text of a cell as the window shows it, in UTF-8: the report's bytes decoded line by line,
    // UTF-8 where they are valid UTF-8 and Windows-1252 elsewhere.
    std::string (*Cell)(const LogbookEntry& row);
    // The value the column sorts by, nothing for a row that holds none; without this function the
    // column sorts by its cell's text ignoring letter case.
    std::optional<double> (*SortValue)(const LogbookEntry& row);
    // What the filter box looks for in the column.
    std::string (*FilterText)(const LogbookEntry& row);
};

const LogbookColumnFacts& ColumnFacts(LogbookColumn column);

inline const char* ColumnTitle(LogbookColumn column) {
    return ColumnFacts(column).Title;
}

// Dates read as dates are written year first (2026-03-07) so that they sort and read the same in
// every country.
inline std::string CellText(const LogbookEntry& entry, LogbookColumn column) {
    return ColumnFacts(column).Cell(entry);
}

// Sorts rows by column, keeping rows that compare equal in file-name order. Columns with a sort value
// (dates, times, the time en route, the fuel) sort by it, with rows that hold none after the others
// in either direction, among themselves by their texts; texts sort ignoring letter case.
void SortRows(std::vector<const LogbookEntry*>& rows, LogbookColumn column, bool ascending);

// The filter box: a row is shown when each word of the filter is found, ignoring letter case and
// accents ("zurich" finds "Zürich"), in one of its columns' filter texts, its route, its remarks or
// its file name. An empty filter shows every row.
class LogbookFilter {
public:
    explicit LogbookFilter(const std::string& textUtf8);
    bool Matches(const LogbookEntry& entry) const;

private:
    std::vector<std::string> m_words; // in lower case
};

} // namespace pimalorvesta
