#include "forms/ReportWindowActions.h"

#include "common/Desktop.h"

#include <optional>
#include <string>

namespace pimalorvesta::forms {
namespace {

void LearnLists(const ReportEntries& report, ListLearning& lists, Desktop& desktop) {
    const std::string problems = lists.Learn(report);
    if (!problems.empty())
        desktop.ShowError(problems + "The report goes ahead all the same.");
}

void CopyReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context,
                ListLearning& lists) {
    // A copied report always carries a report number: the one saved now, or after a cancelled save the
    // one drawn for it. A file error in the save ends the copy here.
    if (context.naming.ReportName() == kNewReportMarker)
        SaveReport(report, profile, context, lists);

    LearnLists(report, lists, context.desktop);

    PlaceReportOnClipboard(report, profile, context.naming.ReportName(), context.today, context.desktop);
}

} // namespace

SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context) {
    ListLearning lists;
    return SaveReport(report, profile, context, lists);
}

SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context,
                       ListLearning& lists) {
    // The lists learn first, so a cancelled save still remembers a new aircraft or airline.
    LearnLists(report, lists, context.desktop);

    const std::string proposed = ProposeReportName(report, context.naming, context.numbers);
    const std::optional<std::string> answer = context.desktop.AskText("Save Report", "", proposed);
    // On Cancel the drawn name stays in the naming state, reserved for the next attempt.
    if (!answer)
        return SaveOutcome::Cancelled;
    if (answer->empty()) {
        context.desktop.ShowMessage("A report needs a file name. Nothing was saved.");
        return SaveOutcome::NoName;
    }

    const std::string& name = *answer;
    if (WriteReportFile(report, profile, name, context.naming, context.today, false) ==
        WriteOutcome::WouldReplace) {
        if (!context.desktop.AskYesNo("Save Report", ReplaceReportQuestion(name)))
            return SaveOutcome::Cancelled;
        WriteReportFile(report, profile, name, context.naming, context.today, true);
    }
    context.desktop.ShowMessage("Report saved as " + name);
    RecordSavedReport(name, context.naming);
    if (context.saved)
        context.saved(name);
    return SaveOutcome::Saved;
}

void CopyReportToClipboard(const ReportEntries& report, const PilotProfile& profile, ReportContext& context) {
    ListLearning lists;
    CopyReport(report, profile, context, lists);
}

void SendReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context) {
    // The address comes from the file on every send, not from the profile in memory, and it is read
    // before anything else so that an unreadable pilot.dat stops the send without side effects.
    const std::string recipient = ReadReportOffice();

    ListLearning lists;
    CopyReport(report, profile, context, lists);

    const std::string name = context.naming.ReportName();
    context.desktop.ShowMessage(kPasteReportMessage);
    context.desktop.OpenUrl(BuildMailUrl(recipient, name),
                            UnopenedMailMessage(name, context.naming.HoldsSavedName(), recipient));
}

} // namespace pimalorvesta::forms
