#pragma once

#include "common/TextEncoding.h"

#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::win32 {

// A thin handle on one Win32 control. It owns nothing: the control lives as long as its window.
class Control {
public:
    explicit Control(HWND handle = nullptr) : m_handle(handle) {}

    HWND Handle() const { return m_handle; }

    // The text through the control's wide side, which holds any characters whatever the system's code
    // page; the controls are made as wide-character windows, so that they keep them.
    Utf8Text Text() const;
    void SetText(const Utf8Text& text);

    void Enable(bool enabled);

protected:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    HWND m_handle;
};

class ButtonCtrl : public Control {
public:
    using Control::Control;
    bool IsChecked() const;
    void SetChecked(bool checked);
};

// Single-line fields and multi-line boxes.
class EditCtrl : public Control {
public:
    using Control::Control;
    void SelectAll();
    // The lines as the box displays them, wrapped at its width, as the control itself reports them, in
    // UTF-8. A final empty line after the last line break does not count, so an empty box has no lines.
    std::vector<std::string> DisplayedLines() const;
};

// An editable drop-down box; its text is the text of its edit part.
class DropDownCtrl : public Control {
public:
    using Control::Control;
    // The entries, each shown as its bytes' encoding says.
    void SetItems(const std::vector<std::string>& items);
};

// A vertical scroll bar used as an arrow control.
class ScrollBarCtrl : public Control {
public:
    using Control::Control;
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
};

// A picture that takes its bitmap's own size, shown from its top-left corner.
class PictureCtrl : public Control {
public:
    using Control::Control;
    // Shows the bitmap, which stays the caller's and must live as long as it is shown, and takes its size.
    void SetBitmap(HBITMAP bitmap);
};

} // namespace pimalorvesta::win32
