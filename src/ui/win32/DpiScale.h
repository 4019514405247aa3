#pragma once

#include <windows.h>

namespace pimalorvesta::win32 {

// The forms give every length at 96 dots per inch ("100 %"). The program is aware of each monitor's
// DPI, so on a display set to 150 % it lays its windows out itself at 144 dpi instead of leaving the
// system to stretch a 96-dpi bitmap of them.
inline constexpr int kFormDpi = 96;

// A length of the forms at a DPI, rounded to the nearest pixel, as Windows itself scales.
inline int Scaled(int length, int dpi) {
    return MulDiv(length, dpi, kFormDpi);
}

// The DPI a window is drawn at: its monitor's on Windows 10 (1607) and later, the screen's before.
int DpiOf(HWND window);

// The outer size of a window of that style whose client area is clientWidth × clientHeight at the DPI:
// the frame and title bar of that DPI around it.
SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

// Which of the drawings of a built-in picture suits a DPI, in percent of its size at 96 dpi: the
// nearest of 100, 150 and 200, the larger one when halfway (shrinking keeps a picture sharper than
// enlarging does).
int PictureScale(int dpi);

// A copy of a bitmap at another size, smoothed (halftone); the caller owns it. nullptr on failure.
HBITMAP ResizedBitmap(HBITMAP source, int width, int height);

} // namespace pimalorvesta::win32
