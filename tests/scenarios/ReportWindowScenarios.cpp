// The report window's scenarios, the same on every toolkit: compiled into the Qt window tests and into
// the Win32 window tests, each driving its own windows through its ScenarioTest.
#include "ArrowControlCases.h"
#include "ReportWindowScenario.h"
#include "TypedReport.h"
#include "common/TextFile.h"
#include "forms/TForm1Controls.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ArrowDirection;
using testing::ControlNamed;
using testing::ExpectedTypedReport;
using testing::In;
using testing::Key;
using testing::kSavedMessage;
using testing::kSavePrompt;
using testing::ReportWindowScenario;
using testing::Window;
using Lines = std::vector<std::string>;
using Main = forms::TForm1Control;
using Report = forms::TForm2Control;

// The file's bytes as expected after FillReport. The default fuel is the amount FillReport types;
// a scenario that types another amount afterwards passes that one.
std::string FileReport(const std::string& name, const std::string& fuel = "1200") {
    return JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, name, fuel));
}

// The same entries in the clipboard's layout, which is kept apart from the file's, so the two
// texts are not interchangeable.
std::string ClipboardReport(const std::string& name, const std::string& fuel = "1200") {
    return JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, name, fuel));
}

TEST_F(ReportWindowScenario, NewReportShowsAFreshReportWindowInsteadOfTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(StartReport());

    EXPECT_TRUE(IsShown(Window::Report));
    EXPECT_FALSE(IsShown(Window::Main));
    EXPECT_EQ(Caption(), "Pimalorvesta");
    EXPECT_EQ(ClientSizeOf(Window::Report), (testing::WindowSize{736, 479}));
    // A fresh report starts with the focus on Save.
    EXPECT_TRUE(HasFocus(In(Report::Button1)));
    EXPECT_EQ(Read(In(Report::Label3)), "Jane Doe");
    EXPECT_EQ(Read(In(Report::Label23)), "4711");
    // The day in the short format of the locale the tests pin.
    EXPECT_EQ(Read(In(Report::Label5)), ShortDateOfTheFixedDay());
    for (const Report clock :
         {Report::Edit8, Report::Edit9, Report::Edit12, Report::Edit13, Report::Edit10, Report::Edit11})
        EXPECT_EQ(Read(In(clock)), "00") << forms::TForm2Form::kControls[static_cast<int>(clock)].Name;
    EXPECT_EQ(Read(In(Report::Edit14)), "0");
    EXPECT_EQ(Read(In(Report::Edit2)), "1");
    EXPECT_TRUE(IsChecked(In(Report::RadioButton2)));
    EXPECT_FALSE(IsChecked(In(Report::RadioButton1)));
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Cessna");
    EXPECT_EQ(Read(In(Report::Airlinebox)), "KorMira Island Airways");
    EXPECT_FALSE(IsShown(In(Report::ClpInhalt)));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowScenario, ArrowControlsStepAndWrapOrStopAtBothEnds) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    for (const testing::ArrowControlCase& c : testing::ArrowControlCases()) {
        SCOPED_TRACE(c.control);
        const testing::Control control = ControlNamed(Window::Report, c.control);
        // The steps of one control build on each other: each starts at the position the step
        // before it left, so their order in the table counts.
        for (const testing::ArrowStep& step : c.steps) {
            ClickArrowOf(control, step.up ? ArrowDirection::Up : ArrowDirection::Down, step.times);
            EXPECT_EQ(Read(ControlNamed(Window::Report, c.field)), step.shown);
            // The position is checked besides the text, since the two can part: a control may run
            // against the number it shows, or stand still while the field changes.
            EXPECT_EQ(PositionOf(control), step.position);
        }
    }
}

