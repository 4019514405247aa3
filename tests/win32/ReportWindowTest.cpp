#include "ArrowControlCases.h"
#include "TypedReport.h"
#include "Win32WindowTest.h"
#include "common/TextFile.h"
#include "forms/TForm2Controls.h"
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

class ReportWindowTest : public Win32WindowTest {
protected:
    void FillReport() {
        for (const testing::TypedText& typed : testing::TypedReportTexts()) {
            std::string text;
            for (const std::string& line : typed.lines)
                text += (text.empty() ? "" : "\r\n") + line;
            TypeOver(InReport(typed.control), text);
        }
        for (const testing::ArrowClicks& arrows : testing::TypedReportArrows())
            ClickArrow(InReport(arrows.control), arrows.up ? Arrow::Up : Arrow::Down, arrows.times);
        Click(InReport(testing::kTypedReportRulesButton));
        ASSERT_EQ(TextOf(InReport("Edit10")), testing::kTypedReportEnrouteHours);
        ASSERT_EQ(TextOf(InReport("Edit11")), testing::kTypedReportEnrouteMinutes);
    }

    static std::string Caption() { return Form2->Caption(); }
};

TEST_F(ReportWindowTest, NewReportShowsAFreshReportWindowInsteadOfTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(StartReport());

    EXPECT_TRUE(Form2->IsVisible());
    EXPECT_FALSE(Form1->IsVisible());
    EXPECT_EQ(Caption(), "Pimalorvesta");
    const SIZE client = ClientSize(Form2->Handle());
    EXPECT_EQ(client.cx, 736);
    EXPECT_EQ(client.cy, 479);
    EXPECT_EQ(TextOf(InReport("Label3")), "Jane Doe");
    EXPECT_EQ(TextOf(InReport("Label23")), "4711");
    // The day in the short format of the locale the tests pin.
    EXPECT_EQ(TextOf(InReport("Label5")), "3/9/2024");
    for (const char* name : {"Edit8", "Edit9", "Edit12", "Edit13", "Edit10", "Edit11"})
        EXPECT_EQ(TextOf(InReport(name)), "00") << name;
    EXPECT_EQ(TextOf(InReport("Edit14")), "0");
    EXPECT_EQ(TextOf(InReport("Edit2")), "1");
    EXPECT_EQ(SendMessageA(InReport("RadioButton2"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(InReport("RadioButton1"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(TextOf(InReport("AircraftBox")), "Cessna");
    EXPECT_EQ(TextOf(InReport("Airlinebox")), "KorMira Island Airways");
    EXPECT_FALSE(IsShown(InReport("ClpInhalt")));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowTest, ArrowControlsStepAndWrapOrStopAtBothEnds) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    for (const testing::ArrowControlCase& c : testing::ArrowControlCases()) {
        SCOPED_TRACE(c.control);
        const HWND control = InReport(c.control);
        for (const testing::ArrowStep& step : c.steps) {
            ClickArrow(control, step.up ? Arrow::Up : Arrow::Down, step.times);
            EXPECT_EQ(TextOf(InReport(c.field)), step.shown);
            EXPECT_EQ(PositionOf(control), step.position);
        }
    }
}

TEST_F(ReportWindowTest, EnrouteTimeFollowsEveryTimeChange) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const HWND hours = InReport("Edit10");
    const HWND minutes = InReport("Edit11");

    // Departure 22:50, arrival 01:10.
    ClickArrow(InReport("DThour_Scrollbar"), Arrow::Down, 2);
    ClickArrow(InReport("DTmin_Scrollbar"), Arrow::Down, 10);
    ClickArrow(InReport("AThour_ScrollBar"), Arrow::Up, 1);
    ClickArrow(InReport("ATmin_ScrollBar"), Arrow::Up, 10);
    EXPECT_EQ(TextOf(InReport("Edit8")), "22");
    EXPECT_EQ(TextOf(InReport("Edit9")), "50");
    EXPECT_EQ(TextOf(InReport("Edit12")), "01");
    EXPECT_EQ(TextOf(InReport("Edit13")), "10");
    EXPECT_EQ(TextOf(hours), "02");
    EXPECT_EQ(TextOf(minutes), "20");

    // Two hours ahead at the destination.
    ClickArrow(InReport("TZ_scrollbar"), Arrow::Up, 2);
    EXPECT_EQ(TextOf(hours), "00");
    EXPECT_EQ(TextOf(minutes), "20");

    // The minutes can be typed over; a single digit is padded, and the next change recalculates.
    TypeOver(minutes, "7");
    EXPECT_EQ(TextOf(minutes), "07");
    TypeOver(minutes, "");
    EXPECT_EQ(TextOf(minutes), "00");
    ClickArrow(InReport("TZ_scrollbar"), Arrow::Down, 2);
    EXPECT_EQ(TextOf(hours), "02");
    EXPECT_EQ(TextOf(minutes), "20");
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowTest, TypedCountMovesTheAboardControl) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const HWND aboard = InReport("Edit2");
    const HWND control = InReport("NO_Scrollbar");

    TypeOver(aboard, "499");
    EXPECT_EQ(TextOf(aboard), "499");
    EXPECT_EQ(PositionOf(control), 2);
    ClickArrow(control, Arrow::Up);
    EXPECT_EQ(TextOf(aboard), "500");
    ClickArrow(control, Arrow::Up);
    EXPECT_EQ(TextOf(aboard), "500");
    EXPECT_EQ(PositionOf(control), 1);

    TypeOver(aboard, "012");
    EXPECT_EQ(TextOf(aboard), "012");
    EXPECT_EQ(PositionOf(control), 489);
    // Text that is no count leaves the control where it is; the next step replaces it.
    TypeOver(aboard, "x");
    EXPECT_EQ(PositionOf(control), 489);
    ClickArrow(control, Arrow::Down);
    EXPECT_EQ(TextOf(aboard), "11");
}

TEST_F(ReportWindowTest, MemoLinesAreTheLinesTheEditControlDisplays) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // Within the box's 127 characters, words too long to share a line wrap it over three lines; one
    // hard line break in the remarks.
    const std::string route =
        "EDDFKERAXUN850BOMBIUL984RIDSUUZ29LUXEMDIK UN857PARISDCTLFPGLFPOLFPBLFPTTOUUN871GIP "
        "NOUM976BANDCTLEBLLEGELERSLEMDLEMGLEZLGCXO";
    TypeOver(InReport("Memo1"), route);
    TypeOver(InReport("Memo2"), "First remark\r\n\r\nThird after an empty one\r\n");

    const ReportEntries entries = Form2->Presenter().Entries();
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
    EXPECT_TRUE(Form2->Presenter().Entries().RemarkLines.empty());
}

TEST_F(ReportWindowTest, SaveAsksForTheDrawnNameAndWritesTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    Click(InReport("Button1"));

    EXPECT_EQ(Events(), (Lines{kSavePrompt + std::string("REP00007.QVP"),
                               kSavedMessage + std::string("REP00007.QVP")}));
    EXPECT_EQ(Caption(), "REP00007.QVP");
    EXPECT_EQ(ReadBytes("REP00007.QVP"),
              JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP")));
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\nBoeing 737\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nKormira Inland Post\r\n");
    EXPECT_FALSE(m_desktop.Clipboard().has_value());
}

TEST_F(ReportWindowTest, CancelledSaveKeepsTheDrawnNameForTheNextAttempt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer(std::nullopt);
    Click(InReport("Button1"));

    EXPECT_EQ(Events(), Lines{kSavePrompt + std::string("REP00007.QVP")});
    EXPECT_EQ(Caption(), "REP00007.QVP");
    EXPECT_FALSE(std::filesystem::exists("REP00007.QVP"));

    m_desktop.QueueAnswer("REP00007.QVP");
    Click(InReport("Button1"));
    EXPECT_EQ(m_numbers.Draws(), 1u);
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00007.QVP"));
    EXPECT_TRUE(std::filesystem::exists("REP00007.QVP"));
}

TEST_F(ReportWindowTest, CopySavesANewReportFirstAndThenRebuildsFromTheFields) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    Click(InReport("Button3"));

    EXPECT_EQ(Events(), (Lines{kSavePrompt + std::string("REP00007.QVP"),
                               kSavedMessage + std::string("REP00007.QVP"), "clipboard"}));
    ASSERT_TRUE(m_desktop.Clipboard().has_value());
    EXPECT_EQ(*m_desktop.Clipboard(),
              JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, "REP00007.QVP")));

    // Already named: no dialog, and the clipboard shows the fields as they are now.
    TypeOver(InReport("Edit7"), "1300");
    Click(InReport("Button3"));
    EXPECT_EQ(Events().size(), 4u);
    EXPECT_EQ(Events().back(), "clipboard");
    EXPECT_EQ(*m_desktop.Clipboard(),
              JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, "REP00007.QVP", "1300")));
}

