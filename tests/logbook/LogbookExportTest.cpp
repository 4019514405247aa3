#include "logbook/LogbookExport.h"

#include "LogbookFixtures.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::LogbookSampleEntries;
using testing::Pointers;
using testing::RenderedFile;
using testing::TempWorkingDirTest;
using Fields = std::vector<std::string>;

LogbookEntryPointer Flight(const ReportEntries& entries, const std::string& name, const CalendarDate& date) {
    const std::optional<ParsedReport> report = ParseReport(RenderedFile(entries, name, date));
    if (!report)
        throw std::logic_error("the fixture is no report");
    return std::make_shared<const LogbookEntry>(name, FileStamp{}, *report);
}

// The sample with a quote and a comma in a cell, remarks of several lines and Windows-1252 bytes.
std::vector<LogbookEntryPointer> ExportedFlights() {
    ReportEntries sample = LogbookSampleEntries();
    sample.Aircraft = "Dash \"Q\" 8, 300";

    // Across midnight at the end of a year, to a field with an ICAO code.
    ReportEntries night = LogbookSampleEntries();
    night.Airline = "KorMira Island Airways";
    night.FlightCode = "0050";
    night.Aircraft = "Cessna";
    night.Departure = "Kormira";
    night.Destination = "EDDF Frankfurt/Main";
    night.DepartureHours = "23";
    night.DepartureMinutes = "50";
    night.EnrouteHours = "00";
    night.EnrouteMinutes = "45";
    night.Rules = FlightRules::Vfr;
    night.RouteLines = {};
    night.RemarkLines = {};
    night.Fuel = "";
    night.Speed = "";
    night.Altitude = "FL120";

    // No airports at all: Little Navmap refuses such a line, and the whole file with it.
    ReportEntries nowhere = LogbookSampleEntries();
    nowhere.Departure = "";
    nowhere.Destination = "  ";
    nowhere.EnrouteHours = "-4";

    // The first was flown with the simulator linked: its .gpx lies beside it.
    GpxSummary flown;
    flown.Out = 1772877600;
    flown.Off = *flown.Out + 330;
    flown.On = *flown.Off + 6420;
    flown.In = *flown.Out + 7500;
    flown.Landing = GpxLanding{-142.4, 1.18, 3, 0, 120, 1};
    flown.Flown = GpxTrackFigures{{37.6, -122.4}, {39.55, -122.01}, 118.3};
    return {
        Flight(sample, "REP04711.QVA", {2026, 3, 7})->WithFlight(std::make_shared<const GpxSummary>(flown)),
        Flight(night, "REP00050.TXT", {2025, 12, 31}), Flight(nowhere, "REP00099.TXT", {2026, 1, 2})};
}

const char* const kByteOrderMark = "\xEF\xBB\xBF";

TEST(LogbookCsvTest, HeaderAndOneRecordPerFlightAsRfc4180QuotesThem) {
    const auto flights = ExportedFlights();
    const std::vector<std::string> records = LogbookCsvRecords(Pointers(flights));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(
        records[0],
        std::string(kByteOrderMark) +
            "Date,Report #,Airline,Flight,Aircraft,From,To,Departure,En route,Fuel,VFR/IFR,Distance,Route,"
            "Remarks,Air,Block,Landing,Flown");
    EXPECT_EQ(records[1],
              "2026-03-07,REP04711.QVA,Kormira Island Airways,QVA0117,\"Dash \"\"Q\"\" 8, 300\","
              "Kormira Intl (KRM),Port Ys\xc3\xa8le,09:05,01:47,820,IFR,,KRM V12 ORSEL V4 YSL DCT YSL,"
              "\"Light chop over the straits,\n\ncrew F. M\xc3\xbcller.\",1:47,2:05,\xE2\x88\x92"
              "142 fpm,118 nm");
    EXPECT_EQ(records[2],
              "2025-12-31,REP00050.TXT,KorMira Island Airways,0050,Cessna,Kormira,EDDF Frankfurt/Main,"
              "23:50,00:45,,VFR,,,,,,,");
}

class LogbookExportFileTest : public TempWorkingDirTest {};

#ifndef _WIN32
// The fields Python's csv module reads from file, each as the hexadecimal digits of its UTF-8 bytes.
std::vector<Fields> ReadWithPython(const std::string& file, const std::string& encoding) {
    const std::string command = std::string(PIMALORVESTA_PYTHON) + " \"" + PIMALORVESTA_READ_CSV + "\" \"" +
                                file + "\" " + encoding + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, count);
    std::vector<Fields> records;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end - start);
        start = end == std::string::npos ? output.size() : end + 1;
        if (line.rfind("record ", 0) != 0)
            throw std::runtime_error("Python says: " + output);
        Fields fields;
        std::size_t at = 7;
        for (;;) {
            const std::size_t space = line.find(' ', at);
            const std::string hex = line.substr(at, space - at);
            std::string field;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                field += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            fields.push_back(field);
            if (space == std::string::npos)
                break;
            at = space + 1;
        }
        records.push_back(fields);
    }
    return records;
}