TEST_F(ReportWindowScenario, EnrouteTimeFollowsEveryTimeChange) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control hours = In(Report::Edit10);
    const testing::Control minutes = In(Report::Edit11);

    // Departure 22:50, arrival 01:10.
    ClickArrowOf(In(Report::DThour_Scrollbar), ArrowDirection::Down, 2);
    // Both clocks start at 00. Two hour clicks down wrap to 22 and ten minute clicks down wrap to
    // 50. The minutes take no hour with them when they wrap, so the hour is still 22 below.
    ClickArrowOf(In(Report::DTmin_Scrollbar), ArrowDirection::Down, 10);
    ClickArrowOf(In(Report::AThour_ScrollBar), ArrowDirection::Up, 1);
    ClickArrowOf(In(Report::ATmin_ScrollBar), ArrowDirection::Up, 10);
    EXPECT_EQ(Read(In(Report::Edit8)), "22");
    EXPECT_EQ(Read(In(Report::Edit9)), "50");
    EXPECT_EQ(Read(In(Report::Edit12)), "01");
    EXPECT_EQ(Read(In(Report::Edit13)), "10");
    // The arrival is earlier on the clock than the departure, so it counts as the next day: 1:10
    // plus 24 hours is 25:10, less 22:50 gives 2:20.
    EXPECT_EQ(Read(hours), "02");
    EXPECT_EQ(Read(minutes), "20");

    // Two hours ahead at the destination.
    ClickArrowOf(In(Report::TZ_scrollbar), ArrowDirection::Up, 2);
    // The destination's clock is two hours ahead, so two of the 2:20 hours are only the difference
    // between the clocks, and 0:20 is left.
    EXPECT_EQ(Read(hours), "00");
    EXPECT_EQ(Read(minutes), "20");

    // The minutes can be typed over; a single digit is padded, and the next change recalculates.
    TypeInto(minutes, "7");
    EXPECT_EQ(Read(minutes), "07");
    TypeInto(minutes, "");
    EXPECT_EQ(Read(minutes), "00");
    ClickArrowOf(In(Report::TZ_scrollbar), ArrowDirection::Down, 2);
    // The calculation starts from the clocks and the time difference, not from what the fields
    // show, so the minutes typed over are lost and 2:20 is back.
    EXPECT_EQ(Read(hours), "02");
    EXPECT_EQ(Read(minutes), "20");
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowScenario, TypedCountMovesTheAboardControlWithoutRewritingIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control aboard = In(Report::Edit2);
    const testing::Control control = In(Report::NO_Scrollbar);

    TypeInto(aboard, "499");
    EXPECT_EQ(Read(aboard), "499");
    // The control runs against the count: its position is 501 less the number aboard, so 499
    // stands at 2 and 500, the most it steps to, at 1.
    EXPECT_EQ(PositionOf(control), 2);
    ClickArrowOf(control, ArrowDirection::Up);
    EXPECT_EQ(Read(aboard), "500");
    ClickArrowOf(control, ArrowDirection::Up);
    // At the upper end another click changes nothing; the count stops and does not wrap.
    EXPECT_EQ(Read(aboard), "500");
    EXPECT_EQ(PositionOf(control), 1);

    TypeInto(aboard, "012");
    // The text is read as 12, which puts the control at 501 - 12 = 489, but the field keeps its
    // leading zero. Writing the number back would change the text under the pilot's hands while
    // typing.
    EXPECT_EQ(Read(aboard), "012");
    EXPECT_EQ(PositionOf(control), 489);
    // Text that is no count leaves the control where it is; the next step replaces it.
    TypeInto(aboard, "x");
    EXPECT_EQ(PositionOf(control), 489);
    ClickArrowOf(control, ArrowDirection::Down);
    // The step goes from the position kept, 489, to 490, which is 501 - 490 = 11 aboard. The "x"
    // plays no part in it.
    EXPECT_EQ(Read(aboard), "11");
}

