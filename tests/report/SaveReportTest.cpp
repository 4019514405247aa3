#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "fixtures/SampleReport.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace pimalorvesta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing::FixturePath;
using testing::kSampleReportName;
using testing::SampleEntries;
using testing::SampleProfile;
using testing::SampleToday;

const std::string kAskSample = std::string("ask: Save Report |  | ") + kSampleReportName;
const std::string kSavedSample = std::string("message: Report saved as ") + kSampleReportName;
const std::string kPlanesBefore = "Cessna\r\n";
const std::string kAirlinesBefore = "KorMira Island Airways\r\n";
const std::string kPlanesLearned = "Cessna\r\nDash 8-300\r\n";
const std::string kAirlinesLearned = "KorMira Island Airways\r\nKormira Island Airways\r\n";

class SaveReportTest : public testing::TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        WriteBytes(kAircraftListFileName, kPlanesBefore);
        WriteBytes(kAirlineListFileName, kAirlinesBefore);
    }

    SaveOutcome Save(const ReportEntries& entries = SampleEntries()) {
        return SaveReport(entries, SampleProfile(), m_context);
    }

    // The sample report as it must be written under name.
    static std::string ExpectedFile(const std::string& name) {
        std::string bytes = ReadBytes(FixturePath("file_layout.txt"));
        const std::string numberLine = std::string("Report #: ") + kSampleReportName + "\r\n";
        const std::size_t at = bytes.find(numberLine);
        EXPECT_NE(at, std::string::npos);
        bytes.replace(at, numberLine.size(), "Report #: " + name + "\r\n");
        return bytes;
    }

    testing::ScriptedDesktop m_desktop;
    testing::ScriptedNumbers m_numbers;
    testing::RecordingNameHolder m_naming;
    ReportContext m_context{m_desktop, m_naming, m_numbers, SampleToday};
};

TEST_F(SaveReportTest, NewReportIsWrittenUnderTheConfirmedDrawnName) {
    m_numbers.Add(4711);
    EXPECT_EQ(Save(), SaveOutcome::Saved);

    EXPECT_EQ(m_numbers.Calls(), (Names{"seed", "draw"}));
    EXPECT_EQ(m_desktop.Events(), (Names{kAskSample, kSavedSample}));
    EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt")));
    EXPECT_EQ(m_naming.ReportName(), kSampleReportName);
    EXPECT_EQ(ReadBytes(kAircraftListFileName), kPlanesLearned);
    EXPECT_EQ(ReadBytes(kAirlineListFileName), kAirlinesLearned);
    EXPECT_EQ(DirectoryNames(), (Names{kSampleReportName, kAirlineListFileName, kAircraftListFileName}));
}

TEST_F(SaveReportTest, CancelKeepsTheDrawnNameAndTheLearnedEntriesForTheNextSave) {
    m_numbers.Add(4711);
    m_desktop.QueueAnswer(std::nullopt);
    EXPECT_EQ(Save(), SaveOutcome::Cancelled);

    EXPECT_EQ(m_desktop.Events(), Names{kAskSample});
    EXPECT_EQ(m_naming.ReportName(), kSampleReportName);
    EXPECT_EQ(ReadBytes(kAircraftListFileName), kPlanesLearned);
    EXPECT_EQ(ReadBytes(kAirlineListFileName), kAirlinesLearned);
    EXPECT_EQ(DirectoryNames(), (Names{kAirlineListFileName, kAircraftListFileName}));

    // The script holds no second number: drawing again would throw.
    EXPECT_EQ(Save(), SaveOutcome::Saved);
    EXPECT_EQ(m_numbers.Draws(), 1u);
    EXPECT_EQ(m_desktop.Events(), (Names{kAskSample, kAskSample, kSavedSample}));
    EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt")));
    EXPECT_EQ(ReadBytes(kAircraftListFileName), kPlanesLearned);
    EXPECT_EQ(ReadBytes(kAirlineListFileName), kAirlinesLearned);
}

TEST_F(SaveReportTest, SecondSaveProposesTheSameNameAndReplacesTheFile) {
    m_numbers.Add(4711);
    ASSERT_EQ(Save(), SaveOutcome::Saved);

    ReportEntries changed = SampleEntries();
    changed.Fuel = "905";
    changed.RemarkLines.clear();
    EXPECT_EQ(Save(changed), SaveOutcome::Saved);

    EXPECT_EQ(m_numbers.Draws(), 1u);
    EXPECT_EQ(m_desktop.Events(), (Names{kAskSample, kSavedSample, kAskSample, kSavedSample}));
    // Shorter than the first file: nothing of the first may be left at its end.
    std::string expected = ReadBytes(FixturePath("file_layout.txt"));
    expected.replace(expected.find("Fuel    : 820"), 13, "Fuel    : 905");
    expected = expected.substr(0, expected.find("Remark 1")) + std::string(66, '-') + "\r\n";
    EXPECT_EQ(ReadBytes(kSampleReportName), expected);
    EXPECT_EQ(DirectoryNames(), (Names{kSampleReportName, kAirlineListFileName, kAircraftListFileName}));
}

TEST_F(SaveReportTest, TypedNameIsTakenAsItIsAndReplacesWhatIsThere) {
    WriteBytes("flight.txt", "an older report\r\nwith more lines than the new one will replace\r\n");
    fs::create_directory("archive");
    const Names typedNames = {"flight.txt", "archive/REP00001.TXT"};
    m_numbers.Add(4711);
    for (const std::string& typed : typedNames) {
        m_desktop.QueueAnswer(typed);
        const std::size_t eventsBefore = m_desktop.Events().size();
        const std::string proposed =
            m_naming.ReportName() == kNewReportMarker ? kSampleReportName : m_naming.ReportName();
        EXPECT_EQ(Save(), SaveOutcome::Saved) << typed;

        const Names events(m_desktop.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                           m_desktop.Events().end());
        EXPECT_EQ(events, (Names{"ask: Save Report |  | " + proposed, "message: Report saved as " + typed}));
        EXPECT_EQ(ReadBytes(typed), ExpectedFile(typed));
        EXPECT_EQ(m_naming.ReportName(), typed);
    }
    EXPECT_EQ(DirectoryNames(), (Names{"airline.dat", "archive", "flight.txt", "planes.dat"}));
}

