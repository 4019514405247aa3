// The steps a save is made of, as the core does them: each says how it went and asks nobody. The
// window's dialogs around them are tested with the whole Save (SaveReportTest) and the presenters.
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "fixtures/SampleReport.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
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

class SaveStepsTest : public testing::TempWorkingDirTest {
protected:
    WriteOutcome Write(const std::string& name, bool replaceConfirmed) {
        return WriteReportFile(SampleEntries(), SampleProfile(), name, m_naming, SampleToday,
                               replaceConfirmed);
    }

    // The sample report as it must be written under name.
    static std::string ExpectedFile(const std::string& name) {
        std::string bytes = ReadBytes(FixturePath("file_layout.txt"));
        const std::string numberLine = std::string("Report #: ") + kSampleReportName + "\r\n";
        bytes.replace(bytes.find(numberLine), numberLine.size(), "Report #: " + name + "\r\n");
        return bytes;
    }

    testing::ScriptedNumbers m_numbers;
    testing::RecordingNameHolder m_naming;
};

TEST_F(SaveStepsTest, ProposedNameIsDrawnOnlyForAReportWithoutOne) {
    m_numbers.Add(4711);
    EXPECT_EQ(ProposeReportName(SampleEntries(), m_naming, m_numbers), kSampleReportName);
    EXPECT_EQ(m_numbers.Calls(), (Names{"seed", "draw"}));
    // The drawn name is the naming state now, so the next attempt proposes it again without a draw.
    EXPECT_EQ(m_naming.ReportName(), kSampleReportName);
    EXPECT_EQ(ProposeReportName(SampleEntries(), m_naming, m_numbers), kSampleReportName);
    EXPECT_EQ(m_numbers.Calls(), (Names{"seed", "draw", "seed"}));
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(SaveStepsTest, ANewReportOwnsNoFileOfTheReportBefore) {
    RecordSavedReport("REP00001.TXT", m_naming);
    ASSERT_TRUE(m_naming.HoldsSavedName());
    m_naming.SetReportName(kNewReportMarker);
    m_numbers.Add(1);
    EXPECT_EQ(ProposeReportName(SampleEntries(), m_naming, m_numbers), "REP00001.QVA");
    EXPECT_FALSE(m_naming.HoldsSavedName());
}

TEST_F(SaveStepsTest, AnotherFileIsReplacedOnlyWhenTheReplaceWasConfirmed) {
    const std::string older = "an older report\r\nwith more lines than the new one will replace\r\n";
    const struct {
        const char* what;
        const char* before; // nullptr: no file there
        bool confirmed;
        WriteOutcome outcome;
    } cases[] = {
        {"new file", nullptr, false, WriteOutcome::Written},
        {"another file, not confirmed", "older", false, WriteOutcome::WouldReplace},
        {"another file, confirmed", "older", true, WriteOutcome::Written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("flight.txt");
        if (c.before)
            WriteBytes("flight.txt", older);
        EXPECT_EQ(Write("flight.txt", c.confirmed), c.outcome);
        EXPECT_EQ(ReadBytes("flight.txt"),
                  c.outcome == WriteOutcome::Written ? ExpectedFile("flight.txt") : older);
        EXPECT_EQ(DirectoryNames(), Names{"flight.txt"});
        // Writing is not saving: the naming state moves only with RecordSavedReport.
        EXPECT_TRUE(m_naming.Shown().empty());
    }
}

TEST_F(SaveStepsTest, TheFileTheReportWasSavedAsIsReplacedWithoutAQuestion) {
    WriteBytes(kSampleReportName, "the report as saved before\r\n");
    RecordSavedReport(kSampleReportName, m_naming);
    EXPECT_EQ(Write(kSampleReportName, false), WriteOutcome::Written);
    EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt")));
    // Another name is another file, even for a report that has one.
    WriteBytes("REP00002.TXT", "someone else's\r\n");
    EXPECT_EQ(Write("REP00002.TXT", false), WriteOutcome::WouldReplace);
    EXPECT_EQ(ReadBytes("REP00002.TXT"), "someone else's\r\n");
}

TEST_F(SaveStepsTest, AFolderUnderTheNameIsAnErrorAndNoQuestion) {
    fs::create_directory("archive");
    EXPECT_THROW(Write("archive", false), FileError);
    EXPECT_TRUE(fs::is_directory("archive"));
    EXPECT_TRUE(fs::is_empty("archive"));
}

TEST_F(SaveStepsTest, RecordedNameIsTheCaptionAndTheFileTheReportOwns) {
    RecordSavedReport("flight.txt", m_naming);
    EXPECT_EQ(m_naming.Shown(), Names{"flight.txt"});
    EXPECT_TRUE(m_naming.HoldsSavedName());
}

TEST_F(SaveStepsTest, ListsThatCannotLearnAreSaidOnceAndTheOthersLearn) {
    WriteBytes(kAirlineListFileName, "KorMira Island Airways\r\n");
    ListLearning lists;
    // planes.dat is missing.
    const std::string problems = lists.Learn(SampleEntries());
    EXPECT_EQ(problems.rfind("The aircraft \"Dash 8-300\" could not be remembered in planes.dat.\n", 0), 0u)
        << problems;
    EXPECT_EQ(problems.back(), '\n');
    EXPECT_EQ(problems.find(kAirlineListFileName), std::string::npos) << problems;
    EXPECT_EQ(ReadBytes(kAirlineListFileName), "KorMira Island Airways\r\nKormira Island Airways\r\n");

    // Within the same action the failed list is not tried again, even once it could learn.
    WriteBytes(kAircraftListFileName, "Cessna\r\n");
    EXPECT_EQ(lists.Learn(SampleEntries()), "");
    EXPECT_EQ(ReadBytes(kAircraftListFileName), "Cessna\r\n");
    // A new action tries it again.
    ListLearning next;
    EXPECT_EQ(next.Learn(SampleEntries()), "");
    EXPECT_EQ(ReadBytes(kAircraftListFileName), "Cessna\r\nDash 8-300\r\n");
    EXPECT_EQ(ReadBytes(kAirlineListFileName), "KorMira Island Airways\r\nKormira Island Airways\r\n");
}

} // namespace
} // namespace pimalorvesta