TEST_F(ReportWindowScenario, SaveAsksForTheDrawnNameAndWritesTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // The number the program will draw for the file name: 7 becomes REP00007. No answer is queued
    // for the dialog, which then takes the name it proposes.
    m_numbers.Add(7);
    ClickOn(In(Report::Button1));

    EXPECT_EQ(Events(), (Lines{kSavePrompt + std::string("REP00007.QVP"),
                               kSavedMessage + std::string("REP00007.QVP")}));
    EXPECT_EQ(Caption(), "REP00007.QVP");
    EXPECT_EQ(ReadBytes("REP00007.QVP"), FileReport("REP00007.QVP"));
    // Saving also adds the typed aircraft and airline to their list files, after the entries
    // already there.
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\nBoeing 737\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nKormira Inland Post\r\n");
    // Save alone leaves the clipboard untouched; only Copy and Send fill it.
    EXPECT_FALSE(m_desktop.Clipboard().has_value());
}

TEST_F(ReportWindowScenario, CaptionShowsTheDrawnNameWhileTheSaveDialogIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    WriteBytes("REP00007.QVP", "taken");
    // The file written above holds the name for 7, so that draw is passed over and 9 gives the
    // name.
    m_numbers.Add(7);
    m_numbers.Add(9);
    std::string captionWhileAsked;
    // The caption has to be read while the dialog is up. Read after the click, it could not show
    // whether the name was set before the dialog or after it.
    m_desktop.WhileNextDialogIsOpen([&] { captionWhileAsked = Caption(); });
    // An answer without a value is the pilot cancelling the dialog.
    m_desktop.QueueAnswer(std::nullopt);
    ClickOn(In(Report::Button1));

    EXPECT_EQ(Events(), Lines{kSavePrompt + std::string("REP00009.QVP")});
    EXPECT_EQ(captionWhileAsked, "REP00009.QVP");
    EXPECT_EQ(Caption(), "REP00009.QVP");
}

TEST_F(ReportWindowScenario, CancelledSaveKeepsTheDrawnNameForTheNextAttempt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer(std::nullopt);
    ClickOn(In(Report::Button1));

    EXPECT_EQ(Events(), Lines{kSavePrompt + std::string("REP00007.QVP")});
    // The caption keeps the drawn name although nothing was saved under it.
    EXPECT_EQ(Caption(), "REP00007.QVP");
    EXPECT_FALSE(std::filesystem::exists("REP00007.QVP"));
    // The lists learn before the dialog.
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\nBoeing 737\r\n");

    // No second draw: the script holds no number for one.
    m_desktop.QueueAnswer("REP00007.QVP");
    ClickOn(In(Report::Button1));
    // Events still holds the prompt of the cancelled attempt, so the same prompt is expected twice
    // and the saved message once.
    EXPECT_EQ(Events(),
              (Lines{kSavePrompt + std::string("REP00007.QVP"), kSavePrompt + std::string("REP00007.QVP"),
                     kSavedMessage + std::string("REP00007.QVP")}));
    // One draw served both attempts: the name belongs to the report from its first draw on,
    // whether or not the save went through.
    EXPECT_EQ(m_numbers.Draws(), 1u);
    EXPECT_TRUE(std::filesystem::exists("REP00007.QVP"));
}

TEST_F(ReportWindowScenario, CopySavesANewReportFirstAndThenRebuildsFromTheFields) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    ClickOn(In(Report::Button3));

    // The file comes before the clipboard, because the copied text carries the report's name and a
    // new report has none until it is drawn for the save.
    EXPECT_EQ(Events(), (Lines{kSavePrompt + std::string("REP00007.QVP"),
                               kSavedMessage + std::string("REP00007.QVP"), "clipboard"}));
    ASSERT_TRUE(m_desktop.Clipboard().has_value());
    EXPECT_EQ(*m_desktop.Clipboard(), ClipboardReport("REP00007.QVP"));

    // Already named: no dialog, and the clipboard shows the fields as they are now.
    TypeInto(In(Report::Edit7), "1300");
    ClickOn(In(Report::Button3));
    // Three events from the first copy and a single one now: neither a prompt nor a saved message
    // came with it.
    EXPECT_EQ(Events().size(), 4u);
    EXPECT_EQ(Events().back(), "clipboard");
    EXPECT_EQ(*m_desktop.Clipboard(), ClipboardReport("REP00007.QVP", "1300"));
    // The file still has the fuel of the first save. Copying a report that has its name does not
    // write the file again, so the clipboard may be ahead of it.
    EXPECT_EQ(ReadBytes("REP00007.QVP"), FileReport("REP00007.QVP"));
}

