#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "fixtures/SampleReport.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::ReportContext;
using forms::SaveReport;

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

// The question must name the file; the rest of its wording is free.
bool AsksAbout(const std::string& event, const std::string& name) {
    const std::string shown = fs::path(name).make_preferred().string();
    return event.rfind("question: Save Report | ", 0) == 0 && event.find(shown) != std::string::npos &&
           event.find("Replace") != std::string::npos;
}

TEST_F(SaveReportTest, TypedNameOfAnotherFileIsReplacedOnlyAfterAnExplicitYes) {
    const std::string older = "an older report\r\nwith more lines than the new one will replace\r\n";
    const std::string profile = "Ana L\xf3pez\r\nQVA214\r\n214\r\nana@example.org\r\no@example.org\r\n";
    fs::create_directory("archive");
    struct Case {
        std::string typed;
        std::string before;         // empty: no file there
        std::optional<bool> answer; // nothing: no question may be asked
    };
    const Case cases[] = {
        {"flight.txt", older, false},
        {"pilot.dat", profile, false},
        {kAircraftListFileName, kPlanesLearned, false},
        {"archive/REP00001.TXT", older, false},
        {"flight.txt", older, true},
        {"archive/REP00001.TXT", older, true},
        {"archive/REP00002.TXT", "", std::nullopt},
        {"new name.txt", "", std::nullopt},
    };
    m_numbers.Add(4711);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + (c.answer ? (*c.answer ? " / Yes" : " / No") : ""));
        if (!c.before.empty())
            WriteBytes(c.typed, c.before);
        // A new report has its drawn name by the time the question comes.
        const std::string nameBefore =
            m_naming.ReportName() == kNewReportMarker ? kSampleReportName : m_naming.ReportName();
        if (c.answer)
            m_desktop.QueueYesNo(*c.answer);
        m_desktop.QueueAnswer(c.typed);
        const std::size_t eventsBefore = m_desktop.Events().size();

        const SaveOutcome outcome = Save();

        const Names events(m_desktop.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore + 1),
                           m_desktop.Events().end());
        const bool written = !c.answer || *c.answer;
        EXPECT_EQ(outcome, written ? SaveOutcome::Saved : SaveOutcome::Cancelled);
        if (c.answer) {
            ASSERT_FALSE(events.empty());
            EXPECT_TRUE(AsksAbout(events[0], c.typed)) << events[0];
        }
        EXPECT_EQ(events.size(), (c.answer ? 1u : 0u) + (written ? 1u : 0u));
        if (written) {
            EXPECT_EQ(events.back(), "message: Report saved as " + c.typed);
            EXPECT_EQ(ReadBytes(c.typed), ExpectedFile(c.typed));
            EXPECT_EQ(m_naming.ReportName(), c.typed);
        } else {
            // No is a Cancel: nothing written, the naming state as a Cancel leaves it.
            EXPECT_EQ(ReadBytes(c.typed), c.before);
            EXPECT_EQ(m_naming.ReportName(), nameBefore);
        }
    }
    EXPECT_EQ(DirectoryNames(),
              (Names{"airline.dat", "archive", "flight.txt", "new name.txt", "pilot.dat", "planes.dat"}));
}

TEST_F(SaveReportTest, OwnFileIsReplacedSilentlyButNotThePreviousReportsFile) {
    m_numbers.Add(4711);
    ASSERT_EQ(Save(), SaveOutcome::Saved);
    ReportEntries changed = SampleEntries();
    changed.Fuel = "905";
    // Saved again under its own name: no question.
    EXPECT_EQ(Save(changed), SaveOutcome::Saved);
    EXPECT_EQ(m_desktop.Events(), (Names{kAskSample, kSavedSample, kAskSample, kSavedSample}));
    const std::string secondFile = ReadBytes(kSampleReportName);
    EXPECT_NE(secondFile.find("Fuel    : 905"), std::string::npos);

    // A new report typed under the name of the one before: that file is not its own.
    m_naming.SetReportName(kNewReportMarker);
    m_numbers.Add(7);
    m_desktop.QueueAnswer(std::string(kSampleReportName));
    EXPECT_EQ(Save(), SaveOutcome::Cancelled);
    EXPECT_TRUE(AsksAbout(m_desktop.Events().back(), kSampleReportName)) << m_desktop.Events().back();
    EXPECT_EQ(ReadBytes(kSampleReportName), secondFile);
    EXPECT_EQ(m_naming.ReportName(), "REP00007.QVA");
}

