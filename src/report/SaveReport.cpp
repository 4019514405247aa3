#include "common/Desktop.h"
#include "common/TextFile.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

namespace pimalorvesta {

SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context) {
    // The lists learn first, so a cancelled save still remembers a new aircraft or airline.
    LearnLookupEntry(kAircraftListFileName, report.Aircraft);
    LearnLookupEntry(kAirlineListFileName, report.Airline);

    context.numbers.SeedFromClock();
    const std::string proposed = context.naming.ReportName() == kNewReportMarker
                                     ? GenerateReportName(report.Airline, context.numbers, context.naming)
                                     : context.naming.ReportName();

    const std::optional<std::string> answer = context.desktop.AskText("Save Report", "", proposed);
    // On Cancel the drawn name stays in the naming state, reserved for the next attempt.
    if (!answer)
        return SaveOutcome::Cancelled;
    if (answer->empty()) {
        context.desktop.ShowMessage("A report needs a file name. Nothing was saved.");
        return SaveOutcome::NoName;
    }

    const std::string& name = *answer;
    ReplaceTextFile(name, RenderReport(report, profile, name, ReportLayout::FileLayout, context.today));
    context.desktop.ShowMessage("Report saved as " + name);
    context.naming.SetReportName(name);
    return SaveOutcome::Saved;
}

} // namespace pimalorvesta
