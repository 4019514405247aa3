#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"
#include "ui/win32/Win32Desktop.h"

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
        // The main window decides from the profile whether the New Pilot panel shows; the report
        // window, created after it and hidden, then sees the profile as loaded. The main window makes
        // the logbook window when it is first opened.
        pimalorvesta::TForm1 main(profile, desktop);
        pimalorvesta::Form1 = &main;
        pimalorvesta::TForm2 report(profile, desktop, numbers);
        pimalorvesta::Form2 = &report;
        main.Show();
        const int status = RunMessageLoop();
        pimalorvesta::Form2 = nullptr;
        pimalorvesta::Form1 = nullptr;
        return status;
    } catch (const std::exception& error) {
        desktop.ShowError(error.what());
        return 1;
    }
}