TEST_F(LogbookExportFileTest, PythonsCsvModuleReadsTheExportBackFieldForField) {
    const auto flights = ExportedFlights();
    ASSERT_EQ(CreateExportFile("logbook.csv", LogbookCsvRecords(Pointers(flights))), ExportWrite::Written);
    const std::string bytes = ReadBytes("logbook.csv");
    EXPECT_EQ(bytes.compare(0, 3, kByteOrderMark), 0) << "the byte order mark leads the file";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    const std::vector<Fields> records = ReadWithPython("logbook.csv", "utf-8-sig");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (Fields{"Date", "Report #", "Airline", "Flight", "Aircraft", "From", "To",
                                  "Departure", "En route", "Fuel", "VFR/IFR", "Distance", "Route", "Remarks",
                                  "Air", "Block", "Landing", "Flown"}));
    EXPECT_EQ(records[1], (Fields{"2026-03-07", "REP04711.QVA", "Kormira Island Airways", "QVA0117",
                                  "Dash \"Q\" 8, 300", "Kormira Intl (KRM)", "Port Ys\xc3\xa8le", "09:05",
                                  "01:47", "820", "IFR", "", "KRM V12 ORSEL V4 YSL DCT YSL",
                                  "Light chop over the straits,\n\ncrew F. M\xc3\xbcller.", "1:47", "2:05",
                                  "\xE2\x88\x92"
                                  "142 fpm",
                                  "118 nm"}));
    EXPECT_EQ(records[3],
              (Fields{"2026-01-02", "REP00099.TXT", "Kormira Island Airways", "QVA0117", "Dash 8-300", "",
                      "  ", "09:05", "-4:47", "820", "IFR", "", "KRM V12 ORSEL V4 YSL DCT YSL",
                      "Light chop over the straits,\n\ncrew F. M\xc3\xbcller.", "", "", "", ""}));
}

TEST_F(LogbookExportFileTest, PythonsCsvModuleReadsEveryLittleNavmapRecordWithAllItsColumns) {
    const auto flights = ExportedFlights();
    ASSERT_EQ(CreateExportFile("littlenavmap.csv", LittleNavmapCsvRecords(Pointers(flights)).Records),
              ExportWrite::Written);
    const std::string bytes = ReadBytes("littlenavmap.csv");
    EXPECT_EQ(bytes.compare(0, 14, "Aircraft Name,"), 0) << "no byte order mark before the header";
    const std::vector<Fields> records = ReadWithPython("littlenavmap.csv", "utf-8");
    ASSERT_EQ(records.size(), 3u);
    for (const Fields& record : records)
        EXPECT_EQ(record.size(), 36u);
    EXPECT_EQ(records[2][22], "EDDF");
}
#endif

// Little Navmap's importer (atools, src/fs/userdata/logdatamanager.cpp) reads the columns by the
// position of its csv::Index enumeration, and skips a first line that, without blanks and quotes and
// in lower case, starts with "aircraftname,aircrafttype,aircraftregistration,flightplannumber,".
const Fields kImporterOrder = {
    "aircraft_name",
    "aircraft_type",
    "aircraft_registration",
    "flightplan_number",
    "flightplan_cruise_altitude",
    "flightplan_file",
    "performance_file",
    "block_fuel",
    "trip_fuel",
    "used_fuel",
    "is_jetfuel",
    "grossweight",
    "distance",
    "distance_flown",
    "departure_ident",
    "departure_name",
    "departure_runway",
    "departure_lonx",
    "departure_laty",
    "departure_alt",
    "departure_time",
    "departure_time_sim",
    "destination_ident",
    "destination_name",
    "destination_runway",
    "destination_lonx",
    "destination_laty",
    "destination_alt",
    "destination_time",
    "destination_time_sim",
    "route_string",
    "simulator",
    "description",
    "flightplan",
    "aircraft_perf",
    "aircraft_trail",
};

