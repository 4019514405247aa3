// Hostile files named like reports, met by the logbook's reading of the folder in a child process: a
// hang or a crash fails one case, and the folder must be exactly as it was.
#include "ChildProcess.h"
#include "HostileCases.h"
#include "LogbookFixtures.h"
#include "TempWorkingDir.h"
#include "logbook/FlightGpx.h"
#include "logbook/LogbookReader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ActAs;
using testing::ChildOutcome;
using testing::HostileFolder;
using testing::LogbookSampleEntries;
using testing::RenderedFile;
using Fields = std::vector<std::string>;

// Long enough for ten megabytes under the sanitizers on a busy machine; a hang ends here.
constexpr int kTimeoutSeconds = 90;
const char* const kHostileName = "REP00002.TXT";

std::string SampleReport(const std::string& name) {
    return RenderedFile(LogbookSampleEntries(), name, {2026, 3, 7});
}

struct LogbookHostileCase {
    const char* Name;
    void (*Make)(HostileFolder& folder, const std::string& file);
    ActAs Actor;
    // What the reading makes of the file: "row" when it is a flight, else the start of the reason
    // in the not-reports line ("" when it is simply no report).
    const char* Expected;
};

void PrintTo(const LogbookHostileCase& hostile, std::ostream* out) {
    *out << hostile.Name;
}

const LogbookHostileCase kCases[] = {
    {"NamedPipe", [](HostileFolder& f, const std::string& n) { f.MakeNamedPipe(n); }, ActAs::CurrentUser,
     "it is a named pipe or a device"},
    {"Folder", [](HostileFolder& f, const std::string& n) { f.MakeFolder(n); }, ActAs::CurrentUser,
     "it is a folder"},
    {"LinkToDevZero", [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/zero"); },
     ActAs::CurrentUser, "it is a named pipe or a device"},
    {"LinkToDevNull", [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/null"); },
     ActAs::CurrentUser, "it is a named pipe or a device"},
    {"DanglingLink", [](HostileFolder& f, const std::string& n) { f.Link(n, "gone.txt"); },
     ActAs::CurrentUser, "it leads nowhere"},
    {"Unreadable",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, SampleReport(n));
         f.SetMode(n, 0);
     },
     ActAs::OrdinaryUser, "Permission denied"},
    {"TenMegabyteBinary",
     [](HostileFolder& f, const std::string& n) {
         std::string bytes(10 * 1024 * 1024, '\0');
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(i * 7919 >> 3);
         f.Write(n, bytes);
     },
     ActAs::CurrentUser, "it is larger than any report"},
    {"TenMegabyteReport",
     [](HostileFolder& f, const std::string& n) {
         std::string text = SampleReport(n);
         text.insert(text.find("Remark 1:"), 10 * 1024 * 1024, 'R');
         f.Write(n, text);
     },
     ActAs::CurrentUser, "it is larger than any report"},
    {"TruncatedReport",
     [](HostileFolder& f, const std::string& n) {
         const std::string text = SampleReport(n);
         f.Write(n, text.substr(0, text.find("Dep.time: 09") + 12));
     },
     ActAs::CurrentUser, "row"},
    {"EmptyFile", [](HostileFolder& f, const std::string& n) { f.Write(n, ""); }, ActAs::CurrentUser, ""},
    {"NulBytesInAReport",
     [](HostileFolder& f, const std::string& n) {
         std::string text = SampleReport(n);
         text.replace(text.find("Dash"), 4, std::string("Da\0h", 4));
         f.Write(n, text);
     },
     ActAs::CurrentUser, "row"},
    {"LinkToAReportElsewhere",
     [](HostileFolder& f, const std::string& n) {
         f.MakeFolder("elsewhere");
         f.Write("elsewhere/flight", SampleReport(n));
         f.Link(n, "elsewhere/flight");
     },
     ActAs::CurrentUser, "row"},
};

