#include "ui/win32/Controls.h"

#include "common/WideText.h"

namespace pimalorvesta::win32 {

LRESULT Control::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(m_handle, message, wParam, lParam);
}

Utf8Text Control::Text() const {
    const int length = GetWindowTextLengthW(m_handle);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(m_handle, text.data(), length + 1);
    return {FromWide(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0))};
}

void Control::SetText(const Utf8Text& text) {
    SetWindowTextW(m_handle, ToWide(text.Utf8).c_str());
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
        std::wstring line(static_cast<std::size_t>(length < 1 ? 1 : length) + 1, L'\0');
        *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
        const auto copied = static_cast<int>(SendMessageW(Handle(), EM_GETLINE, static_cast<WPARAM>(index),
                                                          reinterpret_cast<LPARAM>(line.data())));
        lines.push_back(FromWide(line.data(), static_cast<std::size_t>(copied > 0 ? copied : 0)));
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void DropDownCtrl::SetItems(const std::vector<std::string>& items) {
    Send(CB_RESETCONTENT);
    for (const std::string& item : items)
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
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
