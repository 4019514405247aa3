// Every writing action, failed once at each call it makes to the file layer: nothing may be lost,
// changed, half-written or left behind, the pilot must see the error, and the next try must succeed.

#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Desktop.h"
#include "common/FileSystem.h"
#include "fixtures/SampleReport.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::CopyReportToClipboard;
using forms::ReportContext;
using forms::SaveReport;
using forms::SendReport;

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The report number every draw yields, so a retry proposes the name the failed try drew.
constexpr std::uint32_t kReportNumber = 1;
const char* const kReportName = "REP00001.QVA";

struct CallRecord {
    FileCall call;
    std::string path;
};

// Lets every call through and notes it.
class RecordingPlan : public FileFaultPlan {
public:
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        m_calls.push_back({call, path});
        return std::nullopt;
    }
    const std::vector<CallRecord>& Calls() const { return m_calls; }

private:
    std::vector<CallRecord> m_calls;
};

// Fails the call with the given index and lets all others through.
class FailOnePlan : public FileFaultPlan {
public:
    FailOnePlan(std::size_t failingIndex, InjectedFault fault)
        : m_failingIndex(failingIndex), m_fault(fault) {}

    std::optional<InjectedFault> Before(FileCall, const std::string&) override {
        if (m_index++ != m_failingIndex)
            return std::nullopt;
        m_fired = true;
        return m_fault;
    }
    bool Fired() const { return m_fired; }

private:
    std::size_t m_failingIndex;
    InjectedFault m_fault;
    std::size_t m_index = 0;
    bool m_fired = false;
};

// Everything an action reaches, made afresh for each try.
struct World {
    testing::ScriptedDesktop desktop;
    testing::RecordingNameHolder naming;
    testing::ScriptedNumbers numbers;
    ReportContext context{desktop, naming, numbers, testing::SampleToday};
    PilotProfile profile = testing::SampleProfile();

    World() { numbers.Add(kReportNumber, 16); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& event : desktop.Events()) {
            if (event.rfind("error: ", 0) == 0)
                errors.push_back(event);
        }
        return errors;
    }
};

// A confirmation may only follow a report that was written in full: the name each "Report saved as"
// names must hold the report's new bytes.
void ExpectConfirmedSavesDone(const std::vector<std::string>& events, const Files& now,
                              const Files& afterSuccess) {
    const std::string confirmation = "message: Report saved as ";
    for (const std::string& event : events) {
        if (event.rfind(confirmation, 0) != 0)
            continue;
        const std::string name = event.substr(confirmation.size());
        const auto written = now.find(name);
        ASSERT_NE(written, now.end()) << event << ", yet no such file";
        EXPECT_EQ(written->second, afterSuccess.at(name))
            << event << ", yet the file does not hold the report";
    }
}

// What a failure in a list file does to the action that learns it.
enum class ListFailure { StopsTheAction, ReportedAndActionCompletes };

// What a list that cannot learn does to a save, a copy and a send.
constexpr ListFailure kReportActionsWhenAListFails = ListFailure::ReportedAndActionCompletes;

struct ActionRow {
    const char* name;
    Files before;
    // Runs once without faults before the action under test, e.g. a first save of the same report.
    std::function<void(World&)> prepare;
    std::function<void(World&)> action;
    ListFailure whenAListFails;
    // Copy and Send save only a report without a name, so after a failed save that kept its drawn
    // name, their next run does not write the report.
    bool retrySavesUnderAKeptName;
};

ReportEntries NewEntries() {
    ReportEntries entries = testing::SampleEntries();
    entries.Aircraft = "Dash 8-400";
    entries.Airline = "Kormira Island Airways";
    return entries;
}

const Files kDataFiles = {
    {kPilotFileName, "Ana L\xf3pez\r\nQVA214\r\n214\r\nana.lopez@example.org\r\nreports@example.org\r\n"},
    {kAircraftListFileName, "Cessna\r\nDash 8-300"}, // an unfinished last line, as hand edits leave it
    // What follows the end-of-text mark is longer than any line learned here, so an append truncates.
    {kAirlineListFileName, "KorMira Island Airways\r\n\x1a"
                           "an old tail, longer than any line that is learned\r\n"},
    {"REP00002.QVA", "an older report\r\n"},
};

