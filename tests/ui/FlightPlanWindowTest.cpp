// The Qt report window's flight plan wiring: the real button with the desktop's file answer, and real
// drop events on the window and on a field, reaching the presenter and showing its result.
#include "ScriptedFetcher.h"
#include "WindowFixture.h"
#include "forms/SimBriefFetch.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::WindowTest;
using Lines = std::vector<std::string>;

QString PlanFixture(const char* name) {
    return QString::fromStdString(std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name);
}

class FlightPlanWindowTest : public WindowTest {
protected:
    // A drag of files from a file manager, entered and dropped on target; whether it was taken.
    static bool DropFiles(QWidget* target, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // A file manager also offers the names as text, which a field would type in.
        data.setText(files.join('\n'));
        const QPoint middle = target->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    static QString Text(const char* field) { return InReport<QLineEdit>(field)->text(); }
};

TEST_F(FlightPlanWindowTest, ButtonAsksForAPlanAndFillsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    auto* button = InReport<QPushButton>("FlightPlanButton");
    EXPECT_EQ(button->text(), "Flight plan...");
    EXPECT_EQ(button->geometry(), QRect(600, 0, 129, 24));
    // "From a file" beside "From SimBrief".
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-kgs.xml").toStdString());

    Click(button);

    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].rfind("choice: Flight plan |", 0), 0u) << Events()[0];
    EXPECT_EQ(Events()[1].rfind("open file: Fill the report from a flight plan |", 0), 0u) << Events()[1];
    EXPECT_EQ(Text("Edit1"), "KMA412");
    EXPECT_EQ(Text("Edit2"), "148");
    EXPECT_EQ(InReport<QScrollBar>("NO_Scrollbar")->value(), 501 - 148);
    EXPECT_EQ(InReport<QComboBox>("AircraftBox")->currentText(), "AIRBUS A320");
    EXPECT_EQ(InReport<QPlainTextEdit>("Memo1")->toPlainText(),
              "SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA");
    EXPECT_EQ(Text("Edit7"), "860");
    EXPECT_EQ(Text("Edit8") + ":" + Text("Edit9"), "08:05");
    EXPECT_EQ(InReport<QScrollBar>("DThour_Scrollbar")->value(), 23 - 8);
    EXPECT_EQ(Text("Edit12") + ":" + Text("Edit13"), "09:15");
    EXPECT_EQ(Text("Edit10") + ":" + Text("Edit11"), "01:10");
    // The airline of the plan is not in airline.dat: the box keeps its entry.
    EXPECT_EQ(InReport<QComboBox>("Airlinebox")->currentText(), "KorMira Island Airways");
    EXPECT_EQ(Form2->windowTitle(), "Pimalorvesta");
}

// "From SimBrief" through the real window: the kept name, the fetch, the same fill and a note that
// names SimBrief.
TEST_F(FlightPlanWindowTest, ButtonOffersSimBriefAndFillsTheWindowFromIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    testing::ScriptedFetcher fetcher;
    Form2->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
    std::ifstream plan(PlanFixture("ofp-kgs.xml").toStdString(), std::ios::binary);
    fetcher.QueueAnswer(testing::ScriptedFetcher::Answer(
        200, std::string(std::istreambuf_iterator<char>(plan), std::istreambuf_iterator<char>())));
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromSimBrief);
    m_desktop.QueueAnswer(std::string("481516"));

    Click(InReport<QPushButton>("FlightPlanButton"));

    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1].rfind("ask: SimBrief |", 0), 0u) << Events()[1];
    EXPECT_EQ(Events()[2].rfind("wait: SimBrief |", 0), 0u) << Events()[2];
    EXPECT_EQ(fetcher.Addresses, Lines{"https://www.simbrief.com/api/xml.fetcher.php?userid=481516"});
    EXPECT_EQ(Text("Edit1"), "KMA412");
    EXPECT_EQ(Text("Edit8") + ":" + Text("Edit9"), "08:05");
    auto* note = InReport<QPlainTextEdit>("FlightPlanNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->toPlainText().startsWith("From your latest SimBrief flight plan:\n"))
        << note->toPlainText().toStdString();
    EXPECT_EQ(Form2->windowTitle(), "Pimalorvesta");
}

// The note is read whole where it stands: a read-only box of its own that wraps its lines and scrolls,
// clear of every other control, with no hint to read it in; New Report puts it away.
TEST_F(FlightPlanWindowTest, NoteIsReadWholeAndGoesWithNewReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    auto* note = InReport<QPlainTextEdit>("FlightPlanNote");
    EXPECT_FALSE(note->isVisible());
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-lbs.xml").toStdString());
    Click(InReport<QPushButton>("FlightPlanButton"));
    ASSERT_EQ(Events().size(), 2u);

    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->isReadOnly());
    EXPECT_EQ(note->toPlainText(),
              "From ofp-lbs.xml:\n"
              "The airline stayed, as AAL is not one of your airlines yet.\n"
              "The route was shortened to the field's 127 characters.\n"
              "Fuel used: 25453 lb of jet fuel = 3799 US gal at 6.7 lb per US gal.\n"
              "Filled: flight, no. aboard, aircraft, departure, destination, route, cruise "
              "speed, altitude, fuel in US gal, times in UTC.");
    EXPECT_TRUE(note->toolTip().isEmpty());
    EXPECT_EQ(note->geometry(), QRect(224, 28, 216, 64));
    // Wrapped at its width, nothing beside it; what is below its bottom scrolls into view.
    EXPECT_EQ(note->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(note->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(note->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(note->verticalScrollBar()->isVisible());
    for (QWidget* other : Form2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != note && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(note->geometry())) << other->objectName().toStdString();
        }
    }

    // Exit, then the main window's New Report, as the pilot starts the next report.
    Click(InReport<QPushButton>("Button2"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
    Click(InMain<QPushButton>("Button1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(note->toPlainText().isEmpty());
}

TEST_F(FlightPlanWindowTest, PlanDroppedOnTheWindowOrOnAFieldFillsTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_TRUE(DropFiles(Form2, {PlanFixture("xplane11.fms")}));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Text("Edit3"), "KAUS");
    EXPECT_EQ(Text("Edit4"), "KJFK");
    EXPECT_EQ(Text("Edit6"), "37000");

    // Dropped on the remarks box, whose own drops type text: the plan fills the report instead.
    auto* remarks = InReport<QPlainTextEdit>("Memo2");
    remarks->setPlainText("Smooth flight");
    ASSERT_TRUE(DropFiles(remarks->viewport(), {PlanFixture("ofp-lbs.xml")}));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(remarks->toPlainText(), "Smooth flight");
    EXPECT_EQ(Text("Edit1"), "AAL2417");
    EXPECT_EQ(Text("Edit3"), "KAUS AUSTIN-BERGSTROM INTL");

    // Two files at once: one error, and the fields stay.
    ASSERT_TRUE(
        DropFiles(InReport<QLineEdit>("Edit1"), {PlanFixture("ofp-kgs.xml"), PlanFixture("xplane11.fms")}));
    EXPECT_EQ(Events(),
              Lines{"error: Drop one flight plan at a time: 2 files were dropped, and the report was "
                    "left as it was."});
    EXPECT_EQ(Text("Edit1"), "AAL2417");
}

} // namespace
} // namespace pimalorvesta
