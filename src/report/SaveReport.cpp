#include "common/Desktop.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <algorithm>

namespace pimalorvesta {

namespace {

struct ListOfReport {
    const char* file;
    const char* what;
    const std::string ReportEntries::*entry;
};

const ListOfReport kLists[] = {
    {kAircraftListFileName, "aircraft", &ReportEntries::Aircraft},
    {kAirlineListFileName, "airline", &ReportEntries::Airline},
};

std::string ReplaceQuestion(const std::string& name) {
    return "\"" + AbsoluteName(name) +
           "\" already exists and was not written by this report.\nReplace it with this report?";
}

// What lies under name before a report is written there; a folder, or a name that cannot be a file,
// is an error of its own rather than a question.
bool SomethingExistsUnder(const std::string& name) {
    if (FilePart(name).empty())
        ThrowFileError(name, "create", OsError::IsAFolder());
    OsError why;
    const NameState state = ExamineName(name, why);
    if (state == NameState::Unknown)
        ThrowFileError(name, "create", why);
    if (ExamineTarget(name) == NameState::Folder)
        ThrowFileError(name, "create", OsError::IsAFolder());
    return state != NameState::Absent;
}

// Writes the report file; false when the pilot refused to replace another file.
bool WriteReportFile(const std::string& name, const std::vector<std::string>& lines, ReportContext& context) {
    if (context.naming.HoldsSavedName() && name == context.naming.ReportName()) {
        ReplaceTextFile(name, lines);
        return true;
    }
    // The exclusive create decides, not the look before it: a file that appears in between is still
    // never replaced unasked.
    if (!SomethingExistsUnder(name) && CreateTextFileIfAbsent(name, lines))
        return true;
    if (!context.desktop.AskYesNo("Save Report", ReplaceQuestion(name)))
        return false;
    ReplaceTextFile(name, lines);
    return true;
}

} // namespace

void ListLearning::Learn(const ReportEntries& report) {
    std::string problems;
    for (const ListOfReport& list : kLists) {
        if (std::find(m_failedFiles.begin(), m_failedFiles.end(), list.file) != m_failedFiles.end())
            continue;
        const std::string& text = report.*list.entry;
        try {
            LearnLookupEntry(list.file, text);
        } catch (const FileError& error) {
            m_failedFiles.push_back(list.file);
            problems += std::string("The ") + list.what + " \"" + text + "\" could not be remembered in " +
                        list.file + ".\n" + error.what() + "\n";
        }
    }
    if (!problems.empty())
        m_desktop.ShowError(problems + "The report goes ahead all the same.");
}

SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context) {
    ListLearning lists(context.desktop);
    return SaveReport(report, profile, context, lists);
}

SaveOutcome SaveReport(const ReportEntries& report, const PilotProfile& profile, ReportContext& context,
                       ListLearning& lists) {
    // The lists learn first, so a cancelled save still remembers a new aircraft or airline.
    lists.Learn(report);

    context.numbers.SeedFromClock();
    std::string proposed = context.naming.ReportName();
    if (proposed == kNewReportMarker) {
        // A new report owns no file yet, whatever the one before it wrote.
        context.naming.ForgetSavedFile();
        proposed = GenerateReportName(report.Airline, context.numbers, context.naming);
    }

    const std::optional<std::string> answer = context.desktop.AskText("Save Report", "", proposed);
    // On Cancel the drawn name stays in the naming state, reserved for the next attempt.
    if (!answer)
        return SaveOutcome::Cancelled;
    if (answer->empty()) {
        context.desktop.ShowMessage("A report needs a file name. Nothing was saved.");
        return SaveOutcome::NoName;
    }

    const std::string& name = *answer;
    if (!WriteReportFile(name, RenderReport(report, profile, name, ReportLayout::FileLayout, context.today),
                         context))
        return SaveOutcome::Cancelled;
    context.desktop.ShowMessage("Report saved as " + name);
    context.naming.SetReportName(name);
    context.naming.RememberSavedAs(name);
    return SaveOutcome::Saved;
}

} // namespace pimalorvesta
