#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace pimalorvesta::win32 {

// What a screen reader announces of a control, beyond what Windows reads of it by itself.
struct AccessibleText {
    std::string Name;        // empty: Windows' own (the control's text, or the label before it)
    std::string Description; // empty: none
    // The value announced, read whenever it is asked for; empty: Windows' own.
    std::function<std::string()> Value;
    bool SpinButton = false; // an arrow control that sets a number shown beside it
};

// Makes the control answer Microsoft Active Accessibility (and UI Automation, which reads it through
// the same object) with this name, description and value, the rest as Windows' standard object for
// the control says; for as long as the control lives.
void AnnounceAs(HWND control, AccessibleText text);
// A new description for a control already given to AnnounceAs; ignored for any other.
void SetAccessibleDescription(HWND control, const std::string& description);

} // namespace pimalorvesta::win32
