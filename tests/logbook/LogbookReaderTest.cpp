#include "logbook/LogbookReader.h"

#include "LogbookFixtures.h"
#include "TempWorkingDir.h"
#include "common/DiagnosticLog.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "logbook/FlightGpx.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::FileNames;
using testing::LogbookSampleEntries;
using testing::ReadingResult;
using testing::ReadToTheEnd;
using testing::RenderedFile;
using testing::TempWorkingDirTest;
using Names = std::vector<std::string>;

const CalendarDate kDate{2026, 3, 7};

std::string Report(const std::string& name, const std::string& aircraft = "Dash 8-300") {
    ReportEntries entries = LogbookSampleEntries();
    entries.Aircraft = aircraft;
    return RenderedFile(entries, name, kDate);
}

// The paths a reading opened, in order; safe to call from the reading thread.
class OpenedFiles {
public:
    WhileFileIsOpen Hook() {
        return [this](const std::string& path) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_paths.push_back(std::filesystem::path(path).filename().string());
        };
    }
    Names TakeSorted() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Names names = std::move(m_paths);
        m_paths.clear();
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::mutex m_mutex;
    Names m_paths;
};

class LogbookReaderTest : public TempWorkingDirTest {};

TEST_F(LogbookReaderTest, EveryFileThatHoldsAReportIsAFlightWhateverItsName) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    WriteBytes("my flight to Ysle.txt", Report("REP00002.QVA"));
    WriteBytes("no-suffix", Report("REP00003.QVP"));
    WriteBytes("notes.TXT", "Remember the oil change.\r\n");
    WriteBytes("REP00009.QVE", "");
    WriteBytes("export.csv", "Date,Report #\r\n");
    // The program's own files and a save's temporary are neither flights nor files to mention.
    WriteBytes("pilot.dat", "Ana\r\nQVA214\r\n214\r\na@example.org\r\nr@example.org\r\n");
    WriteBytes("planes.dat", "Cessna\r\n");
    WriteBytes("airline.dat", "KorMira Island Airways\r\n");
    WriteBytes(".REP00001.TXT.a1b2c3.tmp", Report("REP00001.TXT"));
    std::filesystem::create_directory("REP00010.TXT");

    LogbookReader reader(".");
    const ReadingResult result = ReadToTheEnd(reader);
    EXPECT_TRUE(result.Restarted);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(FileNames(result.Rows), (Names{"REP00001.TXT", "my flight to Ysle.txt", "no-suffix"}));
    Names notReports;
    for (const NotAReport& file : result.NotReports)
        notReports.push_back(file.Name + " | " + file.Why);
    EXPECT_EQ(notReports, (Names{"REP00009.QVE | ", "REP00010.TXT | it is a folder", "notes.TXT | "}));
    EXPECT_EQ(result.OtherFiles, 1u);
    EXPECT_EQ(NotReportsLine(result.NotReports),
              "3 files are not reports: REP00009.QVE, REP00010.TXT (it is a folder), notes.TXT");

    for (const LogbookEntryPointer& row : result.Rows) {
        if (row->FileName() == "my flight to Ysle.txt") {
            EXPECT_EQ(row->ReportNumber(), "REP00002.QVA")
                << "the report keeps the name it was written under";
        }
    }
}

