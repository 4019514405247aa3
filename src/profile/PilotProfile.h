#pragma once

#include <string>

namespace pimalorvesta {

inline constexpr const char* kPilotFileName = "pilot.dat";

struct PilotProfile {
    std::string Name;
    std::string Callsign;
    std::string MemberNumber;
    std::string EMail;
    std::string ReportOffice;
};

enum class ProfileLoadResult { Ready, Missing, OlderVersion };

// A profile is usable when its member number reads as a whole number other than zero.
bool IsUsable(const PilotProfile& profile);

// Reads pilot.dat into profile. On OlderVersion profile holds what was read, the starting point for
// the profile the pilot enters again; telling the pilot is the caller's. Throws FileError when the
// file is present but cannot be read.
ProfileLoadResult LoadPilotProfile(PilotProfile& profile);

// What keeps a profile from being usable, said so that the pilot can put it right; empty when usable.
std::string UnusableProfileReason(const PilotProfile& profile);

// The report office's address as pilot.dat holds it now, which may differ from the profile in memory.
// Throws FileError when the file cannot be read.
std::string ReadReportOffice();

// Replaces pilot.dat as a whole, then profile. A profile that the next start would throw away is not
// saved: CoreError with UnusableProfileReason, and nothing written. When the write fails, both keep
// their previous state.
void SavePilotProfile(PilotProfile& profile, const PilotProfile& entered);

} // namespace pimalorvesta
