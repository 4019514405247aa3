#include "SaveVersions.h"
#include "TempWorkingDir.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pimalorvesta {
namespace {

constexpr int kRounds = 200;
// Kills land anywhere from before the first save to deep into the loop.
constexpr int kLongestLifeMilliseconds = 60;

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

TEST_F(CrashTest, KilledSavesLeaveEveryFileWholeInTheOldOrTheNewVersion) {
    const std::string reports[] = {Bytes(testing::ReportVersion(0)), Bytes(testing::ReportVersion(1))};
    const std::string profiles[] = {ProfileBytes(testing::ProfileVersion(0)),
                                    ProfileBytes(testing::ProfileVersion(1))};
    const std::string folder = Dir().string();
    ASSERT_EQ(WaitFor(StartSaveLoop(folder, "once")), 0);
    ASSERT_EQ(ReadBytes(testing::kCrashReportFile), reports[0]);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> life(0, kLongestLifeMilliseconds);
    int versionChanges = 0;
    std::size_t mostLeftovers = 0;
    int previousReport = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = StartSaveLoop(folder, "loop");
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
        kill(child, SIGKILL);
        const int status = WaitFor(child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the save loop ended by itself in round " << round << " (status " << status << ")";

        const int report = VersionOf(ReadBytes(testing::kCrashReportFile), reports[0], reports[1]);
        const int profile = VersionOf(ReadBytes(kPilotFileName), profiles[0], profiles[1]);
        ASSERT_NE(report, -1) << "the report is neither version after round " << round << " (seed " << seed
                              << ")";
        ASSERT_NE(profile, -1) << "pilot.dat is neither version after round " << round << " (seed " << seed
                               << ")";
        versionChanges += report != previousReport ? 1 : 0;
        previousReport = report;
        mostLeftovers = std::max(mostLeftovers, Leftovers().size());
    }

    const std::vector<std::string> killedLeftovers = Leftovers();
    // A save that runs to its end afterwards must clean up after the killed ones.
    ASSERT_EQ(WaitFor(StartSaveLoop(folder, "once")), 0);
    EXPECT_EQ(ReadBytes(testing::kCrashReportFile), reports[0]);
    EXPECT_EQ(ReadBytes(kPilotFileName), profiles[0]);
    const std::vector<std::string> left = Leftovers();
    EXPECT_TRUE(left.empty()) << left.size() << " temporary files of killed saves stay behind, e.g. "
                              << left.front();

    std::printf("crash test: %d rounds (seed %u), the report changed version in %d of them, "
                "%zu temporary files after the last kill, %zu after a clean save\n",
                kRounds, seed, versionChanges, killedLeftovers.size(), left.size());
}

} // namespace
} // namespace pimalorvesta
