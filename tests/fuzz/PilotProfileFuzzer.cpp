// Profile loading on arbitrary pilot.dat files, and a saved profile reading back field for field.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace pimalorvesta;
using fuzzing::Require;

namespace {

bool SameProfile(const PilotProfile& a, const PilotProfile& b) {
    return a.Name == b.Name && a.Callsign == b.Callsign && a.MemberNumber == b.MemberNumber &&
           a.EMail == b.EMail && a.ReportOffice == b.ReportOffice;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::EnterPrivateFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    fuzzing::WriteFile(kPilotFileName, content);

    PilotProfile profile;
    const ProfileLoadResult result = LoadPilotProfile(profile);
    const std::vector<std::string> lines = SplitTextLines(content);
    const PilotProfile expected{LineOrEmpty(lines, 0), LineOrEmpty(lines, 1), LineOrEmpty(lines, 2),
                                LineOrEmpty(lines, 3), LineOrEmpty(lines, 4)};
    Require(SameProfile(profile, expected), "the profile holds the file's first five lines");
    // Usable: the member number is a whole number other than 0, read by the reference conversion.
    const bool usable = fuzzing::ReferenceInteger(expected.MemberNumber).value_or(0) != 0;
    Require(result == (usable ? ProfileLoadResult::Ready : ProfileLoadResult::OlderVersion),
            "a present file is ready exactly when its member number is usable");
    Require(fuzzing::ReadFile(kPilotFileName) == content, "loading writes nothing");

    PilotProfile saved;
    if (!usable) {
        // A profile the next start would throw away is refused before anything is written.
        bool refused = false;
        try {
            SavePilotProfile(saved, profile);
        } catch (const CoreError&) {
            refused = true;
        }
        Require(refused, "an unusable profile is refused");
        Require(SameProfile(saved, PilotProfile{}), "a refused profile leaves the one in memory alone");
        Require(fuzzing::ReadFile(kPilotFileName) == content, "a refused profile writes nothing");
        return 0;
    }
    SavePilotProfile(saved, profile);
    Require(SameProfile(saved, profile), "saving sets the profile");
    PilotProfile reloaded;
    Require(LoadPilotProfile(reloaded) == result, "a saved profile loads with the same result");
    Require(SameProfile(reloaded, profile), "a saved profile reads back field for field");
    return 0;
}
