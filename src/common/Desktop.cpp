/*
 * Logs an internal error first and shows it afterwards, because the wording of the box depends on
 * whether the log took the line.
 */
#include "common/Desktop.h"

#include "common/DiagnosticLog.h"

namespace pimalorvesta {

void ShowInternalError(Desktop& desktop, const std::string& what) {
    const bool logged = WriteProgramLog("internal error: " + what);
    const std::string log = ProgramLogPath();
    std::string text = "Internal error: " + what +
                       "\n\nThis is a fault of the program, not of your files or your input; the action was "
                       "stopped.";
    // When nothing was logged and the path is empty, the box doesn't mention a log.
    if (logged)
        text += " The error is recorded in " + log + ".";
    else if (!log.empty())
        text += " It could not be recorded in " + log + ".";
    desktop.ShowError(text);
}

} // namespace pimalorvesta
