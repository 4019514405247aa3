// The Win32 report window's flight plan wiring: the real button with the desktop's file answer, and a
// real HDROP in WM_DROPFILES, as the shell sends it, reaching the presenter and showing its result.
#include "FolderNames.h"
#include "ScriptedFetcher.h"
#include "Win32WindowTest.h"
#include "common/FileSystem.h"
#include "common/WideText.h"
#include "forms/SimBriefFetch.h"
#include "profile/LookupList.h"
#include "ui/win32/TForm2.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

namespace pimalorvesta {
namespace {

using testing::Win32WindowTest;
using Lines = std::vector<std::string>;

std::string PlanFixture(const std::string& name) {
    return std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name;
}

// The name Windows programs see for a file of the Linux file system under Wine.
std::string AsWindowsName(std::string name) {
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + name;
}

// Drops files on the window as the shell does: a DROPFILES block in global memory, which the window
// must hand back with DragFinish. The shell's names are wide; a program of old may drop narrow ones.
enum class DropNames { Narrow, Wide };
void DropFiles(HWND window, const std::vector<std::string>& files, DropNames kind = DropNames::Narrow) {
    std::string names;
    for (const std::string& file : files) {
        if (kind == DropNames::Narrow) {
            names += file + '\0';
        } else {
            const std::wstring wide = ToWide(file) + L'\0';
            names.append(reinterpret_cast<const char*>(wide.c_str()), wide.size() * sizeof(wchar_t));
        }
    }
    names.append(kind == DropNames::Narrow ? 1 : sizeof(wchar_t), '\0');
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = POINT{300, 200};
    drop->fNC = FALSE;
    drop->fWide = kind == DropNames::Wide;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

class FlightPlanWindowTest : public Win32WindowTest {};

// "From SimBrief" through the real window: the name asked and kept, the fetch, the same fill and a
// note that names SimBrief.
// The note is read whole where it stands: a read-only box that wraps its lines and scrolls, clear of
// every other control. (What it says, and that New Report puts it away, is a shared scenario.)
TEST_F(FlightPlanWindowTest, NoteIsReadOnlyWrapsAndScrollsClearOfEveryOtherControl) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-lbs.xml"));
    Click(InReport("FlightPlanButton"));
    ASSERT_EQ(Events().size(), 2u);
    const HWND note = InReport("FlightPlanNote");
    ASSERT_NE(IsWindowVisible(note), FALSE);

    const LONG_PTR style = GetWindowLongPtrA(note, GWL_STYLE);
    EXPECT_NE(style & ES_MULTILINE, 0);
    EXPECT_NE(style & ES_READONLY, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    EXPECT_EQ(style & (ES_AUTOHSCROLL | WS_HSCROLL), 0);
    // Wrapped at its width: more lines than the five the note has, each within the box.
    EXPECT_GT(SendMessageA(note, EM_GETLINECOUNT, 0, 0), 5);
    const RECT place = PlaceOf(note);
    for (HWND other = GetWindow(Form2->Handle(), GW_CHILD); other != nullptr;
         other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == note || IsWindowVisible(other) == FALSE)
            continue;
        RECT overlap{};
        const RECT otherPlace = PlaceOf(other);
        EXPECT_EQ(IntersectRect(&overlap, &place, &otherPlace), FALSE) << "the note covers a control";
    }
}

TEST_F(FlightPlanWindowTest, FilesDroppedFromTheShellFillTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    EXPECT_NE(GetWindowLongPtrA(Form2->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

    DropFiles(Form2->Handle(), {AsWindowsName(PlanFixture("xplane11.fms"))});
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(TextOf(InReport("Edit3")), "KAUS");
    EXPECT_EQ(TextOf(InReport("Edit4")), "KJFK");
    EXPECT_EQ(TextOf(InReport("Memo1")), "BOWIE LFK SAWED SIE");
    EXPECT_EQ(TextOf(InReport("FlightPlanNote")),
              "Filled from xplane11.fms: departure, destination, route, altitude.");

    DropFiles(Form2->Handle(),
              {AsWindowsName(PlanFixture("ofp-lbs.xml")), AsWindowsName(PlanFixture("ofp-kgs.xml"))});
    EXPECT_EQ(Events(),
              Lines{"error: Drop one flight plan at a time: 2 files were dropped, and the report was "
                    "left as it was."});
    EXPECT_EQ(TextOf(InReport("Edit3")), "KAUS");

    DropFiles(Form2->Handle(), {AsWindowsName(PlanFixture("malformed.xml"))});
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_NE(Events()[1].find("malformed.xml\": it is not well-formed XML"), std::string::npos)
        << Events()[1];
    EXPECT_EQ(TextOf(InReport("Edit3")), "KAUS");
}

// Started in a folder whose name a Western code page cannot spell, as a Windows user's documents
// folder may be called: the pilot's file there is read, and plans of such names are chosen or dropped.
class UnicodeFolderWindowTest : public Win32WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        const std::filesystem::path folder = Dir() / std::filesystem::u8path(GetParam());
        std::filesystem::create_directory(folder);
        std::filesystem::current_path(folder);
    }
};

TEST_P(UnicodeFolderWindowTest, ThePilotsFileIsReadAndPlansOfAnyNameFillTheReport) {
    const std::string folder = AbsoluteName(".");
    const std::string plan = PathInFolder(folder, std::string(GetParam()) + ".fms");
    std::filesystem::copy_file(PlanFixture("xplane11.fms"), std::filesystem::u8path(plan));
    const std::string brief = PathInFolder(folder, std::string(GetParam()) + ".xml");
    std::filesystem::copy_file(PlanFixture("ofp-kgs.xml"), std::filesystem::u8path(brief));

    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FALSE(IsShown(InMain("NewPilotBox"))) << "pilot.dat was not seen";
    Click(InMain("Button1"));
    ASSERT_TRUE(Form2->IsVisible());

    DropFiles(Form2->Handle(), {plan}, DropNames::Wide);
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(TextOf(InReport("Edit3")), "KAUS");

    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(brief);
    Click(InReport("FlightPlanButton"));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].substr(Events()[1].rfind(" | in ")), " | in " + folder)
        << "where the last plan came from";
    EXPECT_EQ(TextOf(InReport("Edit1")), "KMA412");
}

