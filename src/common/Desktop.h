#pragma once

#include <optional>
#include <string>

namespace pimalorvesta {

// What the core needs from the desktop. The windows implement it with Qt; tests implement it with a
// script. All texts are byte strings in the locale's 8-bit encoding.
class Desktop {
public:
    virtual ~Desktop() = default;

    // An information message with a single OK button; returns once it is answered.
    virtual void ShowMessage(const std::string& text) = 0;

    // A text-input dialog; the answer, or nothing when the user cancels.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& initialText) = 0;

    // An error box for a failed action; the program carries on afterwards.
    virtual void ShowError(const std::string& text) = 0;

    virtual void SetClipboardText(const std::string& text) = 0;

    // Hands the URL to the desktop's default handler for its scheme. Whether that succeeds is not
    // the program's concern: no handler is a normal state of a desktop.
    virtual void OpenUrl(const std::string& url) = 0;
};

} // namespace pimalorvesta