TEST_F(ReportWindowScenario, SendSavesCopiesTellsThePilotAndOpensTheMailToTheOfficeInTheFile) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // The address is read from pilot.dat at the moment of sending, not from the profile in memory.
    WriteBytes("pilot.dat", "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    m_numbers.Add(7);
    ClickOn(In(Report::Button4));

    // The mail is opened last, when the clipboard is filled and the pilot has been told to paste.
    // The body in the address is empty for that reason, and the blanks of the subject are written
    // as %20.
    EXPECT_EQ(Events(),
              (Lines{kSavePrompt + std::string("REP00007.QVP"), kSavedMessage + std::string("REP00007.QVP"),
                     "clipboard", "message: Goto Body and press CTRL-V !",
                     "open: mailto:desk@kormira.example?Subject=Flight%20Report%20REP00007.QVP&body="}));
    EXPECT_EQ(*m_desktop.Clipboard(), ClipboardReport("REP00007.QVP"));
}

TEST_F(ReportWindowScenario, SendWithCancelledSaveStillCopiesAndMailsTheDrawnName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer(std::nullopt);
    ClickOn(In(Report::Button4));

    // Cancelling the dialog leaves out only the saved message; the copy, the advice and the mail
    // follow as usual, under the name drawn for the dialog.
    EXPECT_EQ(Events(),
              (Lines{kSavePrompt + std::string("REP00007.QVP"), "clipboard",
                     "message: Goto Body and press CTRL-V !",
                     "open: mailto:office@example.org?Subject=Flight%20Report%20REP00007.QVP&body="}));
    EXPECT_FALSE(std::filesystem::exists("REP00007.QVP"));
    ASSERT_TRUE(m_desktop.Clipboard().has_value());
    EXPECT_EQ(*m_desktop.Clipboard(), ClipboardReport("REP00007.QVP"));
}

TEST_F(ReportWindowScenario, ReportFileThatCannotBeWrittenIsReportedAndTheWindowCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    // There is no folder of that name, so the file cannot be opened for writing.
    m_desktop.QueueAnswer("missing/REP00007.QVP");
    ClickOn(In(Report::Button4));

    // A failed write ends the sending, unlike a cancelled dialog: after the prompt comes the error
    // and then nothing, neither the clipboard nor the mail.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0], kSavePrompt + std::string("REP00007.QVP"));
    EXPECT_EQ(Events()[1].rfind("error: ", 0), 0u) << Events()[1];
    EXPECT_NE(Events()[1].find("REP00007.QVP"), std::string::npos) << Events()[1];
    EXPECT_FALSE(m_desktop.Clipboard().has_value());
    EXPECT_TRUE(IsShown(Window::Report));

    // No number and no answer are queued for this second try. It succeeds because the report kept
    // its drawn name, which the dialog proposes again.
    ClickOn(In(Report::Button1));
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00007.QVP"));
    EXPECT_EQ(ReadBytes("REP00007.QVP"), FileReport("REP00007.QVP"));
}

