#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportActions.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <functional>
#include <string>

namespace pimalorvesta {

class Desktop;

namespace forms {

// The report window's Save, Copy to clipboard and Send to, as the pilot goes through them: the core
// does each step and says how it went; every question, message and error box is asked or shown here.

// Everything a report action reaches outside the entries and the profile.
struct ReportContext {
    Desktop& desktop;
    ReportNameHolder& naming;
    ReportNumberSource& numbers;
    TodayFunction today = SystemToday;
    std::function<void(const std::string&)> saved = nullptr; // told the file's name after each save
};

// The Save button. A file that this report did not write is replaced only after an explicit Yes; "No"
// ends the save as Cancel would. Throws CoreError (FileError for the disk) and then shows no
// confirmation.
SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);
// The same within an action that has already let the lists learn once.
SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context,
                       ListLearning& lists);

// The Copy button: saves first while the report has no name, then puts the clipboard layout on the
// clipboard, each line ended by CR LF.
void CopyReportToClipboard(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The Send button: copies, tells the user to paste, and opens a mail message to the report office
// named in line 5 of pilot.dat. When nothing opens the message, the pilot learns where the report is
// and where it must go.
void SendReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

} // namespace forms
} // namespace pimalorvesta
