// The Win32 report window's flight plan as only this toolkit has it: the note's edit control, narrow
// names in a real HDROP, and folders and plans named in any script. (The button, the shell's drops and
// what the note says are shared scenarios.)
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

class FlightPlanWindowTest : public Win32WindowTest {};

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

// A program of old drops narrow names, in the system's code page: they fill the report as the shell's
// wide ones do. (The drops themselves are a shared scenario.)
TEST_F(FlightPlanWindowTest, NarrowNamesDroppedByAProgramOfOldFillTheReportToo) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    DropFiles(Form2->Handle(), POINT{300, 200}, {AsWindowsName(PlanFixture("xplane11.fms"))},
              DropNames::Narrow);
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(TextOf(InReport("Edit3")), "KAUS");
    EXPECT_EQ(TextOf(InReport("FlightPlanNote")),
              "Filled from xplane11.fms: departure, destination, route, altitude.");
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

    DropFiles(Form2->Handle(), POINT{300, 200}, {plan}, DropNames::Wide);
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

    DropFiles(Form2->Handle(), POINT{300, 200}, {AbsoluteName(plan)}, DropNames::Wide);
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
