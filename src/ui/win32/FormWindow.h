#pragma once

#include "common/TextEncoding.h"
#include "ui/win32/ControlDefinition.h"
#include "ui/win32/Controls.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::win32 {

// Makes Enter on the focused button click it, as Space does.
void ClickOnEnter(HWND button);
// Tab, Shift+Tab, the arrow keys and Escape move in the window the message is for as they do in a
// dialog; true when the message was handled so, and must not be dispatched again.
bool HandleDialogKeys(MSG& message);

// What every window shares: a top-level window of fixed size, centred, with its controls made from the
// form's table, the default GUI font at the form's sizes, hints as tooltips, and every control
// notification routed by the control's identifier to the handler of its family. The form's places and
// font sizes are those of 96 dpi; the window lays itself out at its monitor's DPI, and again at another
// DPI when it moves to a monitor of that DPI.
class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow();

    HWND Handle() const { return m_window; }
    // The DPI the window is laid out for.
    int Dpi() const { return m_dpi; }
    // The control with that identifier; one the form does not have is a programming error and throws.
    HWND ControlHandle(int id) const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // A control's text. A file's bytes show decoded, each line by its own encoding, and come back as
    // they were while the control shows them unchanged (a box's text that shows as one of its entries
    // is that entry's bytes); anything else comes back as shown, in UTF-8.
    FileText ShownFileText(int id) const;
    void SetFileText(int id, const FileText& text);
    void SetUtf8Text(int id, const Utf8Text& text);
    // A multi-line box's lines as it displays them, by the same rule.
    std::vector<std::string> ShownLines(int id) const;
    // A drop-down box's entries, each a file's bytes.
    void SetListEntries(int id, const std::vector<std::string>& entries);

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

    // Shows a bitmap file in a picture control from its top-left corner, enlarged by the window's scale
    // on a display of more than 96 dpi; false when the file cannot be read as a bitmap.
    bool ShowPictureFromFile(int id, const std::string& file);
    // Shows a picture control's own picture, the one its role names, drawn for the window's DPI.
    void ShowPictureOfRole(int id);

    // Lets the pilot resize and maximise the window, which opens at its form's size.
    void MakeResizable();
    // The window's outer size for a client area of the form's units, at its DPI and in its frame.
    SIZE OuterSizeFor(int clientWidth, int clientHeight) const;

    // The window's font (13 pixels at 96 dpi) at its DPI.
    HFONT NormalFont() const { return m_normalFont; }
    // The window has been laid out again at another DPI; previousDpi is the one it had. Windows that
    // place controls of their own move them here, with the fonts already the new ones.
    virtual void DpiChanged(int /*previousDpi*/) {}

    // A button was clicked.
    virtual void Click(int id) = 0;
    // A single-line field's text changed, typed or set.
    virtual void TextChange(int id) = 0;
    // The pilot has finished editing a field or a drop-down box: the focus left it, or an entry of the
    // box's list was picked.
    virtual void EditingFinished(int /*id*/) {}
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
    struct Picture {
        HBITMAP File = nullptr;  // the pilot's bitmap as read, or nullptr for the control's own picture
        HBITMAP Shown = nullptr; // what the control shows
        bool ShownOwned = false; // whether Shown is a bitmap of its own, not File
    };

    void MakeFonts();
    HFONT FontOf(const ControlDefinition& definition) const;
    // Where a control stands at the window's DPI, its drop-down list included.
    RECT ScaledPlace(const ControlDefinition& definition) const;
    // The place scaled, a label widened to its caption measured with its font on the canvas.
    RECT PlaceWithText(const ControlDefinition& definition, HFONT font, HDC canvas) const;
    void CreateControls();
    // Gives every control the name, description and value its form says a screen reader announces.
    void NameControls();
    // The field fieldId shows a new value: the arrow control that sets it tells the screen reader.
    void ValueShown(int fieldId);
    void LayOut(int dpi);
    // Shows the pilot's bitmap (owned from now on), or the control's own picture for nullptr, in place
    // of what the control showed.
    void ShowPicture(int id, HBITMAP file);
    void ShowPictureAtDpi(int id, Picture& picture);
    void AddHints();
    const ControlDefinition* DefinitionOf(HWND control) const;
    const ControlDefinition& DefinitionOf(int id) const;
    void ScrollNotification(HWND bar, int code);

    const ControlDefinition* m_definitions;
    std::size_t m_count;
    int m_clientWidth;  // at 96 dpi
    int m_clientHeight; // at 96 dpi
    int m_dpi;
    HWND m_window = nullptr;
    HWND m_hints = nullptr;
    std::map<int, std::string> m_changedHints; // hints given while the program runs, read by the tooltips
    HWND m_focus = nullptr;                    // the focus to give back when the window is activated again
    std::vector<HWND> m_controls;              // in the table's order
    std::vector<std::size_t> m_byId;           // each identifier's place in the table
    HFONT m_normalFont = nullptr;
    HFONT m_boldFont = nullptr;
    HFONT m_smallBoldFont = nullptr;
    std::map<int, Picture> m_pictures;                     // by the picture control's identifier
    std::map<int, FileText> m_fileTexts;                   // the bytes each control was last given
    std::map<int, std::vector<std::string>> m_listEntries; // each drop-down box's entries
};

} // namespace pimalorvesta::win32
