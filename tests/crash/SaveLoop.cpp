// Saves over the same report and pilot.dat again and again, alternating two versions, until it is
// killed. With "once" it saves the first version of each a single time and ends.
#include "SaveVersions.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace pimalorvesta;

int main(int argc, char* argv[]) {
    if (argc != 3 || (std::strcmp(argv[2], "loop") != 0 && std::strcmp(argv[2], "once") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER loop|once\n", argv[0]);
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    const bool once = std::strcmp(argv[2], "once") == 0;
    PilotProfile profile;
    try {
        for (int round = 0;; ++round) {
            const int version = once ? 0 : (round + 1) % 2;
            ReplaceTextFile(testing::kCrashReportFile, testing::ReportVersion(version));
            SavePilotProfile(profile, testing::ProfileVersion(version));
            if (once)
                return 0;
        }
    } catch (const CoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
