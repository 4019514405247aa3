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

} // namespace

std::string ReplaceReportQuestion(const std::string& name) {
    return "\"" + AbsoluteName(name) +
           "\" already exists and was not written by this report.\nReplace it with this report?";
}

WriteOutcome WriteReportFile(const ReportEntries& report, const PilotProfile& profile,
                             const std::string& name, const ReportNameHolder& naming,
                             const TodayFunction& today, bool replaceConfirmed) {
    const std::vector<std::string> lines =
        RenderReport(report, profile, name, ReportLayout::FileLayout, today);
    if (replaceConfirmed || (naming.HoldsSavedName() && name == naming.ReportName())) {
        ReplaceTextFile(name, lines);
        return WriteOutcome::Written;
    }
    // The exclusive create decides, not the look before it: a file that appears in between is still
    // never replaced unasked.
    if (!SomethingExistsUnder(name) && CreateTextFileIfAbsent(name, lines))
        return WriteOutcome::Written;
    return WriteOutcome::WouldReplace;
}

std::string ListLearning::Learn(const ReportEntries& report) {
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
    return problems;
}

std::string ProposeReportName(const ReportEntries& report, ReportNameHolder& naming,
                              ReportNumberSource& numbers) {
    numbers.SeedFromClock();
    const std::string proposed = naming.ReportName();
    if (proposed != kNewReportMarker)
        return proposed;
    // A new report owns no file yet, whatever the one before it wrote.
    naming.ForgetSavedFile();
    return GenerateReportName(report.Airline, numbers, naming);
}

void RecordSavedReport(const std::string& name, ReportNameHolder& naming) {
    naming.SetReportName(name);
    naming.RememberSavedAs(name);
}

} // namespace pimalorvesta