TEST_F(LogbookReaderTest, ReadingAgainOpensOnlyTheFilesThatChanged) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    WriteBytes("REP00002.TXT", Report("REP00002.TXT"));
    WriteBytes("REP00003.TXT", Report("REP00003.TXT"));
    WriteBytes("REP00004.TXT", "not a report\r\n");
    WriteBytes("REP00006.TXT", Report("REP00006.TXT", "Dash 8-300"));
    OpenedFiles opened;
    LogbookReader reader(".", opened.Hook());

    const ReadingResult first = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(),
              (Names{"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT", "REP00006.TXT"}));

    const ReadingResult second = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(), Names{}) << "nothing changed, so nothing is read again";
    EXPECT_TRUE(second.Restarted);
    EXPECT_EQ(FileNames(second.Rows), FileNames(first.Rows));
    EXPECT_EQ(second.NotReports.size(), 1u) << "a file known to hold no report is still mentioned";
    for (const LogbookEntryPointer& row : second.Rows) {
        EXPECT_TRUE(std::any_of(first.Rows.begin(), first.Rows.end(),
                                [&row](const LogbookEntryPointer& earlier) { return earlier == row; }))
            << row->FileName() << " was built again instead of kept";
    }

    // A new report, one replaced as a save replaces it, one grown in place, one rewritten in place
    // to the same size with only its time telling (on Windows the listing gives no identity), one gone.
    WriteBytes("REP00005.TXT", Report("REP00005.TXT"));
    WriteBytes(".tmp-replacement", Report("REP00002.TXT", "Cessna"));
    std::filesystem::rename(".tmp-replacement", "REP00002.TXT");
    {
        std::ofstream grow("REP00003.TXT", std::ios::binary | std::ios::app);
        grow << "\r\n";
    }
    const auto sizeBefore = std::filesystem::file_size("REP00006.TXT");
    const auto timeBefore = std::filesystem::last_write_time("REP00006.TXT");
    {
        std::fstream rewrite("REP00006.TXT", std::ios::binary | std::ios::in | std::ios::out);
        rewrite << Report("REP00006.TXT", "Dash 8-400");
    }
    std::filesystem::last_write_time("REP00006.TXT", timeBefore + std::chrono::seconds(2));
    ASSERT_EQ(std::filesystem::file_size("REP00006.TXT"), sizeBefore);
    std::filesystem::remove("REP00001.TXT");
    const ReadingResult third = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(), (Names{"REP00002.TXT", "REP00003.TXT", "REP00005.TXT", "REP00006.TXT"}));
    EXPECT_EQ(FileNames(third.Rows), (Names{"REP00002.TXT", "REP00003.TXT", "REP00005.TXT", "REP00006.TXT"}));
    for (const LogbookEntryPointer& row : third.Rows) {
        if (row->FileName() == "REP00002.TXT") {
            EXPECT_EQ(row->Text(LogbookField::Aircraft), "Cessna");
        }
        if (row->FileName() == "REP00006.TXT") {
            EXPECT_EQ(row->Text(LogbookField::Aircraft), "Dash 8-400");
        }
    }
}

// The hook holds the reading thread inside a file until the test lets it go on.
class Gate {
public:
    void WaitUntilOpen() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Called on the reading thread.
    void Hold() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
};

// A flight of block minutes, its landing as firm as sinkFpm, and a short track.
GpxFlight Flown(int blockMinutes, double sinkFpm) {
    GpxFlight flight;
    GpxSummary& s = flight.Summary;
    s.Out = 1773482495;
    s.Off = *s.Out + 300;
    s.On = *s.Out + blockMinutes * 60 - 240;
    s.In = *s.Out + blockMinutes * 60;
    s.Landing = GpxLanding{sinkFpm, 1.2, 3, 0, 120, 0};
    for (int i = 0; i < 3; ++i)
        flight.Track.push_back({*s.Out + i * 60, 37.6 + i * 0.1, -122.4, 1000.0 * i, 200, 5000});
    return flight;
}

GpxSummary SummaryOf(const GpxFlight& flight) {
    GpxSummary summary = flight.Summary;
    summary.Flown = TrackFiguresOf(flight.Track);
    return summary;
}

const LogbookEntryPointer& Row(const ReadingResult& result, const std::string& fileName) {
    for (const LogbookEntryPointer& row : result.Rows)
        if (row->FileName() == fileName)
            return row;
    throw std::logic_error("no row " + fileName);
}

std::string FlightText(const LogbookEntryPointer& row) {
    const GpxSummary* flight = row->Flight();
    if (!flight)
        return "none";
    return "block " + std::to_string(flight->BlockSeconds().value_or(-1)) + ", landed " +
           std::to_string(static_cast<int>(flight->Landing ? flight->Landing->VerticalSpeedFpm : 0));
}

