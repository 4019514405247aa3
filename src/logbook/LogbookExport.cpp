#include "logbook/LogbookExport.h"

#include "common/AsciiCase.h"
#include "common/Digits.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Little Navmap's logbook columns in the order its importer reads them, with the names its own export
// writes in the header row.
constexpr const char* kLittleNavmapColumns[] = {
    "Aircraft Name",
    "Aircraft Type",
    "Aircraft Registration",
    "Flightplan Number",
    "Flightplan Cruise Altitude",
    "Flightplan File",
    "Performance File",
    "Block Fuel",
    "Trip Fuel",
    "Used Fuel",
    "Is Jetfuel",
    "Gross Weight",
    "Distance",
    "Distance Flown",
    "Departure Ident",
    "Departure Name",
    "Departure Runway",
    "Departure Lonx",
    "Departure Laty",
    "Departure Alt",
    "Departure Time",
    "Departure Time Sim",
    "Destination Ident",
    "Destination Name",
    "Destination Runway",
    "Destination Lonx",
    "Destination Laty",
    "Destination Alt",
    "Destination Time",
    "Destination Time Sim",
    "Route String",
    "Simulator",
    "Description",
    "Flightplan",
    "Aircraft Perf",
    "Aircraft Trail",
};
constexpr std::size_t kLittleNavmapColumnCount = sizeof kLittleNavmapColumns / sizeof kLittleNavmapColumns[0];

enum LittleNavmapColumn {
    AircraftName = 0,
    FlightplanNumber = 3,
    CruiseAltitude = 4,
    DepartureIdent = 14,
    DepartureName = 15,
    DepartureTime = 20,
    DestinationIdent = 22,
    DestinationName = 23,
    DestinationTime = 28,
    RouteString = 30,
    Description = 32,
};

std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string Record(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        record += Quoted(fields[i]);
    }
    return record;
}

std::string Decoded(std::string_view bytes) {
    return DecodeToUtf8(std::string(bytes));
}

std::string RouteText(const LogbookEntry& row) {
    std::string route = Decoded(row.Text(LogbookField::Route1));
    const std::string second = Decoded(row.Text(LogbookField::Route2));
    if (!route.empty() && !second.empty())
        route += ' ';
    return route + second;
}

std::string RemarksText(const LogbookEntry& row) {
    std::string remarks;
    for (std::size_t i = 0; i < row.RemarkCount(); ++i) {
        if (i > 0)
            remarks += '\n';
        remarks += Decoded(row.Remark(i));
    }
    return remarks;
}

// The UTF-8 bytes of the characters Qt counts as white space (QChar::isSpace: the ASCII blanks and
// controls, NEL, and Unicode's space separators, line and paragraph separators), which Little Navmap's
// importer trims from every field.
constexpr const char* kUnicodeSpaces[] = {
    " ",
    "\t",
    "\n",
    "\v",
    "\f",
    "\r",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// The length in bytes of the white space that starts at, or ends before, a place in the text; 0 for
// none.
std::size_t SpaceAt(const std::string& text, std::size_t at) {
    for (const char* space : kUnicodeSpaces) {
        const std::size_t length = std::char_traits<char>::length(space);
        if (text.compare(at, length, space) == 0)
            return length;
    }
    return 0;
}

std::size_t SpaceBefore(const std::string& text, std::size_t end) {
    for (const char* space : kUnicodeSpaces) {
        const std::size_t length = std::char_traits<char>::length(space);
        if (length <= end && text.compare(end - length, length, space) == 0)
            return length;
    }
    return 0;
}

// The text without the white space at either end, as Little Navmap's importer reads a field (texts
// in Windows-1252 are decoded first, so its no-break space 0xA0 is U+00A0 here).
std::string UnicodeTrimmed(const std::string& text) {
    std::size_t first = 0;
    while (std::size_t length = SpaceAt(text, first))
        first += length;
    std::size_t end = text.size();
    while (end > first) {
        const std::size_t length = SpaceBefore(text, end);
        if (length == 0)
            break;
        end -= length;
    }
    return text.substr(first, end - first);
}

// Days since 1970-01-01 of a date of the Gregorian calendar, and back (Howard Hinnant's algorithms).
long long DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
    return CalendarDate{year, month, day};
}

std::string IsoDateTime(long long minutesSinceEpoch) {
    long long days = minutesSinceEpoch / (24 * 60);
    long long minuteOfDay = minutesSinceEpoch % (24 * 60);
    if (minuteOfDay < 0) {
        minuteOfDay += 24 * 60;
        --days;
    }
    const CalendarDate date = CivilFromDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", date.Year, date.Month, date.Day,
                  static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60));
    return text;
}

