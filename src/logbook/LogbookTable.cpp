#include "logbook/LogbookTable.h"

#include "common/Decimal.h"
#include "common/TextEncoding.h"
#include "logbook/LogbookPlaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace pimalorvesta {

namespace {

std::string Decoded(std::string_view bytes) {
    return DecodeToUtf8(std::string(bytes));
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string Clock(std::string_view hours, std::string_view minutes) {
    if (hours.empty() && minutes.empty())
        return std::string();
    return Decoded(hours) + ":" + Decoded(minutes);
}

// A fuel figure as a number: digits with at most one decimal point or comma, blanks around them.
std::optional<double> FuelValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return ParsePlainDecimal(text, DecimalSeparator::PointOrComma);
}

// A cell that shows one text of the report as it is.
template <LogbookField field> std::string FieldCell(const LogbookEntry& row) {
    return Decoded(row.Text(field));
}

std::string DateCell(const LogbookEntry& row) {
    if (const std::optional<CalendarDate> date = row.Date())
        return std::to_string(date->Year) + "-" + TwoDigits(date->Month) + "-" + TwoDigits(date->Day);
    return Decoded(row.Text(LogbookField::DateText));
}

std::optional<double> DateValue(const LogbookEntry& row) {
    if (const std::optional<CalendarDate> date = row.Date())
        return date->Year * 10000.0 + date->Month * 100 + date->Day;
    return std::nullopt;
}

std::string ReportNumberCell(const LogbookEntry& row) {
    return Decoded(row.ReportNumber());
}

// A time as the report spells it, hours and minutes.
template <LogbookField hours, LogbookField minutes> std::string ClockCell(const LogbookEntry& row) {
    return Clock(row.Text(hours), row.Text(minutes));
}

// A time as its minutes, where it is one.
template <std::optional<int> (LogbookEntry::*minutes)() const>
std::optional<double> MinutesValue(const LogbookEntry& row) {
    if (const std::optional<int> value = (row.*minutes)())
        return *value;
    return std::nullopt;
}

std::optional<double> FuelSortValue(const LogbookEntry& row) {
    return FuelValue(row.Text(LogbookField::Fuel));
}

std::string RulesCell(const LogbookEntry& row) {
    if (const std::optional<FlightRules> rules = row.Rules())
        return *rules == FlightRules::Vfr ? "VFR" : "IFR";
    return std::string();
}

// The great-circle distance between the airports the texts name, in whole nautical miles, where both
// are known.
std::optional<double> DistanceValue(const LogbookEntry& row) {
    return RouteOf(row).DistanceNm;
}

std::string DistanceCell(const LogbookEntry& row) {
    if (const std::optional<double> nm = DistanceValue(row))
        return std::to_string(std::llround(*nm)) + " nm";
    return std::string();
}

// The flight's own figures, from its .gpx.
template <std::optional<std::int64_t> (GpxSummary::*seconds)() const>
std::optional<double> FlownSecondsValue(const LogbookEntry& row) {
    if (const GpxSummary* flight = row.Flight())
        if (const std::optional<std::int64_t> value = (flight->*seconds)())
            return static_cast<double>(*value);
    return std::nullopt;
}

template <std::optional<std::int64_t> (GpxSummary::*seconds)() const>
std::string FlownTimeCell(const LogbookEntry& row) {
    if (const std::optional<double> value = FlownSecondsValue<seconds>(row))
        return FlownHoursMinutes(static_cast<std::int64_t>(*value));
    return std::string();
}

// The vertical speed at the landing's first touch; the firmest, most negative, sorts first.
std::optional<double> LandingValue(const LogbookEntry& row) {
    if (const GpxSummary* flight = row.Flight())
        if (flight->Landing)
            return flight->Landing->VerticalSpeedFpm;
    return std::nullopt;
}

std::string LandingCell(const LogbookEntry& row) {
    if (const std::optional<double> fpm = LandingValue(row)) {
        // With a minus sign, not a hyphen: a spreadsheet reads a cell that begins with a hyphen as a
        // formula, and "-142 fpm" as an error.
        const long rounded = std::lround(*fpm);
        return (rounded < 0 ? "\xE2\x88\x92" : "") + std::to_string(std::labs(rounded)) + " fpm";
    }
    return std::string();
}

std::optional<double> FlownValue(const LogbookEntry& row) {
    if (const GpxSummary* flight = row.Flight())
        if (flight->Flown)
            return flight->Flown->DistanceNm;
    return std::nullopt;
}

std::string FlownCell(const LogbookEntry& row) {
    if (const std::optional<double> nm = FlownValue(row))
        return std::to_string(std::llround(*nm)) + " nm";
    return std::string();
}

using C = LogbookColumn;
using A = CellAlignment;
constexpr auto kAirline = &FieldCell<LogbookField::Airline>;
constexpr auto kFlight = &FieldCell<LogbookField::FlightCode>;
constexpr auto kAircraft = &FieldCell<LogbookField::Aircraft>;
constexpr auto kFrom = &FieldCell<LogbookField::Departure>;
constexpr auto kTo = &FieldCell<LogbookField::Destination>;
constexpr auto kFuel = &FieldCell<LogbookField::Fuel>;
constexpr auto kDepartureTime = &ClockCell<LogbookField::DepartureHours, LogbookField::DepartureMinutes>;
constexpr auto kTimeEnroute = &ClockCell<LogbookField::EnrouteHours, LogbookField::EnrouteMinutes>;
constexpr auto kAirTime = &FlownTimeCell<&GpxSummary::AirSeconds>;
constexpr auto kBlockTime = &FlownTimeCell<&GpxSummary::BlockSeconds>;

// The columns, left to right: title, width, alignment, the first click's order, cell, sort value,
// filter text. Every column's filter text is its cell today.
constexpr LogbookColumnFacts kColumns[] = {
    {C::Date, "Date", 86, A::Left, true, &DateCell, &DateValue, &DateCell},
    {C::ReportNumber, "Report #", 108, A::Left, false, &ReportNumberCell, nullptr, &ReportNumberCell},
    {C::Airline, "Airline", 162, A::Left, false, kAirline, nullptr, kAirline},
    {C::Flight, "Flight", 74, A::Left, false, kFlight, nullptr, kFlight},
    {C::Aircraft, "Aircraft", 112, A::Left, false, kAircraft, nullptr, kAircraft},
    {C::From, "From", 140, A::Left, false, kFrom, nullptr, kFrom},
    {C::To, "To", 140, A::Left, false, kTo, nullptr, kTo},
    {C::DepartureTime, "Departure", 88, A::Right, false, kDepartureTime,
     &MinutesValue<&LogbookEntry::DepartureMinute>, kDepartureTime},
    {C::TimeEnroute, "En route", 78, A::Right, true, kTimeEnroute,
     &MinutesValue<&LogbookEntry::EnrouteMinutes>, kTimeEnroute},
    {C::Fuel, "Fuel", 56, A::Right, false, kFuel, &FuelSortValue, kFuel},
    {C::Rules, "VFR/IFR", 76, A::Left, false, &RulesCell, nullptr, &RulesCell},
    {C::Distance, "Distance", 80, A::Right, true, &DistanceCell, &DistanceValue, &DistanceCell},
    {C::AirTime, "Air", 48, A::Right, true, kAirTime, &FlownSecondsValue<&GpxSummary::AirSeconds>, kAirTime},
    {C::BlockTime, "Block", 58, A::Right, true, kBlockTime, &FlownSecondsValue<&GpxSummary::BlockSeconds>,
     kBlockTime},
    {C::Landing, "Landing", 82, A::Right, false, &LandingCell, &LandingValue, &LandingCell},
    {C::Flown, "Flown", 66, A::Right, true, &FlownCell, &FlownValue, &FlownCell},
};

constexpr bool EveryColumnInItsPlace() {
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (static_cast<std::size_t>(kColumns[i].Column) != i || kColumns[i].Width <= 0)
            return false;
    }
    return true;
}
static_assert(std::size(kColumns) == kLogbookColumnCount, "a row for every LogbookColumn");
// A row left without its cell or filter text fails every test that shows or filters the column.
static_assert(EveryColumnInItsPlace(), "the rows in LogbookColumn's order, each with its width");