TEST_F(SaveReportTest, EmptyNameWritesNothingAndSaysSo) {
    m_numbers.Add(4711);
    m_desktop.QueueAnswer(std::string());
    EXPECT_EQ(Save(), SaveOutcome::NoName);

    EXPECT_EQ(m_desktop.Events(),
              (Names{kAskSample, "message: A report needs a file name. Nothing was saved."}));
    EXPECT_EQ(m_naming.ReportName(), kSampleReportName);
    EXPECT_EQ(DirectoryNames(), (Names{kAirlineListFileName, kAircraftListFileName}));
}

TEST_F(SaveReportTest, FailedWriteLeavesThePreviousReportAndTheNameAlone) {
    m_numbers.Add(4711);
    ASSERT_EQ(Save(), SaveOutcome::Saved);
    fs::create_directory("archive");
    WriteBytes("archive/keep.txt", "keep");
    WriteBytes("note.txt", "a note");
    const Names namesBefore = DirectoryNames();

    ReportEntries changed = SampleEntries();
    changed.Fuel = "905";
    const Names typedNames = {"missing/REP00001.TXT", "archive", "note.txt/REP00001.TXT",
                              kSampleReportName + std::string("/")};
    for (const std::string& typed : typedNames) {
        m_desktop.QueueAnswer(typed);
        const std::size_t eventsBefore = m_desktop.Events().size();
        try {
            Save(changed);
            ADD_FAILURE() << "no error for " << typed;
        } catch (const FileError& error) {
            EXPECT_EQ(error.FileName(), typed);
        }
        const Names events(m_desktop.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                           m_desktop.Events().end());
        EXPECT_EQ(events, Names{kAskSample}) << typed;
        EXPECT_EQ(m_naming.ReportName(), kSampleReportName) << typed;
        EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt"))) << typed;
        EXPECT_EQ(DirectoryNames(), namesBefore) << typed;
        EXPECT_EQ(ReadBytes("archive/keep.txt"), "keep");
        EXPECT_EQ(std::distance(fs::directory_iterator("archive"), fs::directory_iterator()), 1);
        EXPECT_EQ(ReadBytes("note.txt"), "a note");
    }
}

TEST_F(SaveReportTest, MissingListFileStopsTheSaveBeforeAnyDrawOrDialog) {
    const struct {
        const char* missing;
        std::string planesAfter;
    } cases[] = {
        {kAircraftListFileName, ""},
        {kAirlineListFileName, kPlanesLearned},
    };
    m_numbers.Add(4711);
    for (const auto& c : cases) {
        WriteBytes(kAircraftListFileName, kPlanesBefore);
        WriteBytes(kAirlineListFileName, kAirlinesBefore);
        fs::remove(c.missing);
        try {
            Save();
            ADD_FAILURE() << "no error without " << c.missing;
        } catch (const FileError& error) {
            EXPECT_EQ(error.FileName(), c.missing);
        }
        EXPECT_TRUE(m_numbers.Calls().empty()) << c.missing;
        EXPECT_TRUE(m_desktop.Events().empty()) << c.missing;
        EXPECT_TRUE(m_naming.Shown().empty()) << c.missing;
        // The aircraft list learns before the airline list is read.
        if (!c.planesAfter.empty()) {
            EXPECT_EQ(ReadBytes(kAircraftListFileName), c.planesAfter);
        }
        EXPECT_EQ(DirectoryNames().size(), 1u) << c.missing;
    }
}

TEST_F(SaveReportTest, EveryNameTakenIsAnErrorThatWritesNothingAndRestoresTheName) {
    if (testing::RunningUnderWine())
        GTEST_SKIP()
            << "Wine looks every new name up across the whole folder, letter case ignored: 65535 files "
               "take it hours";
    // A real file under every name. Hard links to a few empty files are made twice as fast as new files;
    // a few, because a file system may cap the links to one file below 65535.
    std::string first;
    for (std::uint32_t n = 0; n < kReportNumberCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "REP%05u.QVP", n);
        if (n % 10000 == 0) {
            first = name;
            WriteBytes(first, "");
            continue;
        }
        std::error_code error;
        fs::create_hard_link(first, name, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
    }
    ReportEntries entries = SampleEntries();
    entries.Airline = "Kormira Inland Post";
    m_numbers.Add(123, kTakenDrawsBeforeScan);
    m_numbers.Add(40000);

    try {
        Save(entries);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        ADD_FAILURE() << "not a file error: " << error.what();
    } catch (const CoreError& error) {
        EXPECT_STREQ(error.what(),
                     "No free report name is left: every name REP00000.QVP to REP65534.QVP is taken.");
    }
    EXPECT_EQ(m_numbers.Draws(), kTakenDrawsBeforeScan + 1);
    EXPECT_TRUE(m_desktop.Events().empty());
    EXPECT_EQ(m_naming.ReportName(), kNewReportMarker);
    EXPECT_EQ(m_naming.Shown().front(), "REP00123.QVP");
    EXPECT_EQ(DirectoryNames().size(), kReportNumberCount + 2);
    EXPECT_EQ(fs::file_size("REP00123.QVP"), 0u);
}

} // namespace
} // namespace pimalorvesta
