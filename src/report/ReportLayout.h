#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLabels.h"

#include <functional>
#include <string>
#include <vector>

namespace pimalorvesta {

struct CalendarDate {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
};

using TodayFunction = std::function<CalendarDate()>;

// Today in the local calendar, from the system clock.
CalendarDate SystemToday();

inline constexpr std::size_t kMaxRemarkLines = 100;

// The two route lines of a report from the route box's displayed lines: the first as displayed, and
// everything after it in the second, each line break there standing as a single blank (a blank the
// text already has at the break serves as that blank). However the box wraps, no route text is lost.
// Returns at most two lines; empty lines carry nothing and are passed over.
std::vector<std::string> ReportRouteLines(const std::vector<std::string>& displayedLines);

// The report's lines without line ends. The date line is taken from today() at this moment.
std::vector<std::string> RenderReport(const ReportEntries& report, const PilotProfile& profile,
                                      const std::string& reportName, ReportLayout layout,
                                      const TodayFunction& today = SystemToday);

} // namespace pimalorvesta
