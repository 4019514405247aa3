#pragma once

#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "forms/ControlFacts.h"
#include "forms/Program.h"
#include "profile/PilotProfile.h"
#include "report/ReportLayout.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/WindowMaker.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta {

class LogbookWindow;

namespace testing {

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
    // The program's logbook window, made as the main window's Logbook makes it, not yet shown.
    LogbookWindow* MakeLogbook();
    // Destroys the program's windows, as the program's end does; StartProgram may start it again.
    void DestroyWindows();
    // Starts with kPilotFile and presses "New Report".
    void StartReport();

    static HWND InMain(const char* name);
    static HWND InReport(const char* name);

    static std::string TextOf(HWND control);
    static bool IsShown(HWND window);
    static SIZE ClientSize(HWND window);

    static void Click(HWND button);
    // Where on the keyboard a key lies: the number pad's Enter is the main Enter sent as an extended key.
    enum class KeyOrigin { Main, Extended };
    // A key pressed and let go while focus has the focus, delivered by the program's own message loop:
    // the dialog keys first, then the control.
    static void PressKey(HWND focus, UINT key, KeyOrigin origin = KeyOrigin::Main);
    // Selects the control's whole text and types over it, each character a WM_CHAR that the program's
    // own message loop delivers, as the keyboard's would be.
    static void TypeKeys(HWND control, const std::string& text);
    // Types where the control's cursor stands, selecting nothing first.
    static void TypeKeysHere(HWND control, const std::string& text);
    // Replaces the control's whole text, as WM_SETTEXT does.
    static void TypeOver(HWND control, const std::string& text);

    // Drops files on the window as the shell does, at that point of its client area: a DROPFILES block
    // in global memory, which the window must hand back with DragFinish. The shell's names are wide; a
    // program of old may drop narrow ones.
    enum class DropNames { Narrow, Wide };
    // The name Windows programs see for a file of the Linux file system under Wine.
    static std::string AsWindowsName(std::string name);
    // Files of the Linux file system dropped from the shell on the middle of the window or control
    // under; whether a window took them.
    static bool DropFromTheShell(HWND under, const std::vector<std::string>& files);
    static void DropFiles(HWND window, POINT at, const std::vector<std::string>& files, DropNames kind);

    enum class Arrow { Up, Down };
    // What the scroll bar sends its window when one of its arrows is clicked.
    static void ClickArrow(HWND bar, Arrow arrow, int times = 1);
    static int PositionOf(HWND bar);

    // Whether a WM_QUIT waits in this thread's queue; takes it out.
    static bool TakeQuitMessage();

    // The hint the window's tooltip control shows over a control, or nothing.
    static std::optional<std::string> HintOver(HWND window, HWND control);
    // Where a control stands in its window's client area.
    static RECT PlaceOf(HWND control);

    // What the window's Designer form says of every control, checked on the real controls: each stands
    // where the form puts it (a label grows to show its caption, a picture and a drop-down box's height
    // are their own), shows the form's hint, and takes no more characters than the form allows.
    template <typename Form> static void ExpectControlsAsTheFormSays(const win32::FormWindow& window) {
        for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
            const forms::ControlFacts& control = Form::kControls[index];
            SCOPED_TRACE(control.Name);
            const HWND handle = window.ControlHandle(static_cast<int>(index));
            const RECT place = PlaceOf(handle);
            EXPECT_EQ(place.left, control.Place.X);
            EXPECT_EQ(place.top, control.Place.Y);
            const LONG width = place.right - place.left;
            const LONG height = place.bottom - place.top;
            switch (control.Family) {
            case forms::ControlFamily::Picture:
                break;
            case forms::ControlFamily::Label:
                EXPECT_GE(width, control.Place.Width);
                EXPECT_EQ(height, control.Place.Height);
                break;
            case forms::ControlFamily::ComboBox:
                EXPECT_EQ(width, control.Place.Width);
                break;
            default:
                EXPECT_EQ(width, control.Place.Width);
                EXPECT_EQ(height, control.Place.Height);
                break;
            }
            const std::optional<std::string> hint =
                control.Hint[0] == '\0' ? std::nullopt : std::optional<std::string>(control.Hint);
            EXPECT_EQ(HintOver(window.Handle(), handle), hint);
            if (control.Limit > 0) {
                // A drop-down box's limit applies to what is typed into its edit part.
                const HWND edit =
                    control.Family == forms::ControlFamily::ComboBox ? GetWindow(handle, GW_CHILD) : handle;
                EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), control.Limit);
            }
        }
    }

    // Tab walks the controls in the form's order, passing over invisible and disabled ones; the radio
    // buttons of a frame are one stop, at the chosen one. After the last control the walk starts over.
    template <typename Form> static void ExpectTheFormsTabOrder(const win32::FormWindow& window) {
        std::vector<std::string> expected;
        HWND first = nullptr;
        bool inRadioGroup = false;
        for (const auto id : Form::kTabOrder) {
            const forms::ControlFacts& control = Form::kControls[static_cast<int>(id)];
            const HWND handle = window.ControlHandle(static_cast<int>(id));
            const bool radio = control.Family == forms::ControlFamily::RadioButton;
            const bool stops = IsWindowVisible(handle) != FALSE && IsWindowEnabled(handle) != FALSE;
            if (radio && !inRadioGroup && stops)
                expected.push_back("the chosen radio button");
            inRadioGroup = radio;
            if (!radio && stops)
                expected.push_back(control.Name);
            if (first == nullptr && stops &&
                (!radio || SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED))
                first = handle;
        }
        ASSERT_NE(first, nullptr);
        std::vector<std::string> walked;
        HWND handle = first;
        for (std::size_t step = 0; step < expected.size(); ++step) {
            std::string name = "<unknown>";
            for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
                if (window.ControlHandle(static_cast<int>(index)) != handle)
                    continue;
                const bool chosenRadio = Form::kControls[index].Family == forms::ControlFamily::RadioButton &&
                                         SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
                name = chosenRadio ? "the chosen radio button" : Form::kControls[index].Name;
            }
            walked.push_back(name);
            handle = GetNextDlgTabItem(window.Handle(), handle, FALSE);
        }
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(handle, first);
    }

    const std::vector<std::string>& Events() const { return m_desktop.Events(); }

    ScriptedDesktop m_desktop;
    ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    std::unique_ptr<Win32WindowMaker> m_maker;
    // The program's windows, as the program entry makes them.
    std::unique_ptr<forms::Program> m_program;
};

} // namespace testing
} // namespace pimalorvesta