TEST_F(LogbookReaderTest, EachReportHasTheFlightKeptBesideItAndNoneIsAReport) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    WriteFlightGpx("REP00001.gpx", Flown(125, -142));
    WriteBytes("REP00002.TXT", Report("REP00002.TXT"));
    // Damaged, or not ours: the report shows as it would without it.
    WriteBytes("REP00003.TXT", Report("REP00003.TXT"));
    WriteBytes("REP00003.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk></trk></gpx>\n");
    WriteBytes("REP00004.QVA", Report("REP00004.QVA"));
    WriteBytes("REP00004.gpx", FlightGpxText(Flown(60, -80)).substr(0, 300));
    WriteBytes("REP00005.TXT", Report("REP00005.TXT"));
    std::filesystem::create_directory("REP00005.gpx");
    // A report that is itself named .gpx keeps its name; its flight is beside it as ".gpx.gpx".
    WriteBytes("odd.gpx", Report("REP00006.TXT"));
    WriteFlightGpx("odd.gpx.gpx", Flown(90, -300));
    // A flight whose report has gone is not worth a word, nor a report.
    WriteFlightGpx("REP00007.gpx", Flown(30, -50));
    OpenedFiles opened;
    LogbookReader reader(".", opened.Hook());

    const ReadingResult result = ReadToTheEnd(reader);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(FileNames(result.Rows), (Names{"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.QVA",
                                             "REP00005.TXT", "odd.gpx"}));
    EXPECT_TRUE(result.NotReports.empty()) << result.NotReports.front().Name;
    EXPECT_EQ(result.OtherFiles, 1u) << "the flight without its report";
    // The flights beside reports are read as flights, never opened as reports.
    EXPECT_EQ(opened.TakeSorted(), (Names{"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.QVA",
                                          "REP00005.TXT", "REP00007.gpx", "odd.gpx"}));
    ASSERT_TRUE(Row(result, "REP00001.TXT")->Flight());
    EXPECT_EQ(*Row(result, "REP00001.TXT")->Flight(), SummaryOf(Flown(125, -142)));
    EXPECT_EQ(FlightText(Row(result, "REP00002.TXT")), "none");
    EXPECT_EQ(FlightText(Row(result, "REP00003.TXT")), "none");
    EXPECT_EQ(FlightText(Row(result, "REP00004.QVA")), "none");
    EXPECT_EQ(FlightText(Row(result, "REP00005.TXT")), "none");
    EXPECT_EQ(FlightText(Row(result, "odd.gpx")), "block 5400, landed -300");
    // The report's texts are as without the flight.
    EXPECT_EQ(Row(result, "REP00001.TXT")->Text(LogbookField::Aircraft), "Dash 8-300");
}

