#include "ui/win32/DpiScale.h"

namespace pimalorvesta::win32 {
namespace {

// The per-monitor functions of user32 arrived with Windows 10 (1607); Wine and older Windows may lack
// them, so the program looks them up instead of importing them.
template <typename Function> Function User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    // Through the generic function pointer type, which converts to any other without a warning.
    return user32 == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

int DpiOf(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen == nullptr ? 0 : GetDeviceCaps(screen, LOGPIXELSY);
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kFormDpi;
}

SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT outer{0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr ||
        adjustForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(dpi)) == FALSE)
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

int PictureScale(int dpi) {
    // 1.25 and 1.75 times 96 dpi are the halfway marks.
    if (dpi < 120)
        return 100;
    return dpi < 168 ? 150 : 200;
}

HBITMAP ResizedBitmap(HBITMAP source, int width, int height) {
    BITMAP from{};
    if (source == nullptr || width <= 0 || height <= 0 || GetObjectA(source, sizeof(from), &from) == 0)
        return nullptr;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down, as the pictures are drawn
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    const HDC screen = GetDC(nullptr);
    HBITMAP resized = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    const HDC sourceCanvas = CreateCompatibleDC(screen);
    const HDC targetCanvas = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (resized != nullptr && sourceCanvas != nullptr && targetCanvas != nullptr) {
        const HGDIOBJ previousSource = SelectObject(sourceCanvas, source);
        const HGDIOBJ previousTarget = SelectObject(targetCanvas, resized);
        // Halftone averages the pixels each target pixel covers; it needs the brush origin reset.
        SetStretchBltMode(targetCanvas, HALFTONE);
        SetBrushOrgEx(targetCanvas, 0, 0, nullptr);
        const bool drawn = StretchBlt(targetCanvas, 0, 0, width, height, sourceCanvas, 0, 0, from.bmWidth,
                                      from.bmHeight, SRCCOPY) != FALSE;
        SelectObject(targetCanvas, previousTarget);
        SelectObject(sourceCanvas, previousSource);
        if (!drawn) {
            DeleteObject(resized);
            resized = nullptr;
        }
    } else if (resized != nullptr) {
        DeleteObject(resized);
        resized = nullptr;
    }
    if (sourceCanvas != nullptr)
        DeleteDC(sourceCanvas);
    if (targetCanvas != nullptr)
        DeleteDC(targetCanvas);
    return resized;
}

} // namespace pimalorvesta::win32