struct SortKey {
    bool hasNumber = false;
    double number = 0;
    std::string text;
    const LogbookEntry* row = nullptr;
};

SortKey KeyOf(const LogbookEntry& row, const LogbookColumnFacts& column) {
    SortKey key;
    key.row = &row;
    const std::optional<double> number = column.SortValue != nullptr ? column.SortValue(row) : std::nullopt;
    key.hasNumber = number.has_value();
    key.number = number.value_or(0);
    // Rows with equal values keep their file-name order; only a text needs its letters compared.
    if (!key.hasNumber)
        key.text = FoldCase(column.Cell(row));
    return key;
}

// Negative, zero or positive as a sorts before, with or after b, rows without a value last.
int Compare(const SortKey& a, const SortKey& b) {
    if (a.hasNumber != b.hasNumber)
        return a.hasNumber ? -1 : 1;
    if (a.hasNumber && a.number != b.number)
        return a.number < b.number ? -1 : 1;
    return a.text.compare(b.text);
}

} // namespace

std::string FlownHoursMinutes(std::int64_t seconds) {
    const std::int64_t minutes = (std::max<std::int64_t>(seconds, 0) + 30) / 60;
    return std::to_string(minutes / 60) + ":" + TwoDigits(static_cast<int>(minutes % 60));
}

