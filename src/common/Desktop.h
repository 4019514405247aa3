#pragma once

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextEncoding.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The most characters the pilot can type into AskText's line.
inline constexpr int kAskTextLimit = 255;

// What the core needs from the desktop. Each toolkit implements it; tests implement it with a script.
// The texts of messages and questions are byte strings, the program's own UTF-8 joined with what files
// hold, so each desktop shows them decoded line by line.
class Desktop {
public:
    virtual ~Desktop() = default;

    // An information message with a single OK button; returns once it is answered.
    virtual void ShowMessage(const std::string& text) = 0;

    // A text-input dialog: title, prompt, and one line that opens with initialText selected and takes
    // at most kAskTextLimit characters; the answer, or nothing when the user cancels.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& initialText) = 0;

    // Asks where a file the pilot makes goes (an export): the file's name, or nothing when the pilot
    // cancels. The dialog opens in startFolder, or where the desktop likes when that is empty, proposing
    // proposedName. fileTypes reads like "CSV files (*.csv)". Asks nothing about replacing a file: the
    // action does. Desktops without a file dialog of their own ask for the name as a text.
    virtual std::optional<std::string> AskSaveFileName(const std::string& title,
                                                       const std::string& proposedName,
                                                       const std::string& fileTypes,
                                                       const std::string& startFolder) {
        return AskText(title, fileTypes,
                       startFolder.empty() ? proposedName : PathInFolder(startFolder, proposedName));
    }

    // A question with Yes and No buttons; true only for an explicit Yes.
    virtual bool AskYesNo(const std::string& title, const std::string& question) = 0;

    // A question answered with one of several named buttons, in their order, and a Cancel button: the
    // chosen one's index, or nothing when the pilot cancels or closes the question.
    virtual std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                                 const std::vector<std::string>& choices) = 0;

    // A message with a Cancel button that stays while work goes on elsewhere: the desktop asks finished()
    // a few times a second, on this thread, and closes the message as soon as it says true. True when
    // the work finished, false when the pilot cancelled first.
    virtual bool WaitWithCancel(const std::string& title, const std::string& text,
                                const std::function<bool()>& finished) = 0;

    // A file chooser for one existing file to open, offering the files that match one of patterns (such
    // as "*.xml") under filterName, and all files on request; it opens in startFolder, or where the
    // desktop likes when that is empty. The chosen file's name, or nothing when the user cancels.
    virtual std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                                     const std::vector<std::string>& patterns,
                                                     const std::string& startFolder) = 0;

    // An error box for a failed action; the program carries on afterwards.
    virtual void ShowError(const std::string& text) = 0;

    // A report's text as its file holds it, each line UTF-8 or Windows-1252; each desktop puts it on
    // the clipboard as its system takes text.
    virtual void SetClipboardText(const FileText& text) = 0;

    // Hands the URL to the desktop's default handler for its scheme. When nothing takes it, the
    // pilot is shown messageIfUnopened; on desktops that learn the outcome only later, that may come
    // after this call has returned.
    virtual void OpenUrl(const std::string& url, const std::string& messageIfUnopened) = 0;
};

// Writes an internal error (what) to the program's log and shows it as one: a fault of the program,
// not something the pilot can mend, with where the log is.
void ShowInternalError(Desktop& desktop, const std::string& what);

// Runs one user action. Whatever it throws ends the action and is shown in an error box; nothing may
// travel on into a toolkit's event loop or window procedure. A CoreError says what went wrong in words
// the pilot can act on (a file that cannot be written, a dialog that cannot be shown) and is shown as
// it stands; anything else is an internal error.
template <typename Action> void RunGuarded(Desktop& desktop, Action&& action) {
    try {
        action();
    } catch (const CoreError& error) {
        desktop.ShowError(error.what());
    } catch (const std::exception& error) {
        ShowInternalError(desktop, error.what());
    } catch (...) {
        ShowInternalError(desktop, "an exception of no known type");
    }
}

} // namespace pimalorvesta