TEST_F(ReportWindowScenario, SaveAsksBeforeReplacingAFileThisReportDidNotWrite) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // Kept to compare with later: the profile has to come through byte for byte.
    const std::string profileBytes = ReadBytes("pilot.dat");
    m_numbers.Add(7);

    // The pilot types pilot.dat into the dialog and answers No: the profile stays.
    m_desktop.QueueAnswer("pilot.dat");
    // The answer to the question whether the existing file may be replaced.
    m_desktop.QueueYesNo(false);
    ClickOn(In(Report::Button1));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].rfind("question: Save Report | ", 0), 0u) << Events()[1];
    EXPECT_NE(Events()[1].find("pilot.dat"), std::string::npos) << Events()[1];
    EXPECT_EQ(ReadBytes("pilot.dat"), profileBytes);
    // The refused pilot.dat does not become the report's name; the drawn one stays for the next
    // attempt.
    EXPECT_EQ(Caption(), "REP00007.QVP");

    // The drawn name, kept after that, is taken meanwhile by a file copied in.
    WriteBytes("REP00007.QVP", "a report of another pilot\r\n");
    ClickOn(In(Report::Button1));
    // Two more events, the prompt and the question, which is the fourth. No answer was queued for
    // that question, and it counts as No: the other pilot's file stays as it is.
    ASSERT_EQ(Events().size(), 4u);
    EXPECT_NE(Events()[3].find("REP00007.QVP"), std::string::npos) << Events()[3];
    EXPECT_EQ(ReadBytes("REP00007.QVP"), "a report of another pilot\r\n");

    // Yes replaces it; saving again under its own name asks nothing.
    m_desktop.QueueYesNo(true);
    ClickOn(In(Report::Button1));
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00007.QVP"));
    EXPECT_EQ(ReadBytes("REP00007.QVP"), FileReport("REP00007.QVP"));
    // Remembers where the events of the last save begin, so that only those are compared below. A
    // question among them would make the lists differ.
    const std::size_t before = Events().size();
    TypeInto(In(Report::Edit7), "1300");
    ClickOn(In(Report::Button1));
    EXPECT_EQ(
        Lines(Events().begin() + static_cast<std::ptrdiff_t>(before), Events().end()),
        (Lines{kSavePrompt + std::string("REP00007.QVP"), kSavedMessage + std::string("REP00007.QVP")}));
    // Saving again writes the whole report anew from the fields, here with the changed fuel.
    EXPECT_EQ(ReadBytes("REP00007.QVP"), FileReport("REP00007.QVP", "1300"));
}

TEST_F(ReportWindowScenario, ClosingByExitOrByTheTitleBarHidesTheWindowAndShowsTheMainWindow) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Both ways run in one program, so the second round also shows that New Report opens the
    // window again after the first way closed it.
    const std::pair<const char*, bool> ways[] = {{"Exit", true}, {"title bar", false}};
    for (const auto& [way, byExit] : ways) {
        SCOPED_TRACE(way);
        ClickOn(In(Main::Button1));
        ASSERT_TRUE(IsShown(Window::Report));
        ASSERT_FALSE(IsShown(Window::Main));
        // Exit is a button inside the window, while the title bar closes it from outside; both
        // have to end in the same state.
        if (byExit)
            ClickOn(In(Report::Button2));
        else
            CloseByTitleBar(Window::Report);
        EXPECT_TRUE(IsShown(Window::Main));
        EXPECT_FALSE(IsShown(Window::Report));
        ExpectTheProgramGoesOnWith(Window::Report);
    }
}

TEST_F(ReportWindowScenario, SecondNewReportKeepsTheEntriesAndDrawsANewName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    ClickOn(In(Report::Button1));
    ASSERT_EQ(Caption(), "REP00007.QVP");
    // Exit and then New Report, within the same run of the program.
    ClickOn(In(Report::Button2));
    ClickOn(In(Main::Button1));

    // The caption is the program's name again: the report's own name is dropped, while the entries
    // checked below are kept.
    EXPECT_EQ(Caption(), "Pimalorvesta");
    EXPECT_EQ(Read(In(Report::Edit1)), "0050");
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Boeing 737");
    EXPECT_EQ(Read(In(Report::Memo2)), "Smooth flight.\r\nLanded on 27R.");
    EXPECT_TRUE(IsChecked(In(Report::RadioButton1)));
    EXPECT_EQ(Read(In(Report::Edit8)), "01");
    EXPECT_EQ(Read(In(Report::Edit2)), "3");

    // The old number is taken now, so the draw goes on to a free one.
    m_numbers.Add(7);
    // REP00007.QVP exists since the first save, so the scripted 7 is drawn and passed over, and 9
    // is used.
    m_numbers.Add(9);
    ClickOn(In(Report::Button1));
    EXPECT_EQ(Events().back(), kSavedMessage + std::string("REP00009.QVP"));
    EXPECT_EQ(Caption(), "REP00009.QVP");
    // Apart from its name the second report equals the first, as no entry was changed in between.
    EXPECT_EQ(ReadBytes("REP00009.QVP"), FileReport("REP00009.QVP"));
}

