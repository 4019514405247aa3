#pragma once

#include "ui/win32/ControlDefinition.h"
#include "ui/win32/Controls.h"

#include <cstddef>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta {

class Desktop;

namespace win32 {

// What the two windows share: a top-level window of fixed size, centred, with its controls made from
// the form's table, the default GUI font at the form's sizes, hints as tooltips, and every control
// notification routed to a named handler that runs guarded, so no exception leaves the window procedure.
class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow();

    HWND Handle() const { return m_window; }
    // The control of that name; a name the form does not have is a programming error and throws.
    HWND ControlHandle(const std::string& name) const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    bool IsVisible() const;
    void Show();
    void Hide();

protected:
    template <std::size_t Count>
    FormWindow(const WindowDefinition& window, const ControlDefinition (&controls)[Count],
               int backgroundColour, const char* className, Desktop& desktop)
        : FormWindow(window, controls, Count, backgroundColour, className, desktop) {}

    Control Find(const std::string& name) const { return Control(ControlHandle(name)); }
    template <typename T> T Find(const std::string& name) const { return T(ControlHandle(name)); }

    // The control that has the focus whenever this window is active next, like a dialog's.
    void FocusControl(const std::string& name);

    // Shows or hides a frame together with the controls inside it.
    void ShowFrame(const std::string& frame, bool shown);

    Desktop& TheDesktop() const { return m_desktop; }

    virtual void Click(const std::string& /*control*/) {}
    virtual void TextChange(const std::string& /*control*/) {}
    // An arrow of a scroll bar was pressed (or its thumb moved): the position it asks for, already
    // kept within the bar's range and different from the current one.
    virtual void ArrowChange(const std::string& /*control*/, int /*position*/) {}
    // The close box or Alt+F4.
    virtual void CloseRequest() = 0;

private:
    FormWindow(const WindowDefinition& window, const ControlDefinition* controls, std::size_t count,
               int backgroundColour, const char* className, Desktop& desktop);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void AddHints();
    const ControlDefinition* DefinitionOf(HWND control) const;
    void ScrollNotification(HWND bar, int code);

    Desktop& m_desktop;
    const ControlDefinition* m_definitions;
    std::size_t m_count;
    HWND m_window = nullptr;
    HWND m_hints = nullptr;
    HWND m_focus = nullptr; // the focus to give back when the window is activated again
    std::vector<HWND> m_controls;
    HFONT m_normalFont = nullptr;
    HFONT m_boldFont = nullptr;
    HFONT m_smallBoldFont = nullptr;
};

} // namespace win32
} // namespace pimalorvesta
