#include "profile/PilotProfile.h"

#include "common/Desktop.h"
#include "common/Errors.h"
#include "common/Integer.h"
#include "common/TextFile.h"

#include <vector>

namespace pimalorvesta {

bool IsUsable(const PilotProfile& profile) {
    return IntegerOrDefault(profile.MemberNumber, 0) != 0;
}

std::string UnusableProfileReason(const PilotProfile& profile) {
    if (IsUsable(profile))
        return std::string();
    const std::string entered =
        profile.MemberNumber.empty() ? "is empty" : "\"" + profile.MemberNumber + "\" is not usable";
    return "The member number (QVA#) " + entered +
           ": it must be a whole number other than 0, without blanks after it. The profile was not saved.";
}

ProfileLoadResult LoadPilotProfile(PilotProfile& profile, Desktop& desktop) {
    if (!FileIsPresent(kPilotFileName))
        return ProfileLoadResult::Missing;

    const std::vector<std::string> lines = ReadTextLines(kPilotFileName);
    profile.Name = LineOrEmpty(lines, 0);
    profile.Callsign = LineOrEmpty(lines, 1);
    profile.MemberNumber = LineOrEmpty(lines, 2);
    profile.EMail = LineOrEmpty(lines, 3);
    profile.ReportOffice = LineOrEmpty(lines, 4);

    // Files of older versions carry no usable member number; the user is sent to enter the profile
    // again, and what was read stays as the starting point until then.
    if (!IsUsable(profile)) {
        desktop.ShowMessage("pilot.dat from older version found, rebuilding");
        return ProfileLoadResult::OlderVersion;
    }
    return ProfileLoadResult::Ready;
}

void SavePilotProfile(PilotProfile& profile, const PilotProfile& entered) {
    // The next start applies the same rule and would throw such a file away with all that was typed.
    if (const std::string reason = UnusableProfileReason(entered); !reason.empty())
        throw CoreError(reason);
    // The file is replaced as a whole before the profile changes, so a failed write leaves both as
    // they were.
    ReplaceTextFile(kPilotFileName, {entered.Name, entered.Callsign, entered.MemberNumber, entered.EMail,
                                     entered.ReportOffice});
    profile = entered;
}

} // namespace pimalorvesta