TEST_F(ReportWindowScenario, BoxesListSortedEntriesAndTheReportTakesTheOneChosen) {
    WriteBytes("planes.dat", "Piper\r\nBeech\r\ncessna\r\n");
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control aircraft = In(Report::AircraftBox);
    // The order ignores case. Sorted by bytes, "cessna" would come last, because small letters
    // stand after capitals.
    EXPECT_EQ(ItemsOf(aircraft), (Lines{"Beech", "cessna", "Piper"}));
    // The box starts with the first entry of the sorted list, not with the first line of the file,
    // which is Piper.
    EXPECT_EQ(Read(aircraft), "Beech");

    // Choosing an entry puts it into the box's text, which the report takes.
    Choose(aircraft, 2);
    // Entries are counted from 0, so 2 is the third, Piper.
    EXPECT_EQ(Read(aircraft), "Piper");
    EXPECT_EQ(ItemsOf(aircraft).size(), 3u);
    m_numbers.Add(7);
    ClickOn(In(Report::Button1));
    EXPECT_NE(ReadBytes("REP00007.TXT").find("\r\nAircraft: Piper\r\n"), std::string::npos);
}

TEST_F(ReportWindowScenario, UnreadableListFileIsReportedAndEndsTheCreationSequence) {
    // A directory in the file's place cannot be read as a list, which makes the first load fail.
    std::filesystem::create_directory("planes.dat");
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // A single error for planes.dat: the airline list is not loaded after it, and its box stays
    // empty although its file is fine.
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("planes.dat"), std::string::npos) << Events()[0];
    // Both lists were seeded before the first load failed; neither box was filled.
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    EXPECT_TRUE(ItemsOf(In(Report::AircraftBox)).empty());
    EXPECT_TRUE(ItemsOf(In(Report::Airlinebox)).empty());
    // The member number is shown all the same, so the failed list does not cost the profile.
    EXPECT_EQ(Read(In(Report::Label23)), "4711");
}

// Typed key by key, the aboard field takes three digits: the keys beyond them are refused.
TEST_F(ReportWindowScenario, AboardFieldKeepsTheFirstThreeDigitsTyped) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // Sent as single keys, so that the field's limit applies to each: 1, 2 and 3 go in, 4 and 5
    // are refused.
    TypeKeysOver(In(Report::Edit2), "12345");
    EXPECT_EQ(Read(In(Report::Edit2)), "123");
}

// Typed text stays as typed: no completion from "Piper" or "cessna", no new entry and nothing else done
// on Enter, and no more characters than the box takes.
TEST_F(ReportWindowScenario, BoxesKeepTypedTextAndAddNothingOnEnter) {
    WriteBytes("planes.dat", "Piper\r\nBeech\r\ncessna\r\n");
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // "Pi" is the beginning of an entry; a box that completes what is typed would turn it into
    // "Piper".
    TypeKeysOver(In(Report::AircraftBox), "Pi");
    Press(In(Report::AircraftBox), Key::Enter);
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Pi");
    // Differs from the entry "cessna" only in its capital. A box that looks for a match without
    // regard to case would put the entry's spelling in place of the typed one.
    TypeKeysOver(In(Report::AircraftBox), "Cessna");
    Press(In(Report::AircraftBox), Key::Enter);
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Cessna");
    EXPECT_EQ(ItemsOf(In(Report::AircraftBox)).size(), 3u);

    TypeKeysOver(In(Report::AircraftBox), std::string(45, 'W'));
    // 45 keys are sent and the box takes 40, so the last five are refused.
    EXPECT_EQ(Read(In(Report::AircraftBox)), std::string(40, 'W'));
    TypeKeysOver(In(Report::Airlinebox), "A new airline");
    Press(In(Report::Airlinebox), Key::Enter);
    // Only the seeded airline is listed; the typed one has not joined it.
    EXPECT_EQ(ItemsOf(In(Report::Airlinebox)).size(), 1u);
    EXPECT_EQ(Read(In(Report::Airlinebox)), "A new airline");
    // The text after the check is put together only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Events().empty()) << "Enter in a box saved, copied or asked: " << Events().front();
    EXPECT_TRUE(IsShown(Window::Report));
}

