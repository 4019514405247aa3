#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <string>

namespace pimalorvesta {

class Desktop;

// Everything a report action reaches outside the entries and the profile.
struct ReportContext {
    Desktop& desktop;
    ReportNameHolder& naming;
    ReportNumberSource& numbers;
    TodayFunction today = SystemToday;
};

enum class SaveOutcome { Saved, Cancelled, NoName };

// The Save button. Throws CoreError (FileError for the disk) and then writes no confirmation.
SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The Copy button: saves first while the report has no name, then puts the clipboard layout on the
// clipboard, each line ended by CR LF.
void CopyReportToClipboard(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The Send button: copies, tells the user to paste, and opens a mail message to the report office
// named in line 5 of pilot.dat.
void SendReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The mailto URL for a report, recipient and subject percent-encoded as RFC 6068 asks.
std::string BuildMailUrl(const std::string& recipient, const std::string& reportName);

} // namespace pimalorvesta