// Runs take the moment before the file layer renames anything onto name: the look before the save found
// the name free, and only the exclusive move can still notice that it is taken now.
class TakenJustBeforeTheMove : public FileFaultPlan {
public:
    TakenJustBeforeTheMove(std::string name, std::function<void()> take)
        : m_name(std::move(name)), m_take(std::move(take)) {}
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        if (call == FileCall::Rename && path == m_name && !m_taken) {
            m_taken = true;
            m_take();
        }
        return std::nullopt;
    }
    bool Taken() const { return m_taken; }

private:
    std::string m_name;
    std::function<void()> m_take;
    bool m_taken = false;
};

TEST_F(SaveReportTest, DrawnNameTakenWhileTheDialogWasOpenOrAfterACancelIsAskedAbout) {
    const std::string intruder = "written by a second copy of the program\r\n";
    enum class When { WhileTheDialogWasOpen, AfterACancel, JustBeforeTheMove };
    for (const When when : {When::WhileTheDialogWasOpen, When::AfterACancel, When::JustBeforeTheMove}) {
        SCOPED_TRACE(when == When::AfterACancel            ? "taken after a cancel"
                     : when == When::WhileTheDialogWasOpen ? "taken while the dialog was open"
                                                           : "taken between the look and the move");
        fs::remove(kSampleReportName);
        m_naming.SetReportName(kNewReportMarker);
        m_numbers.Add(4711);
        if (when == When::AfterACancel) {
            m_desktop.QueueAnswer(std::nullopt);
            ASSERT_EQ(Save(), SaveOutcome::Cancelled);
            WriteBytes(kSampleReportName, intruder);
        } else if (when == When::WhileTheDialogWasOpen) {
            m_desktop.WhileNextDialogIsOpen([&] { WriteBytes(kSampleReportName, intruder); });
        }
        TakenJustBeforeTheMove taker(kSampleReportName, [&] { WriteBytes(kSampleReportName, intruder); });
        std::optional<ScopedFileFaults> taking;
        if (when == When::JustBeforeTheMove)
            taking.emplace(taker);
        const std::size_t eventsBefore = m_desktop.Events().size();
        EXPECT_EQ(Save(), SaveOutcome::Cancelled);
        taking.reset();
        EXPECT_EQ(taker.Taken(), when == When::JustBeforeTheMove);
        ASSERT_EQ(m_desktop.Events().size(), eventsBefore + 2);
        EXPECT_TRUE(AsksAbout(m_desktop.Events().back(), kSampleReportName));
        EXPECT_EQ(ReadBytes(kSampleReportName), intruder);
        EXPECT_EQ(m_naming.ReportName(), kSampleReportName);
        EXPECT_EQ(DirectoryNames(), (Names{kSampleReportName, kAirlineListFileName, kAircraftListFileName}))
            << "no temporary file may stay behind";

        // Yes replaces it, and from then on the file is this report's own.
        m_desktop.QueueYesNo(true);
        EXPECT_EQ(Save(), SaveOutcome::Saved);
        EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt")));
        const std::size_t eventsAfterYes = m_desktop.Events().size();
        EXPECT_EQ(Save(), SaveOutcome::Saved);
        EXPECT_EQ(m_desktop.Events().size(), eventsAfterYes + 2) << "no question for its own file";
    }
    EXPECT_EQ(m_numbers.Draws(), 3u);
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

TEST_F(SaveReportTest, ListThatCannotLearnIsReportedOnceAndTheReportIsSavedAllTheSame) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"planes.dat missing", kAircraftListFileName, [] { fs::remove(kAircraftListFileName); }},
        {"airline.dat a folder", kAirlineListFileName,
         [] {
             fs::remove(kAirlineListFileName);
             fs::create_directory(kAirlineListFileName);
         }},
        {"planes.dat read-only", kAircraftListFileName,
         [] {
             fs::remove(kAircraftListFileName);
             MakeUnwritableFile(kAircraftListFileName);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(kAircraftListFileName);
        fs::remove_all(kAirlineListFileName);
        fs::remove(kSampleReportName);
        WriteBytes(kAircraftListFileName, kPlanesBefore);
        WriteBytes(kAirlineListFileName, kAirlinesBefore);
        c.spoil();
        m_naming.SetReportName(kNewReportMarker);
        m_numbers.Add(4711);
        const std::size_t eventsBefore = m_desktop.Events().size();

        EXPECT_EQ(Save(), SaveOutcome::Saved);

        const Names events(m_desktop.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                           m_desktop.Events().end());
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].rfind("error: ", 0), 0u) << events[0];
        EXPECT_NE(events[0].find(c.file), std::string::npos) << events[0];
        EXPECT_EQ(events[1], kAskSample);
        EXPECT_EQ(events[2], kSavedSample);
        EXPECT_EQ(ReadBytes(kSampleReportName), ReadBytes(FixturePath("file_layout.txt")));
        // The other list still learns.
        if (std::string(c.file) == kAirlineListFileName) {
            EXPECT_EQ(ReadBytes(kAircraftListFileName), kPlanesLearned);
        } else {
            EXPECT_EQ(ReadBytes(kAirlineListFileName), kAirlinesLearned);
        }
    }
}