// The route box takes 127 characters typed: typing into a full box changes nothing and leaves the cursor
// where it was; with room for three, only the first three typed stay and the text after them is kept; a
// paste is cut the same way.
TEST_F(ReportWindowScenario, RouteBoxTakesAtMost127CharactersAndKeepsTheCursorWhereTyping) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control route = In(Report::Memo1);
    // The first 127 of the 130 keys fill the box; the last three are refused.
    TypeKeysAtTheCursor(route, std::string(130, 'x'));
    EXPECT_EQ(Read(route), std::string(127, 'x'));

    PutCursorAt(route, 10);
    TypeKeysAtTheCursor(route, "AB");
    // A full box must not make room by dropping characters at its end, so "AB" leaves the text as
    // it was and the cursor at 10.
    EXPECT_EQ(Read(route), std::string(127, 'x'));
    EXPECT_EQ(CursorOf(route), 10);

    // Takes out the three characters behind the cursor: 124 are left, 10 before it and 114 after
    // it.
    for (int i = 0; i < 3; ++i)
        Press(route, Key::Delete);
    TypeKeysAtTheCursor(route, "ABCDE");
    // "ABC" fills the box up again, 10 + 3 + 114 = 127; "D" and "E" are refused, and the 114
    // characters behind the cursor are still there.
    EXPECT_EQ(Read(route), std::string(10, 'x') + "ABC" + std::string(114, 'x'));
    EXPECT_EQ(CursorOf(route), 13);

    // Takes out "ABC" and two more characters before it. The cursor moves from 13 to 8 and 122
    // characters are left, which gives room for five.
    for (int i = 0; i < 5; ++i)
        Press(route, Key::Backspace);
    PasteAtTheCursor(route, "1234567");
    // Of the seven pasted characters the first five go in, 8 + 5 + 114 = 127. The paste is cut to
    // the room there is, not refused as a whole.
    EXPECT_EQ(Read(route), std::string(8, 'x') + "12345" + std::string(114, 'x'));
}

// The box's own list, opened by its arrow, offers the sorted entries; a click on one picks it and
// closes the list, and the box keeps its entries.
TEST_F(ReportWindowScenario, DropDownListOffersTheSortedEntriesAndPicksOne) {
    WriteBytes("planes.dat", "Piper\r\nBeech\r\ncessna\r\n");
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control aircraft = In(Report::AircraftBox);
    EXPECT_EQ(OpenListOf(aircraft), (std::optional<Lines>{{"Beech", "cessna", "Piper"}}));
    // Ends the scenario here if the list is not open, as the click that follows needs an entry to
    // land on.
    ASSERT_TRUE(ListIsOpen(aircraft));
    ASSERT_NO_FATAL_FAILURE(ClickInOpenListOf(aircraft, 2));
    EXPECT_FALSE(ListIsOpen(aircraft));
    EXPECT_EQ(Read(aircraft), "Piper");
    // Picking an entry leaves the list complete; the one picked is not taken out of it.
    EXPECT_EQ(ItemsOf(aircraft).size(), 3u);
}

TEST_F(ReportWindowScenario, EnterOnAFocusedButtonPressesIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_TRUE(IsShown(Window::Report));
    // Enter goes to Exit itself. The focus of a fresh report is on Save, which would have asked
    // for a file name and left the window open.
    Press(In(Report::Button2), Key::Enter);
    EXPECT_FALSE(IsShown(Window::Report)) << "Exit closed the window";
    EXPECT_TRUE(IsShown(Window::Main));
}

} // namespace
} // namespace pimalorvesta
