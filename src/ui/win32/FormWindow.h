#pragma once

#include "ui/win32/ControlDefinition.h"
#include "ui/win32/Controls.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::win32 {

// What every window shares: a top-level window of fixed size, centred, with its controls made from the
// form's table, the default GUI font at the form's sizes, hints as tooltips, and every control
// notification routed by the control's identifier to the handler of its family.
class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow();

    HWND Handle() const { return m_window; }
    // The control with that identifier; one the form does not have is a programming error and throws.
    HWND ControlHandle(int id) const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    bool IsVisible() const;
    void Show();
    void Hide();

protected:
    template <std::size_t Count>
    FormWindow(const WindowDefinition& window, const ControlDefinition (&controls)[Count],
               int backgroundColour, const char* className)
        : FormWindow(window, controls, Count, backgroundColour, className) {}

    template <typename T = Control> T Find(int id) const { return T(ControlHandle(id)); }

    // The control that has the focus whenever this window is active next, like a dialog's.
    void FocusControl(int id);

    // Shows or hides a control; a frame together with the controls inside it.
    void ShowControl(int id, bool shown);

    // The picture role of a picture control, which names its bitmap resource.
    const char* PictureRole(int id) const;

    // A button was clicked.
    virtual void Click(int id) = 0;
    // A single-line field's text changed, typed or set.
    virtual void TextChange(int id) = 0;
    // An arrow of a scroll bar was pressed (or its thumb moved): the position it asks for, already
    // kept within the bar's range and different from the current one.
    virtual void ArrowChange(int id, int position) = 0;
    // The close box or Alt+F4.
    virtual void CloseRequest() = 0;

    // Lets the pilot drop files from the shell on the window; they arrive at FilesDropped.
    void AcceptDroppedFiles();
    // Files dropped on a window that accepts them, by their names.
    virtual void FilesDropped(const std::vector<std::string>& /*files*/) {}
    // Gives a control a hint, or a new one, shown when the mouse rests on it.
    void SetHint(int id, const std::string& hint);

private:
    FormWindow(const WindowDefinition& window, const ControlDefinition* controls, std::size_t count,
               int backgroundColour, const char* className);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void AddHints();
    const ControlDefinition* DefinitionOf(HWND control) const;
    const ControlDefinition& DefinitionOf(int id) const;
    void ScrollNotification(HWND bar, int code);

    const ControlDefinition* m_definitions;
    std::size_t m_count;
    HWND m_window = nullptr;
    HWND m_hints = nullptr;
    std::map<int, std::string> m_changedHints; // hints given while the program runs, read by the tooltips
    HWND m_focus = nullptr;                    // the focus to give back when the window is activated again
    std::vector<HWND> m_controls;              // in the table's order
    std::vector<std::size_t> m_byId;           // each identifier's place in the table
    HFONT m_normalFont = nullptr;
    HFONT m_boldFont = nullptr;
    HFONT m_smallBoldFont = nullptr;
};

} // namespace pimalorvesta::win32