TEST_F(SaveReportTest, BothListsFailingMakeOneErrorNamingBoth) {
    fs::remove(kAircraftListFileName);
    fs::remove(kAirlineListFileName);
    m_numbers.Add(4711);
    EXPECT_EQ(Save(), SaveOutcome::Saved);
    ASSERT_EQ(m_desktop.Events().size(), 3u);
    const std::string& error = m_desktop.Events()[0];
    EXPECT_EQ(error.rfind("error: ", 0), 0u) << error;
    EXPECT_NE(error.find(kAircraftListFileName), std::string::npos) << error;
    EXPECT_NE(error.find(kAirlineListFileName), std::string::npos) << error;
    EXPECT_NE(error.find("Dash 8-300"), std::string::npos) << error;
    EXPECT_EQ(DirectoryNames(), Names{kSampleReportName});
}

// Scripted numbers from a space of the given size.
class ScriptedNumbersOf : public testing::ScriptedNumbers {
public:
    explicit ScriptedNumbersOf(std::uint32_t count) : m_count(count) {}
    std::uint32_t Count() const override { return m_count; }

private:
    std::uint32_t m_count;
};

TEST_F(SaveReportTest, EveryNameTakenIsAnErrorThatWritesNothingAndRestoresTheName) {
    struct Case {
        std::uint32_t count;
        std::uint32_t drawn; // every draw before the walk
        std::uint32_t start; // where the walk starts
        const char* firstShown;
        const char* error;
    };
    const Case cases[] = {
        {16, 3, 9, "REP00003.QVP",
         "No free report name is left: every name REP00000.QVP to REP00015.QVP is taken."},
        {kReportNumberCount, 123, 40000, "REP00123.QVP",
         "No free report name is left: every name REP00000.QVP to REP65534.QVP is taken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " numbers");
        if (c.count == kReportNumberCount && testing::RunningUnderWine()) {
            std::printf("skipped under Wine: %u names, each new one looked up across the whole folder with "
                        "letter case ignored, take it hours\n",
                        c.count);
            continue;
        }
        for (const std::string& name : DirectoryNames()) {
            if (name.rfind("REP", 0) == 0)
                fs::remove(name);
        }
        // A real file under every name of the space, and one just beyond it, which must not count. Hard
        // links to a few empty files are made twice as fast as new files; a few, because a file system may
        // cap the links to one file below 65535.
        std::string first;
        for (std::uint32_t n = 0; n <= c.count; ++n) {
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
        ScriptedNumbersOf numbers(c.count);
        numbers.Add(c.drawn, kTakenDrawsBeforeScan);
        numbers.Add(c.start);
        testing::ScriptedDesktop desktop;
        testing::RecordingNameHolder naming;
        ReportContext context{desktop, naming, numbers, SampleToday};

        try {
            SaveReport(entries, SampleProfile(), context);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            ADD_FAILURE() << "not a file error: " << error.what();
        } catch (const CoreError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(numbers.Draws(), kTakenDrawsBeforeScan + 1);
        EXPECT_TRUE(desktop.Events().empty());
        EXPECT_EQ(naming.ReportName(), kNewReportMarker);
        ASSERT_FALSE(naming.Shown().empty());
        EXPECT_EQ(naming.Shown().front(), c.firstShown);
        EXPECT_EQ(DirectoryNames().size(), c.count + 1 + 2);
        EXPECT_EQ(fs::file_size(c.firstShown), 0u);
    }
}

} // namespace
} // namespace pimalorvesta