const LogbookColumnFacts& ColumnFacts(LogbookColumn column) {
    return kColumns[static_cast<std::size_t>(column)];
}

void SortRows(std::vector<const LogbookEntry*>& rows, LogbookColumn column, bool ascending) {
    const LogbookColumnFacts& facts = ColumnFacts(column);
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const LogbookEntry* row : rows)
        keys.push_back(KeyOf(*row, facts));
    std::sort(keys.begin(), keys.end(), [ascending](const SortKey& a, const SortKey& b) {
        // Rows without a value stay last in either direction.
        if (a.hasNumber != b.hasNumber)
            return a.hasNumber;
        const int order = Compare(a, b);
        if (order != 0)
            return ascending ? order < 0 : order > 0;
        return a.row->FileName() < b.row->FileName();
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keys[i].row;
}

LogbookFilter::LogbookFilter(const std::string& textUtf8) {
    const std::string folded = FoldForSearch(textUtf8);
    std::size_t start = 0;
    while (start < folded.size()) {
        const std::size_t end = std::min(folded.find_first_of(" \t", start), folded.size());
        if (end > start)
            m_words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
}

bool LogbookFilter::Matches(const LogbookEntry& entry) const {
    if (m_words.empty())
        return true;
    std::string haystack;
    for (const LogbookColumnFacts& column : kColumns) {
        haystack += column.FilterText(entry);
        haystack += '\n';
    }
    haystack += Decoded(entry.Text(LogbookField::Route1));
    haystack += '\n';
    haystack += Decoded(entry.Text(LogbookField::Route2));
    haystack += '\n';
    for (std::size_t i = 0; i < entry.RemarkCount(); ++i) {
        haystack += Decoded(entry.Remark(i));
        haystack += '\n';
    }
    haystack += Decoded(entry.FileName());
    haystack = FoldForSearch(haystack);
    return std::all_of(m_words.begin(), m_words.end(), [&haystack](const std::string& word) {
        return haystack.find(word) != std::string::npos;
    });
}

} // namespace pimalorvesta