std::vector<ActionRow> ActionRows() {
    const auto save = [](World& world) { SaveReport(NewEntries(), world.profile, world.context); };
    const auto saveEdited = [](World& world) {
        ReportEntries entries = NewEntries();
        entries.RemarkLines = {"Edited after the first save."};
        SaveReport(entries, world.profile, world.context);
    };
    const auto nothing = [](World&) {};
    Files withoutPlanes = kDataFiles;
    withoutPlanes.erase(kAircraftListFileName);
    return {
        {"SaveReport of a new report", kDataFiles, nothing, save, kReportActionsWhenAListFails, true},
        {"SaveReport again over its own file", kDataFiles, save, saveEdited, kReportActionsWhenAListFails,
         true},
        {"CopyReportToClipboard of a new report", kDataFiles, nothing,
         [](World& world) { CopyReportToClipboard(NewEntries(), world.profile, world.context); },
         kReportActionsWhenAListFails, false},
        {"SendReport of a new report", kDataFiles, nothing,
         [](World& world) { SendReport(NewEntries(), world.profile, world.context); },
         kReportActionsWhenAListFails, false},
        {"SavePilotProfile over pilot.dat", kDataFiles, nothing,
         [](World& world) {
             SavePilotProfile(world.profile, PilotProfile{"J\xfcrgen M\xfcller", "QVA7", "7", "j@example.org",
                                                          "office@example.org"});
         },
         ListFailure::StopsTheAction, true},
        {"LearnLookupEntry of a new aircraft", kDataFiles, nothing,
         [](World&) { LearnLookupEntry(kAircraftListFileName, "Beech 1900"); }, ListFailure::StopsTheAction,
         true},
        {"LearnLookupEntry over an end-of-text mark", kDataFiles, nothing,
         [](World&) { LearnLookupEntry(kAirlineListFileName, "D\xfcsseldorf Air"); },
         ListFailure::StopsTheAction, true},
        {"SeedLookupList of a missing list", withoutPlanes, nothing,
         [](World&) { SeedLookupList(kAircraftListFileName, kDefaultAircraft); }, ListFailure::StopsTheAction,
         true},
    };
}

// The file a call of the file layer worked for: a temporary sibling ".NAME.xxxxxx.tmp" stands for NAME.
std::string OwnerOf(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const std::string suffix = ".tmp";
    if (name.size() > 1 + 7 + suffix.size() && name.front() == '.' &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name = name.substr(1, name.size() - 1 - 7 - suffix.size());
    return name;
}

// Whether the action had finished writing file before the call with the given index: a read of it
// that fails later must leave it as that write made it. Opening and seeking change nothing.
bool WrittenBefore(const std::vector<CallRecord>& calls, std::size_t index, const std::string& file) {
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
        if (calls[earlier].call != FileCall::Open && calls[earlier].call != FileCall::Seek &&
            OwnerOf(calls[earlier].path) == file)
            return true;
    }
    return false;
}

bool IsListFile(const std::string& name) {
    return name == kAircraftListFileName || name == kAirlineListFileName;
}

std::string Describe(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& event : events)
        text += "\n    " + event;
    return text;
}

class FaultInjectionTest : public testing::TempWorkingDirTest {
protected:
    void Reset(const Files& files) {
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            fs::remove_all(entry.path());
        for (const auto& [name, bytes] : files)
            WriteBytes(name, bytes);
    }

    static Files Snapshot() {
        Files files;
        for (const std::string& name : DirectoryNames())
            files[name] = ReadBytes(name);
        return files;
    }

    // Whole file sets are compared so that a leftover temporary file shows as an extra name.
    static void ExpectEveryFileOldOrNew(const Files& before, const Files& after, const Files& now,
                                        const std::string& hitFile, const std::string& label) {
        // hitFile, when not empty, is the file the failed call worked on: it must have kept its bytes.
        for (const auto& [name, bytes] : now) {
            const auto old = before.find(name);
            const auto updated = after.find(name);
            const bool isOld = old != before.end() && old->second == bytes;
            const bool isNew = updated != after.end() && updated->second == bytes;
            EXPECT_TRUE(isOld || isNew) << label << ": " << name << " is neither its old nor its new content";
        }
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(now.count(name), 1u) << label << ": " << name << " is gone";
        if (hitFile.empty())
            return;
        const auto hitBefore = before.find(hitFile);
        if (hitBefore != before.end()) {
            EXPECT_EQ(now.at(hitFile), hitBefore->second) << label << ": the failed file changed";
        } else {
            EXPECT_EQ(now.count(hitFile), 0u) << label << ": the failed file was left behind";
        }
    }
};

