#include "SaveVersions.h"
#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pimalorvesta {
namespace {

// Rounds per kill window; when too few kills interrupted a save, the window doubles and more rounds
// run, a bounded number of times. A slow start (the sanitizer build on a busy machine) otherwise lets
// most kills land before the first save has begun.
constexpr int kRoundsPerWindow = 200;
constexpr int kWindows = 4;
constexpr int kInterruptedSavesWanted = 10;

std::string Bytes(const std::vector<std::string>& lines) {
    return JoinTextLines(lines);
}

std::string ProfileBytes(const PilotProfile& profile) {
    return JoinTextLines(
        {profile.Name, profile.Callsign, profile.MemberNumber, profile.EMail, profile.ReportOffice});
}

pid_t StartSaveLoop(const std::string& folder, const char* mode) {
    const pid_t child = fork();
    if (child == 0) {
        execl(CRASH_SAVE_LOOP, CRASH_SAVE_LOOP, folder.c_str(), mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class CrashTest : public testing::TempWorkingDirTest {
protected:
    // Which version a file holds whole: 0, 1, or -1 for anything else.
    static int VersionOf(const std::string& bytes, const std::string& first, const std::string& second) {
        return bytes == first ? 0 : bytes == second ? 1 : -1;
    }

    static std::vector<std::string> Leftovers() {
        std::vector<std::string> names = DirectoryNames();
        std::vector<std::string> others;
        for (const std::string& name : names)
            if (name != testing::kCrashReportFile && name != kPilotFileName)
                others.push_back(name);
        return others;
    }
};

bool IsPrefixOf(const std::string& part, const std::string& whole) {
    return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

TEST_F(CrashTest, KilledSavesLeaveEveryFileWholeInTheOldOrTheNewVersion) {
    const std::string reports[] = {Bytes(testing::ReportVersion(0)), Bytes(testing::ReportVersion(1))};
    const std::string profiles[] = {ProfileBytes(testing::ProfileVersion(0)),
                                    ProfileBytes(testing::ProfileVersion(1))};
    const std::string folder = Dir().string();
    // A start and one save of each file, timed: the first kill window is half as long again, so that kills
    // land in the start-up and in the saves alike, however fast this build and machine are.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitFor(StartSaveLoop(folder, "once")), 0);
    const auto once =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(ReadBytes(testing::kCrashReportFile), reports[0]);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    int rounds = 0;
    int versionChanges = 0;
    // Kills that left a temporary file behind: the save was between creating its temporary and the
    // rename. Those that left part of a version in it cut the write itself short.
    int interruptedSaves = 0;
    int cutWrites = 0;
    std::set<std::string> seenTemporaries;
    int previousReport = 0;
    std::string windows;
    int window = std::max(60, 3 * static_cast<int>(once.count()) / 2);
    for (int attempt = 0; attempt < kWindows && interruptedSaves < kInterruptedSavesWanted;
         ++attempt, window *= 2) {
        windows += (windows.empty() ? "" : ", ") + std::to_string(window) + " ms";
        std::uniform_int_distribution<int> life(0, window);
        for (int round = 0; round < kRoundsPerWindow; ++round, ++rounds) {
            const pid_t child = StartSaveLoop(folder, "loop");
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
            kill(child, SIGKILL);
            const int status = WaitFor(child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the save loop ended by itself in round " << rounds << " (status " << status << ")";

            const int report = VersionOf(ReadBytes(testing::kCrashReportFile), reports[0], reports[1]);
            const int profile = VersionOf(ReadBytes(kPilotFileName), profiles[0], profiles[1]);
            ASSERT_NE(report, -1) << "the report is neither version after round " << rounds << " (seed "
                                  << seed << ")";
            ASSERT_NE(profile, -1) << "pilot.dat is neither version after round " << rounds << " (seed "
                                   << seed << ")";
            versionChanges += report != previousReport ? 1 : 0;
            previousReport = report;

            bool interrupted = false;
            for (const std::string& name : Leftovers()) {
                if (!seenTemporaries.insert(name).second)
                    continue;
                interrupted = true;
                // What a killed save leaves is the start of the version it was writing, never other bytes.
                const std::string bytes = ReadBytes(name);
                const bool ofReport = name.rfind(std::string(".") + testing::kCrashReportFile + ".", 0) == 0;
                const std::string* versions = ofReport ? reports : profiles;
                ASSERT_TRUE(IsPrefixOf(bytes, versions[0]) || IsPrefixOf(bytes, versions[1]))
                    << name << " holds " << bytes.size() << " bytes of neither version (seed " << seed << ")";
                cutWrites += !bytes.empty() && bytes != versions[0] && bytes != versions[1] ? 1 : 0;
            }
            interruptedSaves += interrupted ? 1 : 0;
        }
    }

    const std::vector<std::string> killedLeftovers = Leftovers();
    // A save that runs to its end afterwards must clean up after the killed ones.
    ASSERT_EQ(WaitFor(StartSaveLoop(folder, "once")), 0);
    EXPECT_EQ(ReadBytes(testing::kCrashReportFile), reports[0]);
    EXPECT_EQ(ReadBytes(kPilotFileName), profiles[0]);
    const std::vector<std::string> left = Leftovers();
    EXPECT_TRUE(left.empty()) << left.size() << " temporary files of killed saves stay behind, e.g. "
                              << left.front();

    std::printf("crash test: %d rounds (seed %u, a start and one save took %lld ms, kill windows %s), "
                "%d kills interrupted a save, %d of them inside the write; the report changed version in "
                "%d rounds; %zu temporary files after the last kill, %zu after a clean save\n",
                rounds, seed, static_cast<long long>(once.count()), windows.c_str(), interruptedSaves,
                cutWrites, versionChanges, killedLeftovers.size(), left.size());
    EXPECT_GE(interruptedSaves, kInterruptedSavesWanted)
        << "too few kills landed inside a save for the test to mean anything (kill windows " << windows
        << ")";
    EXPECT_GT(versionChanges, 0) << "no save ran to its end between two kills";
}

} // namespace
} // namespace pimalorvesta
