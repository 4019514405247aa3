// The smallest Windows program that shows what any Win32 window with text costs to start: a window
// whose client area is the main window's (799 x 600) holding one labelled push button, so a font and
// the button class load. The Windows program's start is measured against it under Wine.
//
// The same source, built with one factor of the program added at a time (see bench/CMakeLists.txt),
// tells where the program's extra start-up goes: FLOOR_RESOURCES links the program's resources
// (manifest, version, icon, pictures), FLOOR_LIBRARIES the system libraries the program links
// (common controls, common dialogs, shell, sockets: the loader maps them and whatever they import),
// FLOOR_COMMON_CONTROLS the common controls alone (what is left when the others are loaded at their
// first use), and arguments add work at run time:
//   --common-controls  InitCommonControlsEx as the program calls it (needs one of the last two)
//   --tooltips         a tooltip control with a hint for the button (needs one of the last two)
//   --winsock          WSAStartup, as the network library's start-up does (needs FLOOR_LIBRARIES)
//   --gui-font         the program's fonts (DEFAULT_GUI_FONT at 13 pixels, bold, 9 pixels bold)
//   --icon             the class icon from the resources (needs FLOOR_RESOURCES)
//   --background       the default background bitmap from the resources in a picture control
//                      (needs FLOOR_RESOURCES)
//   --controls N       N more edit controls (the main window has 15 controls, the report window 59)
//   --hidden-windows N N more windows of the same kind, hidden, as the report window is made at start
#include "ui/win32/ResourceIds.h"

#include <cstdlib>
#include <cstring>

// windows.h comes first (after winsock2.h, which must precede it): the other system headers build on it.
// clang-format off
#if defined(FLOOR_LIBRARIES)
#define FLOOR_COMMON_CONTROLS
#include <winsock2.h>
#endif
#include <windows.h>
#if defined(FLOOR_COMMON_CONTROLS)
#include <commctrl.h>
#endif
#if defined(FLOOR_LIBRARIES)
#include <commdlg.h>
#include <shellapi.h>
#endif
// clang-format on

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 799;
constexpr int kClientHeight = 600;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool HasFactor(const char* name) {
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], name) == 0)
            return true;
    }
    return false;
}

int FactorCount(const char* name) {
    for (int i = 1; i + 1 < __argc; ++i) {
        if (std::strcmp(__argv[i], name) == 0)
            return std::atoi(__argv[i + 1]);
    }
    return 0;
}

// A window of the main window's client size with the button and the asked-for controls.
HWND MakeWindow(HINSTANCE instance, HFONT font, int controls) {
    RECT outer{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    const HWND window = CreateWindowExA(0, "PimalorvestaFloor", "Floor", kWindowStyle, CW_USEDEFAULT,
                                        CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                        nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        std::exit(1);
    const HWND button = CreateWindowExA(0, "BUTTON", "New Report", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 704,
                                        488, 89, 33, window, nullptr, instance, nullptr);
    if (font != nullptr)
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int i = 0; i < controls; ++i) {
        const HWND edit =
            CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            8 + (i % 4) * 120, 8 + (i / 4) * 28, 113, 24, window, nullptr, instance, nullptr);
        if (font != nullptr)
            SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return window;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int show) {
#if defined(FLOOR_COMMON_CONTROLS)
    if (HasFactor("--common-controls")) {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
#endif

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "PimalorvestaFloor";
    if (HasFactor("--icon"))
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIconId));
    if (RegisterClassExA(&windowClass) == 0)
        return 1;

    HFONT font = nullptr;
    if (HasFactor("--gui-font")) {
        LOGFONTA description{};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
        description.lfHeight = -13;
        description.lfWidth = 0;
        font = CreateFontIndirectA(&description);
        description.lfWeight = FW_BOLD;
        CreateFontIndirectA(&description);
        description.lfHeight = -9;
        CreateFontIndirectA(&description);
    }

    const int controls = FactorCount("--controls");
    const HWND window = MakeWindow(instance, font, controls);
    for (int i = 0, count = FactorCount("--hidden-windows"); i < count; ++i)
        MakeWindow(instance, font, controls);

    if (HasFactor("--background")) {
        const HWND picture = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0,
                                             800, 600, window, nullptr, instance, nullptr);
        const auto bitmap =
            static_cast<HBITMAP>(LoadImageA(instance, "BACKGROUND", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    }

#if defined(FLOOR_COMMON_CONTROLS)
    if (HasFactor("--tooltips")) {
        const HWND hints =
            CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
        TOOLINFOA hint{};
        hint.cbSize = sizeof(hint);
        hint.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        hint.hwnd = window;
        hint.uId = reinterpret_cast<UINT_PTR>(GetWindow(window, GW_CHILD));
        hint.lpszText = const_cast<char*>("Starts a new report");
        SendMessageA(hints, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&hint));
    }
#endif
#if defined(FLOOR_LIBRARIES)
    if (HasFactor("--winsock")) {
        WSADATA sockets{};
        WSAStartup(MAKEWORD(2, 2), &sockets);
    }
    // Never asked for at start; the calls keep the program's imports of the shell and dialog libraries.
    if (HasFactor("--never")) {
        ShellExecuteA(nullptr, "open", "about:blank", nullptr, nullptr, SW_SHOWNORMAL);
        OPENFILENAMEA chooser{};
        chooser.lStructSize = sizeof(chooser);
        GetOpenFileNameA(&chooser);
    }
#endif

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