// The reading as the window runs it, in the child: the flights' file names, then each file that is
// no report with its reason.
Fields ReadFolder() {
    LogbookReader reader(".");
    reader.Start();
    Fields fields;
    for (;;) {
        LogbookProgress progress = reader.Take();
        for (const LogbookEntryPointer& row : progress.Rows)
            fields.push_back("row " + row->FileName() + (row->Flight() ? " flown" : ""));
        if (progress.Finished) {
            for (const NotAReport& file : progress.NotReports)
                fields.push_back("not " + file.Name + " | " + file.Why);
            if (!progress.Error.empty())
                fields.push_back("error " + progress.Error);
            return fields;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writes good reports and the hostile file beside them, reads the folder in a child as the window does
// and gives what it read, sorted; fails when the case cannot be made, the child does not finish, or
// the reading changed the folder.
void ReadBesideGoodReports(const std::filesystem::path& dir, const LogbookHostileCase& hostile,
                           const std::vector<std::string>& reports, const char* hostileName, Fields& fields) {
    HostileFolder folder(dir);
    try {
        for (const std::string& report : reports)
            folder.Write(report, SampleReport(report));
        hostile.Make(folder, hostileName);
    } catch (const std::exception& error) {
        FAIL() << "cannot prepare the case: " << error.what();
    }
    const auto before = testing::SnapshotFolder();

    const ChildOutcome outcome = testing::RunInChild(ReadFolder, hostile.Actor, kTimeoutSeconds);
    ASSERT_EQ(outcome.How, ChildOutcome::End::Finished) << testing::Describe(outcome);

    EXPECT_TRUE(testing::SnapshotFolder() == before) << "the reading changed the folder";
    fields = outcome.Fields;
    std::sort(fields.begin(), fields.end());
}

class LogbookHostileTest : public testing::TempWorkingDirTest,
                           public ::testing::WithParamInterface<LogbookHostileCase> {};

TEST_P(LogbookHostileTest, TheReadingNamesTheFileWithoutHangingCrashingOrWriting) {
    const LogbookHostileCase& hostile = GetParam();
    Fields fields;
    ASSERT_NO_FATAL_FAILURE(ReadBesideGoodReports(Dir(), hostile, {"REP00001.TXT"}, kHostileName, fields));
    const auto good = std::find(fields.begin(), fields.end(), "row REP00001.TXT");
    ASSERT_NE(good, fields.end()) << "the good report beside it is no longer a flight";
    fields.erase(good);
    if (std::string(hostile.Expected) == "row") {
        EXPECT_EQ(fields, Fields{std::string("row ") + kHostileName});
    } else {
        ASSERT_EQ(fields.size(), 1u);
        const std::string prefix = std::string("not ") + kHostileName + " | ";
        EXPECT_EQ(fields[0].rfind(prefix, 0), 0u) << fields[0];
        EXPECT_EQ(fields[0].substr(prefix.size()).rfind(hostile.Expected, 0), 0u) << fields[0];
    }
}

std::string CaseName(const ::testing::TestParamInfo<LogbookHostileCase>& info) {
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Files, LogbookHostileTest, ::testing::ValuesIn(kCases), CaseName);

// Hostile files where a report's flight is kept: the report beside it is read as without it.
const char* const kFlightName = "REP00002.gpx";

std::string FlightFile() {
    GpxFlight flight;
    flight.Summary.Out = 1773482495;
    flight.Summary.In = 1773482495 + 3600;
    for (int i = 0; i < 3; ++i)
        flight.Track.push_back({1773482495 + i * 60, 37.6 + i * 0.1, -122.4, 1000.0 * i, 200, 5000});
    return FlightGpxText(flight);
}

const LogbookHostileCase kFlightCases[] = {
    // The one case that holds a flight, so that the others' "none" is the file's doing.
    {"OurFlight", [](HostileFolder& f, const std::string& n) { f.Write(n, FlightFile()); },
     ActAs::CurrentUser, "flown"},
    {"NamedPipe", [](HostileFolder& f, const std::string& n) { f.MakeNamedPipe(n); }, ActAs::CurrentUser, ""},
    {"Folder", [](HostileFolder& f, const std::string& n) { f.MakeFolder(n); }, ActAs::CurrentUser, ""},
    {"LinkToDevZero", [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/zero"); },
     ActAs::CurrentUser, ""},
    {"LinkToDevUrandom", [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/urandom"); },
     ActAs::CurrentUser, ""},
    {"DanglingLink", [](HostileFolder& f, const std::string& n) { f.Link(n, "gone.gpx"); },
     ActAs::CurrentUser, ""},
    {"Unreadable",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, FlightFile());
         f.SetMode(n, 0);
     },
     ActAs::OrdinaryUser, ""},
    {"EmptyFile", [](HostileFolder& f, const std::string& n) { f.Write(n, ""); }, ActAs::CurrentUser, ""},
    {"AnotherProgramsTrack",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"a logger\" "
                    "xmlns=\"http://www.topografix.com/GPX/1/1\"><metadata><name>Walk</name></metadata>"
                    "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>\n");
     },
     ActAs::CurrentUser, ""},
    {"CutInTheSummary",
     [](HostileFolder& f, const std::string& n) {
         const std::string text = FlightFile();
         f.Write(n, text.substr(0, text.find("<pim:track")));
     },
     ActAs::CurrentUser, ""},
    {"TenMegabytesBeforeTheSummary",
     [](HostileFolder& f, const std::string& n) {
         std::string text = FlightFile();
         text.insert(text.find("<metadata>"), 10 * 1024 * 1024, ' ');
         f.Write(n, text);
     },
     ActAs::CurrentUser, ""},
    {"TenMegabyteBinary",
     [](HostileFolder& f, const std::string& n) {
         std::string bytes(10 * 1024 * 1024, '\0');
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(i * 7919 >> 3);
         f.Write(n, bytes);
     },
     ActAs::CurrentUser, ""},
    {"EntitiesThatGrow",
     [](HostileFolder& f, const std::string& n) {
         std::string text = FlightFile();
         std::string doctype = "<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">";
         for (char e = 'b'; e <= 'j'; ++e)
             doctype += std::string("<!ENTITY ") + e + " \"" + std::string(10, '&') + "\">";
         doctype += "]>";
         text.insert(text.find("<gpx "), doctype);
         // Unexpanded, the time it stands in is no time: the summary is refused, never grown.
         text.insert(text.find("<pim:out>") + 9, "&j;");
         f.Write(n, text);
     },
     ActAs::CurrentUser, ""},
};

class LogbookFlightHostileTest : public testing::TempWorkingDirTest,
                                 public ::testing::WithParamInterface<LogbookHostileCase> {};

TEST_P(LogbookFlightHostileTest, TheReportBesideItIsReadAsWithoutAFlight) {
    const LogbookHostileCase& hostile = GetParam();
    Fields fields;
    ASSERT_NO_FATAL_FAILURE(
        ReadBesideGoodReports(Dir(), hostile, {"REP00001.TXT", "REP00002.TXT"}, kFlightName, fields));
    const std::string flown = std::string(hostile.Expected) == "flown" ? " flown" : "";
    EXPECT_EQ(fields, (Fields{"row REP00001.TXT", "row REP00002.TXT" + flown}));
}

INSTANTIATE_TEST_SUITE_P(Flights, LogbookFlightHostileTest, ::testing::ValuesIn(kFlightCases), CaseName);

} // namespace
} // namespace pimalorvesta