TEST_F(ReportWindowTest, SendSavesCopiesTellsThePilotAndOpensTheMail) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    WriteBytes("pilot.dat", "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    m_numbers.Add(7);
    Click(InReport("Button4"));

    EXPECT_EQ(Events(),
              (Lines{kSavePrompt + std::string("REP00007.QVP"), kSavedMessage + std::string("REP00007.QVP"),
                     "clipboard", "message: Goto Body and press CTRL-V !",
                     "open: mailto:desk@kormira.example?Subject=Flight%20Report%20REP00007.QVP&body="}));
    EXPECT_EQ(*m_desktop.Clipboard(),
              JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, "REP00007.QVP")));
}

TEST_F(ReportWindowTest, SendWithCancelledSaveStillCopiesAndMailsTheDrawnName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer(std::nullopt);
    Click(InReport("Button4"));

    EXPECT_EQ(Events(),
              (Lines{kSavePrompt + std::string("REP00007.QVP"), "clipboard",
                     "message: Goto Body and press CTRL-V !",
                     "open: mailto:office@example.org?Subject=Flight%20Report%20REP00007.QVP&body="}));
    EXPECT_FALSE(std::filesystem::exists("REP00007.QVP"));
}

TEST_F(ReportWindowTest, ReportFileThatCannotBeWrittenIsReportedAndTheWindowCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer("missing/REP00007.QVP");
    Click(InReport("Button4"));

    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0], kSavePrompt + std::string("REP00007.QVP"));
    EXPECT_EQ(Events()[1].rfind("error: ", 0), 0u) << Events()[1];
    EXPECT_NE(Events()[1].find("REP00007.QVP"), std::string::npos) << Events()[1];
    EXPECT_FALSE(m_desktop.Clipboard().has_value());
    EXPECT_TRUE(Form2->IsVisible());

    Click(InReport("Button1"));
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00007.QVP"));
    EXPECT_EQ(ReadBytes("REP00007.QVP"),
              JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP")));
}

