#include "profile/PilotProfile.h"

#include "common/Errors.h"
#include "common/Integer.h"
#include "common/TextFile.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace pimalorvesta {
namespace {

// pilot.dat's layout: one line per field, in this order.
constexpr std::string PilotProfile::*kPilotFileLines[] = {&PilotProfile::Name, &PilotProfile::Callsign,
                                                          &PilotProfile::MemberNumber, &PilotProfile::EMail,
                                                          &PilotProfile::ReportOffice};

// The line of pilot.dat that holds field, counted from 0.
constexpr std::size_t LineOf(std::string PilotProfile::*field) {
    std::size_t line = 0;
    while (kPilotFileLines[line] != field)
        ++line;
    return line;
}

} // namespace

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

ProfileLoadResult LoadPilotProfile(PilotProfile& profile) {
    if (!FileIsPresent(kPilotFileName))
        return ProfileLoadResult::Missing;

    const std::vector<std::string> lines = ReadTextLines(kPilotFileName);
    for (std::size_t line = 0; line < std::size(kPilotFileLines); ++line)
        profile.*kPilotFileLines[line] = LineOrEmpty(lines, line);

    // Files of older versions carry no usable member number; the user is sent to enter the profile
    // again, and what was read stays as the starting point until then.
    return IsUsable(profile) ? ProfileLoadResult::Ready : ProfileLoadResult::OlderVersion;
}

void SavePilotProfile(PilotProfile& profile, const PilotProfile& entered) {
    // The next start applies the same rule and would throw such a file away with all that was typed.
    if (const std::string reason = UnusableProfileReason(entered); !reason.empty())
        throw CoreError(reason);
    // The file is replaced as a whole before the profile changes, so a failed write leaves both as
    // they were.
    std::vector<std::string> lines;
    for (std::string PilotProfile::*field : kPilotFileLines)
        lines.push_back(entered.*field);
    ReplaceTextFile(kPilotFileName, lines);
    profile = entered;
}

std::string ReadReportOffice() {
    return LineOrEmpty(ReadTextLines(kPilotFileName), LineOf(&PilotProfile::ReportOffice));
}

} // namespace pimalorvesta
