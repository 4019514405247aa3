/*
 * Tests what only the Qt report window has to show: how it files a report when its lists cannot be
 * saved, how a wrapped route and texts in the Windows code page reach the file and the clipboard,
 * and how its controls look and take keys and the focus. Each test starts the program through the
 * fixture, works the controls by name, and then compares files in the working directory, the test
 * desktop's clipboard and the log of events. That log grows through a whole test, so a check on
 * one action has to cut out its own part. A report number must be added before the first save, as
 * the file's name comes from it.
 */
#include "ArrowControlCases.h"
#include "ReportWindowScenario.h"
#include "TypedReport.h"
#include "WindowFixture.h"
#include "common/TextFile.h"
#include "forms/TForm2Controls.h"
#include "ui/qt/MemoLines.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ExpectedTypedReport;
using testing::kSavedMessage;
using testing::kSavePrompt;
using testing::WindowTest;
using Lines = std::vector<std::string>;

// The report window's tests that only Qt has; the scenarios both toolkits share are in
// tests/scenarios/ReportWindowScenarios.cpp.
class ReportWindowTest : public testing::ReportWindowScenario {};

// The events that are error boxes.
Lines Errors(const Lines& events) {
    // Keeps the order of the log. Searching backwards from position 0 can match only at the start,
    // so a message that merely mentions "error: " further on is not taken.
    Lines errors;
    for (const std::string& event : events) {
        if (event.rfind("error: ", 0) == 0)
            errors.push_back(event);
    }
    return errors;
}

// A failure to learn must not stop the report: each action has to give one error box that names
// both files, then do its work as usual.
TEST_F(ReportWindowTest, ListThatCannotLearnIsReportedOncePerActionAndTheReportIsFiledAllTheSame) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // planes.dat cannot be read, airline.dat cannot be written (a file of the kernel's: read-only
    // even for root).
    std::filesystem::remove("planes.dat");
    // A directory under the file's name makes reading fail for any user, whereas taking away the
    // read permission would not stop root.
    std::filesystem::create_directory("planes.dat");
    std::filesystem::remove("airline.dat");
    // The old file has to go first: a link cannot be created where something already stands.
    std::filesystem::create_symlink("/proc/version", "airline.dat");
    // One number serves all three actions: the first saves the report as REP00007.QVP, and the
    // later ones keep that name.
    m_numbers.Add(7);

    // The order is part of the test. The copy comes first, while the report is still new and must
    // be saved on the way; the send comes last and neither asks nor saves again.
    const struct {
        const char* button;
        const char* what;
        Lines after; // the events after the error box
    } actions[] = {
        {"Button3",
         "copy of a new report: it saves, then copies; both learn",
         {kSavePrompt + std::string("REP00007.QVP"), kSavedMessage + std::string("REP00007.QVP"),
          "clipboard"}},
        {"Button1",
         "save",
         {kSavePrompt + std::string("REP00007.QVP"), kSavedMessage + std::string("REP00007.QVP")}},
        {"Button4",
         "send",
         {"clipboard", "message: Goto Body and press CTRL-V !",
          "open: mailto:office@example.org?Subject=Flight%20Report%20REP00007.QVP&body="}},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.what);
        // Remembers how long the log was, so that only the events of this click are looked at.
        const std::size_t before = Events().size();
        Click(InReport<QPushButton>(action.button));
        const Lines events(Events().begin() + static_cast<std::ptrdiff_t>(before), Events().end());
        // Has to stop the test on failure: the lines below take the first event, which an empty
        // log does not have.
        ASSERT_EQ(Errors(events).size(), 1u) << "one error box per action";
        EXPECT_EQ(events.front().rfind("error: ", 0), 0u) << events.front();
        EXPECT_NE(events.front().find("planes.dat"), std::string::npos) << events.front();
        EXPECT_NE(events.front().find("airline.dat"), std::string::npos) << events.front();
        // With the first event cut off, the rest must match exactly, so the error box comes before
        // the work and nothing else slips in.
        EXPECT_EQ(Lines(events.begin() + 1, events.end()), action.after);
        EXPECT_EQ(ReadBytes("REP00007.QVP"),
                  JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP")));
        // Holds after the plain save too, which does not touch the clipboard: it still has the
        // text from the copy before.
        EXPECT_EQ(*m_desktop.Clipboard(),
                  JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, "REP00007.QVP")));
    }
    // The directory must survive: learning may not replace what it could not read.
    EXPECT_TRUE(std::filesystem::is_directory("planes.dat"));
    EXPECT_EQ(Caption(), "REP00007.QVP");
}

