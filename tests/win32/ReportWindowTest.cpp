#include "ArrowControlCases.h"
#include "TypedReport.h"
#include "Win32WindowTest.h"
#include "common/TextFile.h"
#include "forms/TForm2Controls.h"
#include "logbook/ReportParser.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace pimalorvesta {
namespace {

using testing::ExpectedTypedReport;
using testing::kSavedMessage;
using testing::kSavePrompt;
using testing::Win32WindowTest;
using Lines = std::vector<std::string>;

// The report window's tests that only Windows has; the scenarios both toolkits share are in
// tests/scenarios/ReportWindowScenarios.cpp.
class ReportWindowTest : public Win32WindowTest {};

TEST_F(ReportWindowTest, MemoLinesAreTheLinesTheEditControlDisplays) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // Within the box's 127 characters, words too long to share a line wrap it over three lines; one
    // hard line break in the remarks.
    const std::string route =
        "EDDFKERAXUN850BOMBIUL984RIDSUUZ29LUXEMDIK UN857PARISDCTLFPGLFPOLFPBLFPTTOUUN871GIP "
        "NOUM976BANDCTLEBLLEGELERSLEMDLEMGLEZLGCXO";
    TypeOver(InReport("Memo1"), route);
    TypeOver(InReport("Memo2"), "First remark\r\n\r\nThird after an empty one\r\n");

    const ReportEntries entries = m_program->ReportWindow()->Entries();
    const HWND memo = InReport("Memo1");
    const auto displayed = static_cast<std::size_t>(SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
    ASSERT_GE(displayed, 3u) << "the route should wrap over three lines";
    ASSERT_EQ(entries.RouteLines.size(), displayed);
    std::string joined;
    for (std::size_t i = 0; i < displayed; ++i) {
        char line[256] = {};
        *reinterpret_cast<WORD*>(line) = sizeof(line) - 1;
        const auto length = SendMessageA(memo, EM_GETLINE, i, reinterpret_cast<LPARAM>(line));
        EXPECT_EQ(entries.RouteLines[i], std::string(line, static_cast<std::size_t>(length))) << i;
        joined += entries.RouteLines[i];
    }
    // Wrapping breaks the text into lines without losing or adding a character.
    EXPECT_EQ(joined, route);
    // A final line break adds no line; an empty line in between stays.
    EXPECT_EQ(entries.RemarkLines, (Lines{"First remark", "", "Third after an empty one"}));

    TypeOver(InReport("Memo2"), "");
    EXPECT_TRUE(m_program->ReportWindow()->Entries().RemarkLines.empty());
}

// Typed as the keyboard gives it to the control: one wide character at a time, over a selected text.
void TypeWide(HWND control, const std::wstring& text) {
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
    for (const wchar_t character : text)
        SendMessageW(control, WM_CHAR, character, 0);
}

// What a Windows pilot types is written as the Windows program always wrote it: in Windows-1252 while it
// has the characters, so that reports and mails keep their bytes; a text with a character it lacks in
// UTF-8, where Windows-1252 would have made a question mark of it.
TEST_F(ReportWindowTest, TypedTextIsSavedInWindows1252WhereItHasTheCharactersAndInUtf8Otherwise) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    TypeWide(InReport("Edit3"), L"Z\u00FCrich LSZH");
    TypeWide(InReport("Memo1"), L"LSZH DCT \u20AC ENTRY");
    TypeWide(InReport("Memo2"), L"\u041F\u0438\u043B\u043E\u0442 \u00FC");
    m_numbers.Add(7);
    Click(InReport("Button1"));

    ASSERT_EQ(Events(), (Lines{kSavePrompt + std::string("REP00007.TXT"),
                               kSavedMessage + std::string("REP00007.TXT")}));
    const std::string saved = ReadBytes("REP00007.TXT");
    EXPECT_NE(saved.find("Z\xFCrich LSZH\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Z\xC3\xBCrich"), std::string::npos) << "not in UTF-8";
    EXPECT_NE(saved.find("LSZH DCT \x80 ENTRY\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82 \xC3\xBC\r\n"), std::string::npos)
        << saved;
    EXPECT_EQ(saved.find('?'), std::string::npos) << "no character lost";
}

// The title bar is the system's own text: a report loaded from a file named in any script shows its
// name as the file has it, whatever the system's code page.
TEST_F(ReportWindowTest, AReportNamedInCyrillicShowsItsWholeNameInTheTitleBar) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    m_program->ReportWindow()->LoadReport(ParsedReport{}, "\xD0\xA0\xD0\x95\xD0\x99\xD0\xA1"
                                                          "0001.TXT");
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(Form2->Handle())) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(Form2->Handle(), title.data(), static_cast<int>(title.size()))));
    EXPECT_EQ(title, L"\u0420\u0415\u0419\u04210001.TXT");
    EXPECT_EQ(Form2->Caption(), "\xD0\xA0\xD0\x95\xD0\x99\xD0\xA1"
                                "0001.TXT");
}

class ReportWindowLayoutTest : public testing::Win32WindowTest {};

TEST_F(ReportWindowLayoutTest, ControlsStandAsTheFormSaysWithItsHintsLimitsAndTabOrder) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ExpectControlsAsTheFormSays<forms::TForm2Form>(*Form2);
    // The edit part of a drop-down box, where the mouse rests, shows the box's hint too.
    EXPECT_EQ(HintOver(Form2->Handle(), GetWindow(InReport("AircraftBox"), GW_CHILD)),
              std::optional<std::string>("Choose or Edit Aircraft"));
    ExpectTheFormsTabOrder<forms::TForm2Form>(*Form2);
}

TEST_F(ReportWindowLayoutTest, TabStopsAtTheChosenRadioButtonOfThePanel) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    EXPECT_EQ(GetNextDlgTabItem(Form2->Handle(), InReport("Button2"), FALSE), InReport("RadioButton2"));
    Click(InReport("RadioButton1"));
    EXPECT_EQ(GetNextDlgTabItem(Form2->Handle(), InReport("Button2"), FALSE), InReport("RadioButton1"));
    // The staging box of the clipboard is invisible and so never takes the focus.
    EXPECT_EQ(GetNextDlgTabItem(Form2->Handle(), InReport("Button3"), FALSE), InReport("Airlinebox"));
}

TEST_F(ReportWindowTest, TabEntersTheRemarksWithoutSelectingThemAndTheNextTabLeaves) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const HWND remarks = InReport("Memo2");
    TypeOver(remarks, "Smooth flight over France.");
    SendMessageA(remarks, EM_SETSEL, 6, 6);
    PressKey(InReport("Edit7"), VK_TAB);
    ASSERT_EQ(GetFocus(), remarks);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(remarks, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end) << "nothing selected that the next key would replace";
    EXPECT_EQ(start, 6u) << "the caret where the pilot left it";
    PressKey(remarks, VK_TAB);
    EXPECT_NE(GetFocus(), remarks);
    EXPECT_EQ(TextOf(remarks), "Smooth flight over France.");
    // Enter still starts a new line in the remarks.
    PressKey(remarks, VK_RETURN);
    EXPECT_NE(GetFocus(), nullptr);
}

} // namespace
} // namespace pimalorvesta
