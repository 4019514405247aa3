#include "logbook/LogbookExport.h"

#include "common/Desktop.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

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
    "Grossweight",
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

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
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

// A plain number of feet, as Little Navmap reads a cruise altitude.
std::string NumberOrEmpty(const std::string& text) {
    const std::string value = Trimmed(text);
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        return std::string();
    return value;
}

void AddLine(std::string& text, const std::string& label, const std::string& value,
             const std::string& unit = "") {
    const std::string shown = Trimmed(value);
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
    const std::string remarks = RemarksText(row);
    if (!remarks.empty())
        text += (text.empty() ? "" : "\n") + remarks;
    return text;
}

} // namespace

std::vector<std::string> LogbookCsvRecords(const std::vector<const LogbookEntry*>& rows) {
    std::vector<std::string> records;
    records.reserve(rows.size() + 1);
    std::vector<std::string> header;
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
        header.emplace_back(ColumnTitle(static_cast<LogbookColumn>(column)));
    header.emplace_back("Route");
    header.emplace_back("Remarks");
    records.push_back(kByteOrderMark + Record(header));
    for (const LogbookEntry* row : rows) {
        std::vector<std::string> fields;
        fields.reserve(kLogbookColumnCount + 2);
        for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
            fields.push_back(CellText(*row, static_cast<LogbookColumn>(column)));
        fields.push_back(RouteText(*row));
        fields.push_back(RemarksText(*row));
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
        if (!inWord(airportText[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < airportText.size() && inWord(airportText[end]))
            ++end;
        const std::string word = airportText.substr(start, end - start);
        const bool code = std::all_of(word.begin(), word.end(), IsCodeCharacter) &&
                          word.find_first_not_of("0123456789") != std::string::npos;
        if (code && word.size() == 4)
            return word;
        if (code && word.size() == 3 && threeLetters.empty())
            threeLetters = word;
        start = end;
    }
    return threeLetters.empty() ? Trimmed(airportText) : threeLetters;
}

LittleNavmapCsv LittleNavmapCsvRecords(const std::vector<const LogbookEntry*>& rows) {
    LittleNavmapCsv csv;
    csv.Records.reserve(rows.size() + 1);
    csv.Records.push_back(
        Record(std::vector<std::string>(std::begin(kLittleNavmapColumns), std::end(kLittleNavmapColumns))));
    for (const LogbookEntry* row : rows) {
        const std::string departure = Decoded(row->Text(LogbookField::Departure));
        const std::string destination = Decoded(row->Text(LogbookField::Destination));
        if (Trimmed(departure).empty() && Trimmed(destination).empty()) {
            ++csv.LeftOut;
            continue;
        }
        std::vector<std::string> fields(kLittleNavmapColumnCount);
        fields[AircraftName] = Trimmed(Decoded(row->Text(LogbookField::Aircraft)));
        fields[FlightplanNumber] = Trimmed(Decoded(row->Text(LogbookField::FlightCode)));
        fields[CruiseAltitude] = NumberOrEmpty(Decoded(row->Text(LogbookField::Altitude)));
        fields[DepartureIdent] = Trimmed(departure).empty() ? std::string() : AirportIdent(departure);
        fields[DepartureName] = Trimmed(departure);
        fields[DestinationIdent] = Trimmed(destination).empty() ? std::string() : AirportIdent(destination);
        fields[DestinationName] = Trimmed(destination);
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

bool WriteExportFile(const std::string& name, const std::vector<std::string>& records, Desktop& desktop) {
    if (ExamineName(FollowLinks(name)) == NameState::Folder)
        ThrowFileError(name, "write", OsError::IsAFolder());
    // The exclusive create decides, as for a new report: a file that appears in between is still
    // never replaced unasked.
    if (CreateTextFileIfAbsent(name, records))
        return true;
    const std::string question =
        "\"" + AbsoluteName(name) + "\" already exists.\nReplace it with this export?";
    if (!desktop.AskYesNo("Export Logbook", question))
        return false;
    ReplaceTextFile(name, records);
    return true;
}

} // namespace pimalorvesta