Fields SplitSimpleRecord(const std::string& record) {
    Fields fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = record.find(',', start);
        fields.push_back(record.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

TEST(LittleNavmapCsvTest, ColumnsStandInTheImportersOrderUnderItsHeader) {
    const auto flights = ExportedFlights();
    const LittleNavmapCsv csv = LittleNavmapCsvRecords(Pointers(flights));
    ASSERT_EQ(csv.Records.size(), 3u);
    EXPECT_EQ(csv.LeftOut, 1u);

    // The header: the importer's column names, as its writer spells them ("Aircraft Name" for
    // aircraft_name, "Gross Weight" for grossweight), one for one.
    const Fields header = SplitSimpleRecord(csv.Records[0]);
    ASSERT_EQ(header.size(), kImporterOrder.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string column, name;
        for (const char c : header[i]) {
            if (c != ' ')
                column += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (const char c : kImporterOrder[i]) {
            if (c != '_')
                name += c;
        }
        EXPECT_EQ(column, name) << "column " << i;
    }
    EXPECT_EQ(header[11], "Gross Weight");
    std::string simplified;
    for (const char c : csv.Records[0]) {
        if (c != ' ' && c != '"')
            simplified += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(simplified.rfind("aircraftname,aircrafttype,aircraftregistration,flightplannumber,", 0), 0u);
}

TEST(LittleNavmapCsvTest, EachFlightFillsTheColumnsItHasValuesFor) {
    const auto flights = ExportedFlights();
    const LittleNavmapCsv csv = LittleNavmapCsvRecords(Pointers(flights));
    ASSERT_EQ(csv.Records.size(), 3u);

    Fields sample(36);
    sample[0] = "\"Dash \"\"Q\"\" 8, 300\"";
    sample[3] = "QVA0117";
    sample[4] = "17000";
    sample[14] = "KRM";
    sample[15] = "Kormira Intl (KRM)";
    sample[20] = "2026-03-07T09:05:00";
    sample[22] = "Port Ys\xc3\xa8le";
    sample[23] = "Port Ys\xc3\xa8le";
    sample[28] = "2026-03-07T10:52:00";
    sample[30] = "KRM V12 ORSEL V4 YSL DCT YSL";
    sample[32] =
        "\"Airline: Kormira Island Airways\nReport: REP04711.QVA\nPeople aboard: 142\nFlight rules: IFR\n"
        "Fuel used: 820 gal\nCruise speed: 270 kts\nLight chop over the straits,\n\ncrew F. M\xc3\xbcller.\"";
    std::string expected;
    for (std::size_t i = 0; i < sample.size(); ++i)
        expected += (i == 0 ? "" : ",") + sample[i];
    EXPECT_EQ(csv.Records[1], expected);

    // Across midnight on New Year's Eve, a cruise level in hundreds of feet, no route.
    const Fields night = SplitSimpleRecord(csv.Records[2]);
    ASSERT_EQ(night.size(), 36u);
    for (std::size_t i = 0; i < night.size(); ++i) {
        switch (i) {
        case 0:
            EXPECT_EQ(night[i], "Cessna");
            break;
        case 3:
            EXPECT_EQ(night[i], "0050");
            break;
        case 4:
            EXPECT_EQ(night[i], "12000") << "FL120";
            break;
        case 14:
        case 15:
            EXPECT_EQ(night[i], "Kormira") << "column " << i;
            break;
        case 20:
            EXPECT_EQ(night[i], "2025-12-31T23:50:00");
            break;
        case 22:
            EXPECT_EQ(night[i], "EDDF");
            break;
        case 23:
            EXPECT_EQ(night[i], "EDDF Frankfurt/Main");
            break;
        case 28:
            EXPECT_EQ(night[i], "2026-01-01T00:35:00");
            break;
        case 32:
            EXPECT_EQ(night[i],
                      "\"Airline: KorMira Island Airways\nReport: REP00050.TXT\nPeople aboard: 142\n"
                      "Flight rules: VFR\"");
            break;
        default:
            EXPECT_EQ(night[i], "") << "column " << i << " (" << kImporterOrder[i] << ")";
        }
    }
}

TEST(LittleNavmapCsvTest, OnlyAFlightWithNeitherAirportIsLeftOut) {
    const struct {
        const char* departure;
        const char* destination;
        const char* departureIdent; // nullptr: the flight is left out
        const char* destinationIdent;
    } cases[] = {
        {"Kormira Intl (KRM)", "EDDF Frankfurt/Main", "KRM", "EDDF"},
        {"Kormira Intl (KRM)", "", "KRM", ""},
        {" ", "EDDF Frankfurt/Main", "", "EDDF"},
        {"", "  ", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        ReportEntries entries = LogbookSampleEntries();
        entries.Departure = c.departure;
        entries.Destination = c.destination;
        const auto flights = std::vector<LogbookEntryPointer>{Flight(entries, "REP00007.TXT", {2026, 3, 7})};
        const LittleNavmapCsv csv = LittleNavmapCsvRecords(Pointers(flights));
        const std::string name = std::string("[") + c.departure + "] to [" + c.destination + "]";
        if (c.departureIdent == nullptr) {
            EXPECT_EQ(csv.Records.size(), 1u) << name;
            EXPECT_EQ(csv.LeftOut, 1u) << name;
            continue;
        }
        EXPECT_EQ(csv.LeftOut, 0u) << name;
        ASSERT_EQ(csv.Records.size(), 2u) << name;
        const Fields record = SplitSimpleRecord(csv.Records[1]);
        ASSERT_GT(record.size(), 22u) << name;
        EXPECT_EQ(record[14], c.departureIdent) << name;
        EXPECT_EQ(record[22], c.destinationIdent) << name;
    }
}

// Little Navmap's importer trims every field of the white space Qt knows (QString::trimmed) and
// refuses the whole file at the first line with neither a departure nor a destination ident. A
// no-break space pasted from a web page, or typed on Windows (0xA0 in Windows-1252), is white space
// to it, so such a flight is left out and counted, like one with no airports at all.
TEST(LittleNavmapCsvTest, AirportsOfWhiteSpaceAloneCountAsEmptyAsTheImporterTrims) {
    struct Case {
        const char* name;
        std::string departure;
        std::string destination;
        bool kept;
        const char* departureIdent;
        const char* destinationIdent;
    };
    const Case cases[] = {
        {"no-break spaces in UTF-8", "\xC2\xA0", "\xC2\xA0\xC2\xA0", false, "", ""},
        {"Windows-1252 no-break spaces", "\xA0", " \xA0 ", false, "", ""},
        {"an em space and a tab", "\xE2\x80\x83", "\t", false, "", ""},
        {"an ideographic space and a narrow no-break space", "\xE3\x80\x80", "\xE2\x80\xAF", false, "", ""},
        {"a no-break space before one airport", "\xC2\xA0", "EDDF", true, "", "EDDF"},
        {"codes between no-break spaces", "\xC2\xA0KSFO\xC2\xA0", "\xA0KLAX\xA0", true, "KSFO", "KLAX"},
        {"a name and its code parted by a no-break space",
         "Frankfurt\xC2\xA0"
         "EDDF",
         "Z\xC3\xBCrich\xC2\xA0LSZH", true, "EDDF", "LSZH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportEntries entries = LogbookSampleEntries();
        entries.Departure = c.departure;
        entries.Destination = c.destination;
        const std::vector<LogbookEntryPointer> flights = {Flight(entries, "REP00001.TXT", {2026, 3, 7})};
        const LittleNavmapCsv csv = LittleNavmapCsvRecords(Pointers(flights));
        ASSERT_EQ(csv.Records.size(), c.kept ? 2u : 1u);
        EXPECT_EQ(csv.LeftOut, c.kept ? 0u : 1u);
        if (!c.kept)
            continue;
        const Fields fields = SplitSimpleRecord(csv.Records[1].substr(0, csv.Records[1].find('"')));
        ASSERT_GT(fields.size(), 23u);
        EXPECT_EQ(fields[14], c.departureIdent);
        EXPECT_EQ(fields[22], c.destinationIdent);
        // Names go without the white space at their ends, as the importer would keep them.
        for (const std::size_t name : {15, 23}) {
            const std::string& text = fields[name];
            EXPECT_NE(text.rfind("\xC2\xA0", 0), 0u) << text;
            EXPECT_FALSE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xA0") == 0) << text;
        }
    }
}

// The importer takes the cruise altitude as a number of feet (QString::toFloat: no thousands
// separators, no units, no letters) and drops what it cannot read. A pilot types "FL085" or "35,000":
// the column gets the feet that means, and a text that means no feet stays in the description.
TEST(LittleNavmapCsvTest, ATypedAltitudeGivesTheImporterFeetOrStaysInTheDescription) {
    struct Case {
        std::string typed;
        const char* feet; // the cruise-altitude column
        bool described;   // the text kept in the description
    };
    const Case cases[] = {
        {"17000", "17000", false},
        {" 17000\xC2\xA0", "17000", false},
        {"FL085", "8500", false},
        {"FL350", "35000", false},
        {"fl 350", "35000", false},
        {"F350", "35000", false},
        {"A045", "4500", false},
        {"35,000", "35000", false},
        {"35,000 ft", "35000", false},
        {"35000ft", "35000", false},
        {"9,500 feet", "9500", false},
        {"35\xC2\xA0"
         "000",
         "35000", false},
        {"1,234,567", "1234567", false},
        {"10000m", "", true},
        {"S1130", "", true},
        {"35.000", "", true},
        {"3,50", "", true},
        {"1,2345", "", true},
        {"3500,000", "", true},
        {"FL", "", true},
        {"FL3500", "", true},
        {"high", "", true},
        {"1234567890", "", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        ReportEntries entries = LogbookSampleEntries();
        entries.Altitude = c.typed;
        const std::vector<LogbookEntryPointer> flights = {Flight(entries, "REP00001.TXT", {2026, 3, 7})};
        const LittleNavmapCsv csv = LittleNavmapCsvRecords(Pointers(flights));
        ASSERT_EQ(csv.Records.size(), 2u);
        const std::string& record = csv.Records[1];
        // The description, quoted for its line breaks, is the first field that needs quotes.
        const Fields fields = SplitSimpleRecord(record.substr(0, record.find('"')));
        ASSERT_GT(fields.size(), 4u);
        EXPECT_EQ(fields[4], c.feet);
        const std::size_t line = record.find("Cruise altitude: ");
        if (c.described) {
            ASSERT_NE(line, std::string::npos);
            EXPECT_EQ(record.substr(line, record.find('\n', line) - line), "Cruise altitude: " + c.typed);
        } else {
            EXPECT_EQ(line, std::string::npos);
        }
    }
}

TEST(AirportIdentTest, TheCodeInTheTextOrTheWholeText) {
    const struct {
        const char* text;
        const char* ident;
    } cases[] = {
        {"EDDF", "EDDF"},
        {"EDDF Frankfurt", "EDDF"},
        {"Frankfurt (FRA)", "FRA"},
        {"Frankfurt FRA / EDDF", "EDDF"},
        {"  Kormira  ", "Kormira"},
        {"K2 field", "K2 field"},
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich"},
        {"ZRH-Z\xc3\xbcrich", "ZRH"},
        {"1234", "1234"},
        {"Runway 27 at KSFO", "KSFO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirportIdent(c.text), c.ident) << c.text;
}

// The question before a file is replaced is the window's (LogbookPresenterTest); here the file stays
// as it was until the replace.
TEST_F(LogbookExportFileTest, AnExistingFileIsLeftAsItWasUntilItIsReplaced) {
    const auto flights = ExportedFlights();
    const std::vector<std::string> records = LogbookCsvRecords(Pointers(flights));
    std::string expected;
    for (const std::string& record : records)
        expected += record + "\r\n";

    WriteBytes("logbook.csv", "the pilot's own table\r\n");
    EXPECT_EQ(CreateExportFile("logbook.csv", records), ExportWrite::NameTaken);
    EXPECT_EQ(ReadBytes("logbook.csv"), "the pilot's own table\r\n");

    ReplaceExportFile("logbook.csv", records);
    EXPECT_EQ(ReadBytes("logbook.csv"), expected);

    EXPECT_EQ(CreateExportFile("new.csv", records), ExportWrite::Written);
    EXPECT_EQ(ReadBytes("new.csv"), expected);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"logbook.csv", "new.csv"}))
        << "no temporary file is left";
}

TEST_F(LogbookExportFileTest, AFolderUnderTheNameIsAnErrorNotATakenName) {
    std::filesystem::create_directory("logbook.csv");
    EXPECT_THROW(CreateExportFile("logbook.csv", {"a,b"}), FileError);
    EXPECT_TRUE(std::filesystem::is_directory("logbook.csv"));
}

// Each kind of export is the records of its format, with what it left out.
TEST_F(LogbookExportFileTest, ExportRecordsMakesTheRecordsOfEachKind) {
    const auto flights = ExportedFlights();
    const std::vector<const LogbookEntry*> rows = Pointers(flights);
    const LogbookExport spreadsheet = ExportRecords(LogbookExportKind::Spreadsheet, rows);
    EXPECT_EQ(spreadsheet.Records, LogbookCsvRecords(rows));
    EXPECT_EQ(spreadsheet.LeftOut, 0u);
    const LittleNavmapCsv navmap = LittleNavmapCsvRecords(rows);
    const LogbookExport exported = ExportRecords(LogbookExportKind::LittleNavmap, rows);
    EXPECT_EQ(exported.Records, navmap.Records);
    EXPECT_EQ(exported.LeftOut, navmap.LeftOut);
    EXPECT_GT(exported.LeftOut, 0u) << "the fixture holds a flight Little Navmap takes not";
}

} // namespace
} // namespace pimalorvesta