TEST_F(ReportWindowTest, ExitAndTheCloseBoxHideTheWindowAndShowTheMainWindow) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::pair<const char*, void (*)()> ways[] = {
        {"Exit", [] { Click(InReport("Button2")); }},
        {"close box", [] { SendMessageA(Form2->Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const auto& [way, closeWindow] : ways) {
        SCOPED_TRACE(way);
        Click(InMain("Button1"));
        ASSERT_TRUE(Form2->IsVisible());
        ASSERT_FALSE(Form1->IsVisible());
        closeWindow();
        EXPECT_TRUE(Form1->IsVisible());
        EXPECT_FALSE(Form2->IsVisible());
        EXPECT_TRUE(IsWindow(Form2->Handle()));
        EXPECT_FALSE(TakeQuitMessage());
    }
}

TEST_F(ReportWindowTest, SecondNewReportKeepsTheEntriesAndDrawsANewName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    Click(InReport("Button1"));
    ASSERT_EQ(Caption(), "REP00007.QVP");
    Click(InReport("Button2"));
    Click(InMain("Button1"));

    EXPECT_EQ(Caption(), "Pimalorvesta");
    EXPECT_EQ(TextOf(InReport("Edit1")), "0050");
    EXPECT_EQ(TextOf(InReport("AircraftBox")), "Boeing 737");
    EXPECT_EQ(TextOf(InReport("Memo2")), "Smooth flight.\r\nLanded on 27R.");
    EXPECT_EQ(SendMessageA(InReport("RadioButton1"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TextOf(InReport("Edit8")), "01");
    EXPECT_EQ(TextOf(InReport("Edit2")), "3");

    m_numbers.Add(7);
    m_numbers.Add(9);
    Click(InReport("Button1"));
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00009.QVP"));
    EXPECT_EQ(ReadBytes("REP00009.QVP"),
              JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, "REP00009.QVP")));
}

TEST_F(ReportWindowTest, BoxesListTheEntriesInTheListsOrder) {
    WriteBytes("planes.dat", "Piper\r\nBeech\r\ncessna\r\n");
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const HWND aircraft = InReport("AircraftBox");
    Lines items;
    const auto count = SendMessageA(aircraft, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char item[64] = {};
        SendMessageA(aircraft, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        items.push_back(item);
    }
    EXPECT_EQ(items, (Lines{"Beech", "cessna", "Piper"}));
    EXPECT_EQ(TextOf(aircraft), "Beech");

    // Choosing an entry puts it into the box's text, which the report takes.
    SendMessageA(aircraft, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(TextOf(aircraft), "Piper");
    EXPECT_EQ(Form2->Presenter().Entries().Aircraft, "Piper");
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

TEST_F(ReportWindowTest, EnterOnAFocusedButtonPressesIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_TRUE(Form2->IsVisible());
    PressKey(InReport("Button2"), VK_RETURN);
    EXPECT_FALSE(Form2->IsVisible()) << "Exit closed the window";
    EXPECT_TRUE(Form1->IsVisible());
}

} // namespace
} // namespace pimalorvesta
