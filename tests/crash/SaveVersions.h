#pragma once

#include "profile/PilotProfile.h"

#include <string>
#include <vector>

namespace pimalorvesta::testing {

// The two versions the save loop writes in turn. They differ in every line and in length, so any mix
// or part of them is told apart from either whole version.
inline constexpr const char* kCrashReportFile = "REP12345.TXT";

std::vector<std::string> ReportVersion(int version);
PilotProfile ProfileVersion(int version);

} // namespace pimalorvesta::testing