TEST_F(LogbookReaderTest, AFlightAddedChangedOrRemovedIsSeenWithoutReadingItsReportAgain) {
    for (const char* name : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT"})
        WriteBytes(name, Report(name));
    WriteFlightGpx("REP00001.gpx", Flown(125, -142));
    WriteFlightGpx("REP00002.gpx", Flown(60, -80));
    WriteFlightGpx("REP00004.gpx", Flown(45, -60));
    OpenedFiles opened;
    LogbookReader reader(".", opened.Hook());
    const ReadingResult first = ReadToTheEnd(reader);
    opened.TakeSorted();
    EXPECT_EQ(FlightText(Row(first, "REP00001.TXT")), "block 7500, landed -142");
    EXPECT_EQ(FlightText(Row(first, "REP00002.TXT")), "block 3600, landed -80");
    EXPECT_EQ(FlightText(Row(first, "REP00003.TXT")), "none");

    // Nothing changed: every row is the one read before, flight and all.
    const ReadingResult second = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(), Names{});
    for (const char* name : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT"})
        EXPECT_EQ(Row(second, name), Row(first, name)) << name << " was built again instead of kept";

    WriteFlightGpx("REP00001.gpx", Flown(130, -400)); // saved again after a second landing
    std::filesystem::remove("REP00002.gpx");
    WriteFlightGpx("REP00003.gpx", Flown(50, -90));
    WriteBytes("REP00004.gpx", "damaged\n");
    const ReadingResult third = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(), Names{}) << "no report changed";
    EXPECT_EQ(FlightText(Row(third, "REP00001.TXT")), "block 7800, landed -400");
    EXPECT_EQ(FlightText(Row(third, "REP00002.TXT")), "none");
    EXPECT_EQ(FlightText(Row(third, "REP00003.TXT")), "block 3000, landed -90");
    EXPECT_EQ(FlightText(Row(third, "REP00004.TXT")), "none");
    EXPECT_TRUE(third.NotReports.empty());
    for (const char* name : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT"})
        EXPECT_EQ(Row(third, name)->Contents(), Row(first, name)->Contents()) << name;

    // A report changed beside an unchanged flight keeps it.
    WriteBytes("REP00003.TXT", Report("REP00003.TXT", "Cessna"));
    const ReadingResult fourth = ReadToTheEnd(reader);
    EXPECT_EQ(opened.TakeSorted(), Names{"REP00003.TXT"});
    EXPECT_EQ(Row(fourth, "REP00003.TXT")->Text(LogbookField::Aircraft), "Cessna");
    EXPECT_EQ(FlightText(Row(fourth, "REP00003.TXT")), "block 3000, landed -90");
    EXPECT_EQ(Row(fourth, "REP00001.TXT"), Row(third, "REP00001.TXT"));
}

TEST_F(LogbookReaderTest, RowsReachTheWindowWhileTheReadingGoesOn) {
    for (int i = 1; i <= 6; ++i)
        WriteBytes("REP0000" + std::to_string(i) + ".TXT", Report("REP0000" + std::to_string(i) + ".TXT"));
    Gate gate;
    std::atomic<int> files{0};
    LogbookReader reader(".", [&](const std::string&) {
        if (++files == 4)
            gate.Hold();
    });
    reader.Start();
    gate.WaitUntilOpen();
    // The thread now waits inside the fourth file: three rows are ready, the reading is not over.
    LogbookProgress progress = reader.Take();
    EXPECT_TRUE(progress.Restarted);
    EXPECT_EQ(progress.Rows.size(), 3u);
    EXPECT_EQ(progress.FilesDone, 3u);
    EXPECT_EQ(progress.FilesTotal, 6u);
    EXPECT_FALSE(progress.Finished);
    EXPECT_TRUE(reader.Reading());
    gate.Open();

    std::size_t rows = progress.Rows.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
        progress = reader.Take();
        EXPECT_FALSE(progress.Restarted) << "only the first batch of a reading restarts the rows";
        rows += progress.Rows.size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!progress.Finished && std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(progress.Finished);
    EXPECT_EQ(rows, 6u);
    EXPECT_FALSE(reader.Reading());
}

TEST_F(LogbookReaderTest, ACancelledReadingStopsAndTheNextOneReadsOnlyWhatItMissed) {
    for (int i = 1; i <= 6; ++i)
        WriteBytes("REP0000" + std::to_string(i) + ".TXT", Report("REP0000" + std::to_string(i) + ".TXT"));
    Gate gate;
    std::atomic<int> files{0};
    OpenedFiles opened;
    const WhileFileIsOpen record = opened.Hook();
    std::atomic<bool> holding{true};
    LogbookReader reader(".", [&](const std::string& path) {
        record(path);
        if (holding && ++files == 3)
            gate.Hold();
    });
    reader.Start();
    gate.WaitUntilOpen();
    std::thread cancel([&reader] { reader.Cancel(); });
    // Cancel waits for the file under way; the gate lets it finish. The reading may take a file or
    // two more before it sees the cancel, never one it has read.
    gate.Open();
    cancel.join();
    EXPECT_FALSE(reader.Reading());
    const LogbookProgress stopped = reader.Take();
    const Names readBefore = opened.TakeSorted();
    EXPECT_GE(readBefore.size(), 3u);
    EXPECT_LE(stopped.Rows.size(), readBefore.size());
    if (readBefore.size() < 6) {
        EXPECT_FALSE(stopped.Finished) << "a cancelled reading reports no end";
    }

    holding = false;
    const ReadingResult next = ReadToTheEnd(reader);
    EXPECT_EQ(next.Rows.size(), 6u);
    const Names readAfter = opened.TakeSorted();
    EXPECT_EQ(readAfter.size(), 6 - readBefore.size()) << "the files read before the cancel are kept";
    for (const std::string& name : readAfter)
        EXPECT_EQ(std::count(readBefore.begin(), readBefore.end(), name), 0) << name << " was read twice";
}

TEST_F(LogbookReaderTest, AFileChangedWhileItIsReadIsReadAgainAndOneDeletedIsLeftOut) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    WriteBytes("REP00002.TXT", Report("REP00002.TXT"));
    WriteBytes("REP00003.TXT", Report("REP00003.TXT"));
    std::atomic<bool> first{true};
    std::string changed;
    // The first file opened is rewritten in place under the reader; the others are deleted before
    // their turn comes.
    LogbookReader reader(".", [&](const std::string& path) {
        if (!first.exchange(false))
            return;
        changed = std::filesystem::path(path).filename().string();
        for (const char* name : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT"}) {
            if (name != changed)
                std::filesystem::remove(name);
        }
        std::ofstream rewrite(path, std::ios::binary | std::ios::trunc);
        rewrite << Report(changed, "Rewritten while read");
    });
    const ReadingResult result = ReadToTheEnd(reader);
    ASSERT_EQ(result.Rows.size(), 1u);
    EXPECT_EQ(result.Rows[0]->FileName(), changed);
    EXPECT_EQ(result.Rows[0]->Text(LogbookField::Aircraft), "Rewritten while read");
    EXPECT_TRUE(result.NotReports.empty()) << "a file that went is not a file that holds no report";
    EXPECT_EQ(result.OtherFiles, 0u);
}