TEST_F(FaultInjectionTest, EveryWritingActionSurvivesAFailureAtEachFileCall) {
    int injected = 0;
    int nothingLost = 0;
    for (const ActionRow& row : ActionRows()) {
        const int injectedBefore = injected;
        const int nothingLostBefore = nothingLost;
        // A run without faults gives the calls to fail and the state a successful action leaves.
        Reset(row.before);
        std::vector<CallRecord> calls;
        Files afterSuccess;
        {
            World world;
            RunGuarded(world.desktop, [&] { row.prepare(world); });
            const Files prepared = Snapshot();
            RecordingPlan recording;
            {
                ScopedFileFaults faults(recording);
                RunGuarded(world.desktop, [&] { row.action(world); });
            }
            ASSERT_TRUE(world.Errors().empty()) << row.name << Describe(world.desktop.Events());
            calls = recording.Calls();
            afterSuccess = Snapshot();
            ASSERT_NE(afterSuccess, prepared) << row.name << " wrote nothing";
        }

        struct FaultKind {
            const char* name;
            FileCall only; // Write: a short write; otherwise any call
            bool anyCall;
            InjectedFault fault;
        };
        const FaultKind kinds[] = {
            {"failure", FileCall::Open, true, InjectedFault{OsError::DeviceFailure(), 0}},
            {"short write", FileCall::Write, false, InjectedFault{OsError::NoSpace(), 5}},
        };
        for (std::size_t index = 0; index < calls.size(); ++index) {
            for (const FaultKind& kind : kinds) {
                if (!kind.anyCall && calls[index].call != kind.only)
                    continue;
                const std::string hitFile = OwnerOf(calls[index].path);
                const std::string label = std::string(row.name) + ", " + kind.name + " at call " +
                                          std::to_string(index) + " (" + FileCallName(calls[index].call) +
                                          " " + calls[index].path + ")";
                SCOPED_TRACE(label);
                Reset(row.before);
                World world;
                RunGuarded(world.desktop, [&] { row.prepare(world); });
                const Files before = Snapshot();
                const std::size_t eventsBefore = world.desktop.Events().size();
                FailOnePlan plan(index, kind.fault);
                {
                    ScopedFileFaults faults(plan);
                    RunGuarded(world.desktop, [&] { row.action(world); });
                }
                ASSERT_TRUE(plan.Fired());
                ++injected;
                const int partsBefore =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();

                const std::vector<std::string> events(world.desktop.Events().begin() + eventsBefore,
                                                      world.desktop.Events().end());
                const std::vector<std::string> errors = world.Errors();
                ASSERT_EQ(errors.size(), 1u) << "the pilot must see the failure once" << Describe(events);
                EXPECT_NE(errors[0].find(AbsoluteName(hitFile)), std::string::npos)
                    << "the error must name the file with its folder: " << errors[0];
                const bool completes =
                    IsListFile(hitFile) && row.whenAListFails == ListFailure::ReportedAndActionCompletes;
                if (completes) {
                    // Everything reaches its new state but the list, which may also have kept its old bytes.
                    Files now = Snapshot();
                    if (now.count(hitFile) != 0 && now[hitFile] == before.at(hitFile))
                        now[hitFile] = afterSuccess.at(hitFile);
                    EXPECT_EQ(now, afterSuccess);
                } else {
                    ExpectConfirmedSavesDone(events, Snapshot(), afterSuccess);
                    ExpectEveryFileOldOrNew(before, afterSuccess, Snapshot(),
                                            WrittenBefore(calls, index, hitFile) ? std::string() : hitFile,
                                            label);
                }

                // The next try, with the disk well again, does the whole action; the report window is the
                // same, so it still knows which file its report wrote.
                World retry;
                retry.naming.SetReportName(world.naming.ReportName());
                if (world.naming.HoldsSavedName())
                    retry.naming.RememberSavedAs(world.naming.ReportName());
                RunGuarded(retry.desktop, [&] { row.action(retry); });
                EXPECT_TRUE(retry.Errors().empty()) << Describe(retry.desktop.Events());
                if (row.retrySavesUnderAKeptName || world.naming.ReportName() == kNewReportMarker) {
                    EXPECT_EQ(Snapshot(), afterSuccess) << "the retry must end where a clean run ends";
                } else {
                    ExpectEveryFileOldOrNew(before, afterSuccess, Snapshot(), std::string(),
                                            label + ", retried");
                }

                const int partsAfter =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                if (partsAfter == partsBefore)
                    ++nothingLost;
            }
        }
        std::printf("  %s: %d faults injected, %d ended with nothing lost\n", row.name,
                    injected - injectedBefore, nothingLost - nothingLostBefore);
    }
    std::printf("Fault injection: %d faults injected, %d ended with nothing lost\n", injected, nothingLost);
    RecordProperty("faults_injected", injected);
    RecordProperty("faults_with_nothing_lost", nothingLost);
    EXPECT_EQ(nothingLost, injected);
}

} // namespace
} // namespace pimalorvesta