// The report has two lines for the route however many the box shows: the first displayed line goes
// into Route1, all the others together into Route2.
TEST_F(ReportWindowTest, RouteWrappedOverThreeLinesKeepsEveryCharacterInTwoReportLines) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    const QString route = QStringLiteral("EDDF SID MARUN DCT UNOKO UN869 LUXEM UT10 VESAN DCT PAS UN491 "
                                         "LUSAR DCT OKASI OKASI1W ILS RWY 27R FOR LANDING AT LFPG");
    ASSERT_LE(route.size(), 127);
    QPlainTextEdit* memo = InReport<QPlainTextEdit>("Memo1");
    TypeOver(memo, route);
    const QStringList displayed = DisplayedMemoLines(*memo);
    // The wrap depends on the font, so this makes sure that there is a third line to join; with
    // only two, the test would pass without proving anything.
    ASSERT_GE(displayed.size(), 3) << "the route must wrap beyond two lines for this test";

    m_numbers.Add(7);
    Click(InReport<QPushButton>("Button1"));
    const Lines file = ReadTextLines("REP00007.QVP");
    // The same number of lines as in an ordinary report: the longer route adds none. It also
    // guards the fixed indexes below.
    ASSERT_EQ(file.size(), ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP").size());
    EXPECT_EQ(file[19], "Route1  : " + displayed[0].toStdString());
    // "Route1  : " and "Route2  : " are ten characters each, which is what the substr(10) below
    // cuts off before the two halves are joined.
    ASSERT_EQ(file[20].rfind("Route2  : ", 0), 0u);
    // A soft wrap keeps its blank at the end of the line, so the two lines hold the route exactly:
    // nothing lost, no blank doubled or added.
    EXPECT_EQ(QString::fromStdString(file[19].substr(10) + file[20].substr(10)), route);
    // The line after the route stands where it always does, so nothing was pushed down.
    EXPECT_EQ(file[21], "Speed   : 450");
}

