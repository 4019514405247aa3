// The Qt report window's flight plan note as this toolkit shows it. (The button, the drops and what the
// note says are shared scenarios.)
#include "WindowFixture.h"
#include "forms/SimBriefFetch.h"
#include "ui/qt/TForm2.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::WindowTest;

QString PlanFixture(const char* name) {
    return QString::fromStdString(std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name);
}

class FlightPlanWindowTest : public WindowTest {};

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

} // namespace
} // namespace pimalorvesta