TEST_F(LogbookReaderTest, AFolderThatCannotBeListedEndsTheReadingWithItsReason) {
    LogbookReader reader((Dir() / "no such folder").string());
    const ReadingResult result = ReadToTheEnd(reader);
    EXPECT_TRUE(result.Rows.empty());
    EXPECT_NE(result.Error.find("no such folder"), std::string::npos) << result.Error;
}

TEST_F(LogbookReaderTest, AFaultOfTheProgramWhileReadingIsToldAsOneAndLogged) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    const struct {
        const char* name;
        void (*fault)();
        std::string what;
    } cases[] = {
        {"a logic error", [] { throw std::logic_error("a row without a date"); }, "a row without a date"},
        {"something that is no exception", [] { throw 42; }, "an exception of no known type"},
    };
    std::size_t lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogbookReader reader(".", [&c](const std::string&) { c.fault(); });
        const ReadingResult result = ReadToTheEnd(reader);
        EXPECT_TRUE(result.Rows.empty());
        EXPECT_EQ(result.Error, "an internal error of the program stopped it: " + c.what +
                                    ". It is recorded in " + ProgramLogPath() + ".");
        const std::vector<std::string> log = SplitTextLines(LogText());
        ASSERT_EQ(log.size(), ++lines);
        EXPECT_EQ(log.back().substr(25), "internal error: " + c.what);
    }
}

TEST_F(LogbookReaderTest, AFileErrorWhileReadingIsTheFoldersAndIsNotLogged) {
    WriteBytes("REP00001.TXT", Report("REP00001.TXT"));
    LogbookReader reader(".",
                         [](const std::string&) { throw FileError("REP00001.TXT", "read", "I/O error"); });
    const ReadingResult result = ReadToTheEnd(reader);
    EXPECT_EQ(result.Error, FileError("REP00001.TXT", "read", "I/O error").what());
    EXPECT_EQ(LogText(), "");
}

TEST(NotReportsLineTest, NamesAFewFilesAndCountsTheRest) {
    const struct {
        std::vector<NotAReport> files;
        const char* line;
    } cases[] = {
        {{}, ""},
        {{{"REP00001.TXT", ""}}, "1 file is not a report: REP00001.TXT"},
        {{{"REP00001.TXT", ""}, {"REP00002.QVA", "it is a folder"}},
         "2 files are not reports: REP00001.TXT, REP00002.QVA (it is a folder)"},
        {{{"a.txt", ""},
          {"b.txt", ""},
          {"c.txt", ""},
          {"d.txt", ""},
          {"e.txt", ""},
          {"f.txt", ""},
          {"g.txt", ""}},
         "7 files are not reports: a.txt, b.txt, c.txt, d.txt, e.txt and 2 more"},
        {{{"Fl\xfcge.txt", ""}}, "1 file is not a report: Fl\xc3\xbcge.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotReportsLine(c.files), c.line);
}

TEST(NamedLikeReportTest, ReportNamesAndReportSuffixes) {
    const struct {
        const char* name;
        bool like;
    } cases[] = {
        {"REP00001.TXT", true}, {"rep12345.qva", true}, {"REP1", true},        {"notes.txt", true},
        {"old.QVE", true},      {"x.qvp", true},        {"export.csv", false}, {"REPORT.doc", false},
        {"pilot.dat", false},   {"txt", false},         {"REP.csv", false},    {"background.bmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedLikeReport(c.name), c.like) << c.name;
}

} // namespace
} // namespace pimalorvesta
