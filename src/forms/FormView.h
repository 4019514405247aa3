#pragma once

#include "common/TextEncoding.h"
#include "profile/LookupList.h"

#include <string>
#include <vector>

namespace pimalorvesta::forms {

// What one window lets the program's other windows do with it.
class Window {
public:
    virtual ~Window() = default;

    // Shows the window and makes it the one the pilot works in.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
};

// A window as its presenter sees it: controls named by the identifiers generated from the window's form.
// Each toolkit implements it over its real controls, tests with a script. A control's text is either a
// file's bytes (FileText), which the control shows decoded and gives back byte for byte while the pilot
// leaves it as it is, or UTF-8 (Utf8Text), which it shows as it is; what the pilot types comes back as
// UTF-8.
//
// A text set through the view comes back to the presenter as a change, as a typed one does: both
// toolkits' fields report every change of their text. A range or position set through the view is
// not reported back.
template <typename ControlId> class FormView : public Window {
public:
    using Control = ControlId;

    // A field's, box's or label's text.
    virtual FileText Text(Control control) const = 0;
    virtual void SetText(Control control, const FileText& text) = 0;
    virtual void SetText(Control control, const Utf8Text& text) = 0;
    // A multi-line box's lines as it displays them, wrapped at its width, each by the rule of Text. A
    // final empty line after the last line break does not count, so an empty box has no lines.
    virtual std::vector<FileText> Lines(Control control) const = 0;
    virtual bool IsChecked(Control control) const = 0;
    // Checks or unchecks a radio button; the others of its group are left as they are.
    virtual void SetChecked(Control control, bool checked) = 0;

    // Hands a drop-down box a list file's entries, which it shows sorted with SortLookupEntries, and
    // sets its text to the preselected entry.
    virtual void FillList(Control box, UnsortedLookupList list) = 0;

    virtual void SetArrowRange(Control control, int minimum, int maximum) = 0;
    virtual void SetPosition(Control control, int position) = 0;

    virtual void Enable(Control control, bool enabled) = 0;
    // Shows or hides a control; a frame together with the controls inside it.
    virtual void Show(Control control, bool shown) = 0;
    // The control that has the focus, now or when the window is next active.
    virtual void Focus(Control control) = 0;
    // Selects a field's whole text, so that typing replaces it.
    virtual void SelectAll(Control control) = 0;

    // Shows a picture file unscaled from the control's top-left corner, the control taking the
    // picture's size. False when the toolkit cannot read the file as a picture.
    virtual bool ShowPictureFile(Control picture, const std::string& file) = 0;
    // Shows the picture the program carries for the control's role in the form.
    virtual void ShowBuiltInPicture(Control picture) = 0;
};

// The pilot's actions in a window, as its presenter handles them. Form is a window's generated form
// description; its families are enums, so a handler that leaves out a control of the form gets a
// warning from the switch over its family, and a control of another family cannot be passed at all.
// Every handler is an action of its own: it shows any error in one error box and never throws.
template <typename Form> class FormEvents {
public:
    virtual ~FormEvents() = default;

    virtual void Click(typename Form::Button button) = 0;
    virtual void TextChanged(typename Form::Edit field) = 0;
    // An arrow control moved to position (an arrow pressed, or its thumb dragged): already within its
    // range, but not yet wrapped round.
    virtual void ArrowChanged(typename Form::ScrollBar control, int position) = 0;
    // The close box, Alt+F4 or the window system closing the window.
    virtual void CloseRequested() = 0;
};

} // namespace pimalorvesta::forms
