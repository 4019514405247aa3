#pragma once

#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "profile/PilotProfile.h"
#include "report/ReportLayout.h"

#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::testing {

// The pilot every report-window test starts with.
inline constexpr const char* kPilotFile =
    "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n";

// The report windows always render this day, so report files can be compared byte for byte.
CalendarDate FixedToday();

// Each test gets a fresh working directory and its own pair of real Win32 windows, created as the
// program entry creates them and driven in-process through the controls' own messages; the scripted
// desktop answers the dialogs.
class Win32WindowTest : public TempWorkingDirTest {
protected:
    void TearDown() override;

    // Creates the main window, then the hidden report window, and shows the main window.
    void StartProgram();
    // Starts with kPilotFile and presses "New Report".
    void StartReport();

    static HWND InMain(const char* name);
    static HWND InReport(const char* name);

    static std::string TextOf(HWND control);
    static bool IsShown(HWND window);
    static SIZE ClientSize(HWND window);

    static void Click(HWND button);
    // Replaces the control's whole text, as WM_SETTEXT does.
    static void TypeOver(HWND control, const std::string& text);

    enum class Arrow { Up, Down };
    // What the scroll bar sends its window when one of its arrows is clicked.
    static void ClickArrow(HWND bar, Arrow arrow, int times = 1);
    static int PositionOf(HWND bar);

    // Whether a WM_QUIT waits in this thread's queue; takes it out.
    static bool TakeQuitMessage();

    const std::vector<std::string>& Events() const { return m_desktop.Events(); }

    ScriptedDesktop m_desktop;
    ScriptedNumbers m_numbers;
    PilotProfile m_profile;
};

} // namespace pimalorvesta::testing