// A control's text as the system holds it, whatever the code page: what a screen reader or a copy
// of the text gets.
std::string WideTextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

// A name of such a script shows whole in the controls, read back as it was: a plan's file name in the
// note, a pilot's name from the profile; a name in Windows-1252 from the program of old shows as its
// code page says and goes back into the report as its own bytes.
TEST_P(UnicodeFolderWindowTest, NamesOfAnyScriptShowWholeInTheControls) {
    const std::string plan = std::string(GetParam()) + ".fms";
    std::filesystem::copy_file(PlanFixture("xplane11.fms"), std::filesystem::u8path(plan));
    WriteBytes("pilot.dat",
               std::string(GetParam()) + "\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain("Button1"));
    ASSERT_TRUE(Form2->IsVisible());
    EXPECT_EQ(WideTextOf(InReport("Label3")), GetParam());

    DropFiles(Form2->Handle(), {AbsoluteName(plan)}, DropNames::Wide);
    ASSERT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(WideTextOf(InReport("FlightPlanNote")),
              "Filled from " + plan + ": departure, destination, route, altitude.");

    // The aircraft list of the program of old, in Windows-1252.
    Form2->FillList(
        forms::TForm2Control::AircraftBox,
        {LookupLines::FromFileBytes("Dornier Do 228 \xE9t\xE9\r\nZeppelin \xFC\r\n"), "Zeppelin \xFC"});
    EXPECT_EQ(WideTextOf(InReport("AircraftBox")), "Zeppelin \xC3\xBC");
    EXPECT_EQ(Form2->Text(forms::TForm2Control::AircraftBox).Bytes, "Zeppelin \xFC");
    SendMessageW(InReport("AircraftBox"), CB_SETCURSEL, 0, 0);
    EXPECT_EQ(WideTextOf(InReport("AircraftBox")), "Dornier Do 228 \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Form2->Text(forms::TForm2Control::AircraftBox).Bytes, "Dornier Do 228 \xE9t\xE9");
}

INSTANTIATE_TEST_SUITE_P(Names, UnicodeFolderWindowTest, ::testing::ValuesIn(testing::kUnicodeFolderNames),
                         testing::ScriptOfFolderName);

} // namespace
} // namespace pimalorvesta
