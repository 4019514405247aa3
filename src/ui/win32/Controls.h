#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::win32 {

// A thin handle on one Win32 control. It owns nothing: the control lives as long as its window.
class Control {
public:
    explicit Control(HWND handle = nullptr) : m_handle(handle) {}

    HWND Handle() const { return m_handle; }

    std::string Text() const;
    void SetText(const std::string& text);

    bool IsVisible() const;
    void Show(bool shown);
    bool IsEnabled() const;
    void Enable(bool enabled);
    void Focus();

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
    void SetLimit(int characters);
    void SetReadOnly(bool readOnly);
    void SelectAll();
    // The lines as the box displays them, wrapped at its width, as the control itself reports them.
    // A final empty line after the last line break does not count, so an empty box has no lines.
    std::vector<std::string> DisplayedLines() const;
};

// An editable drop-down box; its text is the text of its edit part.
class DropDownCtrl : public Control {
public:
    using Control::Control;
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    void SetLimit(int characters);
};

// A vertical scroll bar used as an arrow control.
class ScrollBarCtrl : public Control {
public:
    using Control::Control;
    void SetRange(int minimum, int maximum);
    int Minimum() const;
    int Maximum() const;
    int Position() const;
    void SetPosition(int position);
};

// A picture that takes its bitmap's own size, shown from its top-left corner.
class PictureCtrl : public Control {
public:
    using Control::Control;
    // Takes ownership of bitmap; the previous one is deleted.
    void SetBitmap(HBITMAP bitmap);
    SIZE BitmapSize() const;
};

} // namespace pimalorvesta::win32