TEST_F(ReportWindowTest, TextFromWindowsFilesShowsRightAndGoesBackOutByteForByte) {
    // The files hold one byte per character in the Windows code page: \xfc is the u with two dots,
    // which in UTF-8 would be the two bytes \xc3\xbc. On its own \xfc is not valid UTF-8, so the
    // program has to notice the difference.
    WriteBytes("pilot.dat",
               "J\xfcrgen M\xfcller\r\nKMA042\r\n4711\r\nj@example.org\r\noffice@example.org\r\n");
    WriteBytes("airline.dat", "KorMira Island Airways\r\nD\xfcsseldorf Air\r\n");
    // The text is split after \x84 because a hex escape takes in all hex digits that follow, and
    // the F of "Flyer" is one.
    WriteBytes("planes.dat", "Cessna\r\nB\xe4ren \x84"
                             "Flyer\x93\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain<QPushButton>("Button1"));
    QComboBox* airline = InReport<QComboBox>("Airlinebox");
    QComboBox* aircraft = InReport<QComboBox>("AircraftBox");

    EXPECT_EQ(InReport<QLabel>("Label3")->text(), QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller"));
    // The box shows the second of the file's two entries without a pick; the first report below is
    // made with it.
    EXPECT_EQ(airline->currentText(), QString::fromUtf8("D\xc3\xbcsseldorf Air"));
    EXPECT_EQ(aircraft->currentText(), QString::fromUtf8("B\xc3\xa4ren \xe2\x80\x9e"
                                                         "Flyer\xe2\x80\x9c"));
    EXPECT_EQ(aircraft->itemText(1), "Cessna");

    // Picked and unedited: the file's bytes reach the report, the clipboard and the lists unchanged.
    m_numbers.Add(7);
    Click(InReport<QPushButton>("Button3"));
    const std::string reportFile = ReadBytes("REP00007.TXT");
    for (const char* line : {"\r\nD\xfcsseldorf Air\r\n", "\r\nName    : J\xfcrgen M\xfcller\r\n",
                             "\r\nAircraft: B\xe4ren \x84"
                             "Flyer\x93\r\n"})
        EXPECT_NE(reportFile.find(line), std::string::npos) << line;
    // These three bytes are the replacement character in UTF-8, the trace that remains when a byte
    // was decoded wrongly and written out again.
    EXPECT_EQ(reportFile.find("\xef\xbf\xbd"), std::string::npos);
    EXPECT_NE(m_desktop.Clipboard()->find("\r\n   D\xfcsseldorf Air\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nD\xfcsseldorf Air\r\n");
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\nB\xe4ren \x84"
                                       "Flyer\x93\r\n");

    // Typed to show the same as an entry: that entry, its bytes, no duplicate.
    TypeOver(airline, QString::fromUtf8("D\xc3\xbcsseldorf Air"));
    Click(InReport<QPushButton>("Button3"));
    // Typing gave Unicode, yet the old byte \xfc comes out: the text was matched with the entry by
    // what it shows, and the entry's own bytes were used.
    EXPECT_NE(m_desktop.Clipboard()->find("\r\n   D\xfcsseldorf Air\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nD\xfcsseldorf Air\r\n");

    // Typed anew: UTF-8, learned once.
    TypeOver(airline, QString::fromUtf8("K\xc3\xb6ln Air"));
    TypeOver(InReport<QLineEdit>("Edit4"), QString::fromUtf8("Z\xc3\xbcrich"));
    Click(InReport<QPushButton>("Button3"));
    // The second click shows that a name learned by the first is not added again.
    Click(InReport<QPushButton>("Button3"));
    EXPECT_NE(m_desktop.Clipboard()->find("\r\n   K\xc3\xb6ln Air\r\n"), std::string::npos);
    EXPECT_NE(m_desktop.Clipboard()->find("\r\nDestin. : Z\xc3\xbcrich\r\n"), std::string::npos);
    // One clipboard text now holds both encodings: the typed names in UTF-8 and the pilot's name
    // with the byte from its file. Each part keeps its own bytes, and nothing converts the whole.
    EXPECT_NE(m_desktop.Clipboard()->find("\r\nName    : J\xfcrgen M\xfcller\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nD\xfcsseldorf Air\r\nK\xc3\xb6ln Air\r\n");
    EXPECT_TRUE(Errors(Events()).empty());
}

// The expected values come from the form's table, the same one that names the controls, so a
// change to the form needs no change here.
TEST_F(ReportWindowTest, ControlsStandAsTheFormSaysWithItsHintsLimitsAndTabOrder) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ExpectControlsAsTheFormSays<forms::TForm2Form>(Form2);
    ExpectTheFormsTabOrder<forms::TForm2Form>(Form2);
    EXPECT_EQ(Form2->size(),
              QSize(forms::TForm2Form::kWindow.ClientWidth, forms::TForm2Form::kWindow.ClientHeight));
}

TEST_F(ReportWindowTest, ClockFieldsAreReadOnlyButTheEnrouteMinutesAndTheSmallPrintIsBold) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit12", "Edit13", "Edit14"})
        EXPECT_TRUE(InReport<QLineEdit>(name)->isReadOnly()) << name;
    // The two lists together cover Edit1 to Edit14; Edit11 is the one field between the read-only
    // ones that takes typing.
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit11"})
        EXPECT_FALSE(InReport<QLineEdit>(name)->isReadOnly()) << name;
    EXPECT_TRUE(InReport<QLineEdit>("Edit4")->font().bold());
    EXPECT_EQ(InReport<QLabel>("Label3")->font().pixelSize(), 9);
    EXPECT_TRUE(InReport<QLabel>("Label3")->font().bold());
    EXPECT_EQ(Form2->font().pixelSize(), 13);
    // The window itself is shown here, so the memo is hidden in its own right and not because of
    // its parent.
    EXPECT_FALSE(InReport<QPlainTextEdit>("ClpInhalt")->isVisible());
}

TEST_F(ReportWindowTest, AltWithALetterTypesNothingIntoTheFieldsAndAltGrStillTypes) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    auto* remarks = InReport<QPlainTextEdit>("Memo2");
    TypeOver(remarks, "France.");
    auto* route = InReport<QPlainTextEdit>("Memo1");
    TypeOver(route, "LFPG");
    auto* fuel = InReport<QLineEdit>("Edit7");
    TypeOver(fuel, "12");
    auto* aircraft = InReport<QComboBox>("AircraftBox");
    TypeOver(aircraft, "Dash");
    // The box is represented by its inner line edit, which is what takes the typing.
    for (QWidget* field : std::initializer_list<QWidget*>{remarks, route, fuel, aircraft->lineEdit()}) {
        field->setFocus();
        // With the cursor at the end and nothing selected, a letter that got through would be
        // added, turning "12" into "12s", and the checks below would see it.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(remarks->toPlainText(), "France.");
    EXPECT_EQ(route->toPlainText(), "LFPG");
    EXPECT_EQ(fuel->text(), "12");
    EXPECT_EQ(aircraft->currentText(), "Dash");
    // What Windows sends for AltGr, Ctrl+Alt, types its character.
    QTest::keyClick(fuel, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(fuel->text(), "12@");
}

// The frame is one shared object that follows the focus: it wraps the arrow control that has it
// and lets go when the focus moves to an ordinary field.
TEST_F(ReportWindowTest, AnArrowControlShowsWhenItHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // A widget has the focus in Qt's sense only in the active window, so the checks below would
    // fail if the desktop had not got that far.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    auto* hours = InReport<QScrollBar>("DThour_Scrollbar");
    hours->setFocus();
    QTRY_VERIFY(hours->hasFocus());
    auto* frame = Form2->findChild<QFocusFrame*>(QStringLiteral("ArrowFocusFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->widget(), hours);
    QTRY_VERIFY(frame->isVisible());
    // The frame must surround the control on all sides, or it would be hidden behind it in part.
    EXPECT_TRUE(frame->geometry().contains(hours->geometry()));
    // Edit1 is no arrow control, so the frame must not move on to it but end up with no widget and
    // out of sight.
    InReport<QLineEdit>("Edit1")->setFocus();
    QTRY_VERIFY(frame->widget() == nullptr);
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
} // namespace pimalorvesta
