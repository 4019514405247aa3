// The Qt report window's flight plan wiring: the real button with the desktop's file answer, and real
// drop events on the window and on a field, reaching the presenter and showing its result.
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

// "From SimBrief" through the real window: the kept name, the fetch, the same fill and a note that
// names SimBrief.
// The note is read whole where it stands: a read-only box that wraps its lines and scrolls, clear of
// every other control. (What it says, and that New Report puts it away, is a shared scenario.)
TEST_F(FlightPlanWindowTest, NoteIsReadOnlyWrapsAndScrollsClearOfEveryOtherControl) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-lbs.xml").toStdString());
    Click(InReport<QPushButton>("FlightPlanButton"));
    ASSERT_EQ(Events().size(), 2u);
    auto* note = InReport<QPlainTextEdit>("FlightPlanNote");
    ASSERT_TRUE(note->isVisible());

    EXPECT_TRUE(note->isReadOnly());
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
