#pragma once

#include "profile/PilotProfile.h"
#include "report/ReportEntries.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <string>
#include <vector>

namespace pimalorvesta {

class Desktop;

enum class SaveOutcome { Saved, Cancelled, NoName };

// The aircraft and airline lists learning a report's entries, for one action. Remembering an entry is
// a convenience, the report is the pilot's work: a list that cannot learn is not tried again within the
// same action, and the action goes on once the pilot has been told.
class ListLearning {
public:
    // Appends the report's aircraft and airline to the lists that lack them. What could not be
    // remembered, a line naming the entry and its file and a line with the reason for each list that
    // failed now; empty when none did.
    std::string Learn(const ReportEntries& report);

private:
    std::vector<std::string> m_failedFiles;
};

// Save, first step, once the lists have learned: the name to propose. A report without a name yet
// (the naming state is the marker) gets a free one drawn now, which the naming state then holds, so a
// cancelled save proposes it again.
std::string ProposeReportName(const ReportEntries& report, ReportNameHolder& naming,
                              ReportNumberSource& numbers);

enum class WriteOutcome { Written, WouldReplace };

// Save, second step: writes the file layout of the report under name, the name the pilot confirmed.
// The file this report was last saved as is replaced; any other existing file only with
// replaceConfirmed, else nothing is written and the outcome is WouldReplace, for the caller to ask
// ReplaceReportQuestion. A new file is created exclusively, so one that appeared a moment before is
// never replaced unasked. Throws CoreError (FileError for the disk), also for a folder under name.
WriteOutcome WriteReportFile(const ReportEntries& report, const PilotProfile& profile,
                             const std::string& name, const ReportNameHolder& naming,
                             const TodayFunction& today, bool replaceConfirmed);

// The question before WriteReportFile replaces a file the report did not write.
std::string ReplaceReportQuestion(const std::string& name);

// Save, last step, once the pilot has been told: name is the report's name and the file it owns.
void RecordSavedReport(const std::string& name, ReportNameHolder& naming);

// What the pilot is told before the mail message opens.
inline constexpr const char* kPasteReportMessage = "Goto Body and press CTRL-V !";

// The last step of a copy: the clipboard layout of a report that has its name, rendered with the date
// today() gives, each line ended by CR LF. The logbook copies a stored report with its own date.
void PlaceReportOnClipboard(const ReportEntries& report, const PilotProfile& profile,
                            const std::string& reportName, const TodayFunction& today, Desktop& desktop);

// The last steps of a send, once the report is on the clipboard: tells the pilot to paste and opens the
// mail message to recipient. saved says whether a file holds the report under reportName. Left for
// the logbook's send of a stored report; the report window tells the pilot itself.
void OpenReportMail(const std::string& recipient, const std::string& reportName, bool saved,
                    Desktop& desktop);

// The mailto URL for a report, recipient and subject percent-encoded as RFC 6068 asks.
std::string BuildMailUrl(const std::string& recipient, const std::string& reportName);

// What the pilot is told when no mail program opened the message.
std::string UnopenedMailMessage(const std::string& reportName, bool saved, const std::string& recipient);

} // namespace pimalorvesta
