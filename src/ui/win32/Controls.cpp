#include "ui/win32/Controls.h"

namespace pimalorvesta::win32 {

LRESULT Control::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(m_handle, message, wParam, lParam);
}

std::string Control::Text() const {
    const int length = GetWindowTextLengthA(m_handle);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(m_handle, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void Control::SetText(const std::string& text) {
    SetWindowTextA(m_handle, text.c_str());
}

bool Control::IsVisible() const {
    return (GetWindowLongPtrA(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::Show(bool shown) {
    ShowWindow(m_handle, shown ? SW_SHOW : SW_HIDE);
}

bool Control::IsEnabled() const {
    return IsWindowEnabled(m_handle) != FALSE;
}

void Control::Enable(bool enabled) {
    EnableWindow(m_handle, enabled ? TRUE : FALSE);
}

void Control::Focus() {
    SetFocus(m_handle);
}

bool ButtonCtrl::IsChecked() const {
    return Send(BM_GETCHECK) == BST_CHECKED;
}

void ButtonCtrl::SetChecked(bool checked) {
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EditCtrl::SetLimit(int characters) {
    Send(EM_SETLIMITTEXT, static_cast<WPARAM>(characters));
}

void EditCtrl::SetReadOnly(bool readOnly) {
    Send(EM_SETREADONLY, readOnly ? TRUE : FALSE);
}

void EditCtrl::SelectAll() {
    Send(EM_SETSEL, 0, -1);
}

std::vector<std::string> EditCtrl::DisplayedLines() const {
    const auto count = static_cast<int>(Send(EM_GETLINECOUNT));
    std::vector<std::string> lines;
    for (int index = 0; index < count; ++index) {
        const auto start = static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(index)));
        const auto length = static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(start)));
        // EM_GETLINE takes the buffer's size in its first WORD and writes no terminating zero.
        std::string line(static_cast<std::size_t>(length < 1 ? 1 : length) + sizeof(WORD), '\0');
        *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
        const auto copied = static_cast<int>(
            Send(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data())));
        line.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        lines.push_back(line);
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void DropDownCtrl::SetItems(const std::vector<std::string>& items) {
    Send(CB_RESETCONTENT);
    for (const std::string& item : items)
        Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

std::vector<std::string> DropDownCtrl::Items() const {
    const auto count = static_cast<int>(Send(CB_GETCOUNT));
    std::vector<std::string> items;
    for (int index = 0; index < count; ++index) {
        const auto length = static_cast<int>(Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
        std::string item(static_cast<std::size_t>(length) + 1, '\0');
        const auto copied = static_cast<int>(
            Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data())));
        item.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        items.push_back(item);
    }
    return items;
}

void DropDownCtrl::SetLimit(int characters) {
    Send(CB_LIMITTEXT, static_cast<WPARAM>(characters));
}

void ScrollBarCtrl::SetRange(int minimum, int maximum) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum;
    SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

int ScrollBarCtrl::Minimum() const {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(Handle(), SB_CTL, &minimum, &maximum);
    return minimum;
}

int ScrollBarCtrl::Maximum() const {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(Handle(), SB_CTL, &minimum, &maximum);
    return maximum;
}

int ScrollBarCtrl::Position() const {
    return GetScrollPos(Handle(), SB_CTL);
}

void ScrollBarCtrl::SetPosition(int position) {
    SetScrollPos(Handle(), SB_CTL, position, TRUE);
}

void PictureCtrl::SetBitmap(HBITMAP bitmap) {
    const auto previous =
        reinterpret_cast<HBITMAP>(Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous != nullptr && previous != bitmap)
        DeleteObject(previous);
    const SIZE size = BitmapSize();
    SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE PictureCtrl::BitmapSize() const {
    const auto bitmap = reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, IMAGE_BITMAP));
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace pimalorvesta::win32