bool IsCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A whole number of feet as typed: "35000", "35,000" or "35 000" with thousands grouped by commas or
// by blanks (a no-break or thin space included), with or without "ft" or "feet" after it.
std::optional<long long> TypedFeet(std::string text) {
    for (const char* unit : {"feet", "ft"}) {
        const std::size_t length = std::char_traits<char>::length(unit);
        if (text.size() > length && text.compare(text.size() - length, length, unit) == 0) {
            text = UnicodeTrimmed(text.substr(0, text.size() - length));
            break;
        }
    }
    std::vector<std::string> groups(1);
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t space = SpaceAt(text, at)) {
            groups.emplace_back();
            at += space;
        } else if (text[at] == ',') {
            groups.emplace_back();
            ++at;
        } else {
            groups.back() += text[at++];
        }
    }
    if (!IsAsciiDigits(groups.front()) || (groups.size() > 1 && groups.front().size() > 3))
        return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!IsAsciiDigits(groups[i]) || (i > 0 && groups[i].size() != 3))
            return std::nullopt;
        digits += groups[i];
    }
    return ParseDigits(digits, 9);
}

// The cruise altitude in feet, as Little Navmap keeps it, where the text means feet: a number of feet
// (TypedFeet), or a level in hundreds of feet as pilots write it and flight plans file it ("FL085",
// "FL 350", "F350"; "A045" for an altitude). Nothing for anything else, such as metres.
std::optional<long long> CruiseAltitudeFeet(const std::string& typed) {
    const std::string text = AsciiLowered(UnicodeTrimmed(typed));
    for (const char* prefix : {"fl", "f", "a"}) {
        const std::size_t length = std::char_traits<char>::length(prefix);
        if (text.compare(0, length, prefix) != 0)
            continue;
        const std::string level = UnicodeTrimmed(text.substr(length));
        const std::optional<std::int64_t> hundreds = ParseDigits(level, 3);
        if (hundreds && level.size() >= 2)
            return *hundreds * 100;
        return std::nullopt;
    }
    return TypedFeet(text);
}

void AddLine(std::string& text, const std::string& label, const std::string& value,
             const std::string& unit = "") {
    const std::string shown = UnicodeTrimmed(value);
    if (shown.empty())
        return;
    if (!text.empty())
        text += '\n';
    text += label + ": " + shown + unit;
}

std::string LittleNavmapDescription(const LogbookEntry& row) {
    std::string text;
    AddLine(text, "Airline", Decoded(row.Text(LogbookField::Airline)));
    AddLine(text, "Report", Decoded(row.ReportNumber()));
    AddLine(text, "People aboard", Decoded(row.Text(LogbookField::Aboard)));
    AddLine(text, "Flight rules", CellText(row, LogbookColumn::Rules));
    AddLine(text, "Fuel used", Decoded(row.Text(LogbookField::Fuel)), " gal");
    AddLine(text, "Cruise speed", Decoded(row.Text(LogbookField::Speed)), " kts");
    // An altitude the cruise-altitude column cannot hold in feet stays as typed.
    const std::string altitude = Decoded(row.Text(LogbookField::Altitude));
    if (!CruiseAltitudeFeet(altitude))
        AddLine(text, "Cruise altitude", altitude);
    const std::string remarks = RemarksText(row);
    if (!remarks.empty())
        text += (text.empty() ? "" : "\n") + remarks;
    return text;
}

} // namespace

std::vector<std::string> LogbookCsvRecords(const std::vector<const LogbookEntry*>& rows) {
    // The report's columns, its route and remarks, then the flight's own columns: a reader of the
    // files from before the flight's columns finds every column where it was.
    std::vector<LogbookColumn> before, after;
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
        const auto c = static_cast<LogbookColumn>(column);
        (column < static_cast<std::size_t>(kFirstFlownColumn) ? before : after).push_back(c);
    }
    std::vector<std::string> records;
    records.reserve(rows.size() + 1);
    std::vector<std::string> header;
    for (const LogbookColumn column : before)
        header.emplace_back(ColumnTitle(column));
    header.emplace_back("Route");
    header.emplace_back("Remarks");
    for (const LogbookColumn column : after)
        header.emplace_back(ColumnTitle(column));
    records.push_back(kByteOrderMark + Record(header));
    for (const LogbookEntry* row : rows) {
        std::vector<std::string> fields;
        fields.reserve(kLogbookColumnCount + 2);
        for (const LogbookColumn column : before)
            fields.push_back(CellText(*row, column));
        fields.push_back(RouteText(*row));
        fields.push_back(RemarksText(*row));
        for (const LogbookColumn column : after)
            fields.push_back(CellText(*row, column));
        records.push_back(Record(fields));
    }
    return records;
}

