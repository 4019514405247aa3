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

void Control::Enable(bool enabled) {
    EnableWindow(m_handle, enabled ? TRUE : FALSE);
}

bool ButtonCtrl::IsChecked() const {
    return Send(BM_GETCHECK) == BST_CHECKED;
}

void ButtonCtrl::SetChecked(bool checked) {
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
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

void ScrollBarCtrl::SetRange(int minimum, int maximum) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum;
    SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void ScrollBarCtrl::SetPosition(int position) {
    SetScrollPos(Handle(), SB_CTL, position, TRUE);
}

void PictureCtrl::SetBitmap(HBITMAP bitmap) {
    Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof(info), &info) != 0)
        SetWindowPos(Handle(), nullptr, 0, 0, info.bmWidth, info.bmHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace pimalorvesta::win32
