#include "common/Desktop.h"
#include "common/Errors.h"
#include "forms/Program.h"
#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/Win32Desktop.h"
#include "ui/win32/WindowMaker.h"

#include <exception>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace {

// Delivers the message loop's messages; Tab and the arrow keys move between the controls of the
// window the pilot works in, as they do in a dialog.
int RunMessageLoop() {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (pimalorvesta::win32::HandleDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    pimalorvesta::PilotProfile profile;
    pimalorvesta::win32::Win32Desktop desktop;
    pimalorvesta::ClockSeededReportNumbers numbers;
    try {
        // The windows are destroyed after the message loop.
        pimalorvesta::Win32WindowMaker maker;
        pimalorvesta::forms::Program program(maker, profile, desktop, numbers);
        program.Start();
        return RunMessageLoop();
    } catch (const pimalorvesta::CoreError& error) {
        desktop.ShowError(error.what());
        return 1;
    } catch (const std::exception& error) {
        pimalorvesta::ShowInternalError(desktop, error.what());
        return 1;
    } catch (...) {
        pimalorvesta::ShowInternalError(desktop, "an exception of no known type");
        return 1;
    }
}