std::string AirportIdent(const std::string& airportText) {
    // Words are runs of ASCII letters and digits and of bytes beyond ASCII, so that "Zürich" stays
    // one word and is no code.
    auto inWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    };
    std::string threeLetters;
    std::size_t start = 0;
    while (start < airportText.size()) {
        if (const std::size_t space = SpaceAt(airportText, start)) {
            start += space;
            continue;
        }
        if (!inWord(airportText[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < airportText.size() && inWord(airportText[end]) && SpaceAt(airportText, end) == 0)
            ++end;
        const std::string word = airportText.substr(start, end - start);
        const bool code = std::all_of(word.begin(), word.end(), IsCodeCharacter) && !IsAsciiDigits(word);
        if (code && word.size() == 4)
            return word;
        if (code && word.size() == 3 && threeLetters.empty())
            threeLetters = word;
        start = end;
    }
    return threeLetters.empty() ? UnicodeTrimmed(airportText) : threeLetters;
}

LittleNavmapCsv LittleNavmapCsvRecords(const std::vector<const LogbookEntry*>& rows) {
    LittleNavmapCsv csv;
    csv.Records.reserve(rows.size() + 1);
    csv.Records.push_back(
        Record(std::vector<std::string>(std::begin(kLittleNavmapColumns), std::end(kLittleNavmapColumns))));
    for (const LogbookEntry* row : rows) {
        // The importer sees a field as it is without white space at its ends.
        const std::string departure = UnicodeTrimmed(Decoded(row->Text(LogbookField::Departure)));
        const std::string destination = UnicodeTrimmed(Decoded(row->Text(LogbookField::Destination)));
        if (departure.empty() && destination.empty()) {
            ++csv.LeftOut;
            continue;
        }
        std::vector<std::string> fields(kLittleNavmapColumnCount);
        fields[AircraftName] = UnicodeTrimmed(Decoded(row->Text(LogbookField::Aircraft)));
        fields[FlightplanNumber] = UnicodeTrimmed(Decoded(row->Text(LogbookField::FlightCode)));
        if (const auto feet = CruiseAltitudeFeet(Decoded(row->Text(LogbookField::Altitude))))
            fields[CruiseAltitude] = std::to_string(*feet);
        fields[DepartureIdent] = departure.empty() ? std::string() : AirportIdent(departure);
        fields[DepartureName] = departure;
        fields[DestinationIdent] = destination.empty() ? std::string() : AirportIdent(destination);
        fields[DestinationName] = destination;
        const std::optional<CalendarDate> date = row->Date();
        const std::optional<int> minute = row->DepartureMinute();
        if (date && minute) {
            const long long departed = DaysFromCivil(date->Year, date->Month, date->Day) * 24 * 60 + *minute;
            fields[DepartureTime] = IsoDateTime(departed);
            if (const std::optional<int> enroute = row->EnrouteMinutes())
                fields[DestinationTime] = IsoDateTime(departed + *enroute);
        }
        fields[RouteString] = RouteText(*row);
        fields[Description] = LittleNavmapDescription(*row);
        csv.Records.push_back(Record(fields));
    }
    return csv;
}

LogbookExport ExportRecords(LogbookExportKind kind, const std::vector<const LogbookEntry*>& rows) {
    switch (kind) {
    case LogbookExportKind::Spreadsheet:
        return {LogbookCsvRecords(rows), 0};
    case LogbookExportKind::LittleNavmap: {
        LittleNavmapCsv csv = LittleNavmapCsvRecords(rows);
        return {std::move(csv.Records), csv.LeftOut};
    }
    }
    return {};
}

ExportWrite CreateExportFile(const std::string& name, const std::vector<std::string>& records) {
    if (ExamineName(FollowLinks(name)) == NameState::Folder)
        ThrowFileError(name, "write", OsError::IsAFolder());
    return CreateTextFileIfAbsent(name, records) ? ExportWrite::Written : ExportWrite::NameTaken;
}

void ReplaceExportFile(const std::string& name, const std::vector<std::string>& records) {
    ReplaceTextFile(name, records);
}

} // namespace pimalorvesta
