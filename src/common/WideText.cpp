#include "common/WideText.h"

#include "common/TextEncoding.h"

#include <climits>
#include <stdexcept>
#include <windows.h>

namespace pimalorvesta {

std::wstring ToWide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    const std::string utf8 = DecodeToUtf8(text);
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("A text of more than 2 GB cannot be handed to Windows.");
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string FromWide(const wchar_t* text, std::size_t length) {
    if (length == 0)
        return std::string();
    if (length > static_cast<std::size_t>(INT_MAX / 3))
        throw std::length_error("A text of more than 2 GB cannot be taken from Windows.");
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::string FromWide(const std::wstring& text) {
    return FromWide(text.data(), text.size());
}

} // namespace pimalorvesta
