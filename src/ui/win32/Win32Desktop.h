#pragma once

#include "common/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta::win32 {

// The desktop of a Windows program: message boxes, the "Save Report" input dialog, the clipboard and
// the shell. Texts typed into the input dialog and put on the clipboard pass through as bytes in the
// system code page; paths cross as Unicode, so that any folder's name works, and a message shows each
// line in the encoding it was written in, paths included.
class Win32Desktop : public Desktop {
public:
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override;
    // The system's Save As dialog; replacing a file is asked by the action, not by the dialog, and the
    // working folder stays where it is whatever folder the pilot picks.
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposedName,
                                               const std::string& fileTypes,
                                               const std::string& startFolder) override;
    bool AskYesNo(const std::string& title, const std::string& question) override;
    // Both are task dialogs: the choices as buttons with Cancel; the wait with a moving bar and Cancel.
    std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                         const std::vector<std::string>& choices) override;
    bool WaitWithCancel(const std::string& title, const std::string& text,
                        const std::function<bool()>& finished) override;
    std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                             const std::vector<std::string>& patterns,
                                             const std::string& startFolder) override;
    void ShowError(const std::string& text) override;
    // Another program may hold the clipboard open for a moment; after a short while of retrying, the
    // copy fails with a CoreError that says so.
    void SetClipboardText(const FileText& text) override;
    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override;
};

// The first of the identifiers that AskChoice gives its buttons, in the choices' order.
inline constexpr int kFirstChoiceButtonId = 1000;

// The title of the program's message boxes.
inline constexpr const char* kApplicationTitle = "pimalorvesta";

} // namespace pimalorvesta::win32
