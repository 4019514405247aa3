#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <string>
#include <vector>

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

// The aircraft and airline lists learning a report's entries, for one action. Remembering an entry is
// a convenience, the report is the pilot's work: a list that cannot learn is shown in one error box
// naming its file, is not tried again within the same action, and the action goes on.
class ListLearning {
public:
    explicit ListLearning(Desktop& desktop) : m_desktop(desktop) {}
    void Learn(const ReportEntries& report);

private:
    Desktop& m_desktop;
    std::vector<std::string> m_failedFiles;
};

// The Save button. A file that this report did not write is replaced only after an explicit Yes; a new
// file is created so that it can never replace one that appeared a moment before. "No" ends the save
// as Cancel would. Throws CoreError (FileError for the disk) and then writes no confirmation.
SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);
SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context,
                       ListLearning& lists);

// The Copy button: saves first while the report has no name, then puts the clipboard layout on the
// clipboard, each line ended by CR LF.
void CopyReportToClipboard(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The Send button: copies, tells the user to paste, and opens a mail message to the report office
// named in line 5 of pilot.dat. When nothing opens the message, the pilot learns where the report is
// and where it must go.
void SendReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context);

// The last step of a copy: the clipboard layout of a report that has its name, rendered with the date
// today() gives, each line ended by CR LF. The logbook copies a stored report with its own date.
void PlaceReportOnClipboard(const ReportEntries& report, const PilotProfile& profile,
                            const std::string& reportName, const TodayFunction& today, Desktop& desktop);

// The last steps of a send, once the report is on the clipboard: tells the pilot to paste and opens the
// mail message to recipient. saved says whether a file holds the report under reportName.
void OpenReportMail(const std::string& recipient, const std::string& reportName, bool saved,
                    Desktop& desktop);

// The mailto URL for a report, recipient and subject percent-encoded as RFC 6068 asks.
std::string BuildMailUrl(const std::string& recipient, const std::string& reportName);

// What the pilot is told when no mail program opened the message.
std::string UnopenedMailMessage(const std::string& reportName, bool saved, const std::string& recipient);

} // namespace pimalorvesta
