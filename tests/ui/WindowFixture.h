#pragma once

#include "QtPrinting.h"
#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "forms/ControlFacts.h"
#include "forms/Program.h"
#include "profile/PilotProfile.h"
#include "report/ReportLayout.h"
#include "ui/qt/WindowMaker.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {

class LogbookWindow;

namespace testing {

// The pilot every report-window test starts with.
inline constexpr const char* kPilotFile =
    "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n";

// The report windows always render this day, so report files can be compared byte for byte.
CalendarDate FixedToday();

// Each test gets a fresh working directory and its own pair of windows, created as the program entry
// creates them, driven with real mouse and key events, and destroyed afterwards.
class WindowTest : public TempWorkingDirTest {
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

    template <typename T> static T* InMain(const char* name) { return Find<T>(Main(), name); }
    template <typename T> static T* InReport(const char* name) { return Find<T>(Report(), name); }

    static QWidget* Main();
    static QWidget* Report();

    static void Click(QWidget* widget);
    // Types text key by key, any characters.
    static void Type(QWidget* widget, const QString& text);
    // Replaces the field's whole text by typing, as a user who selects all and types over it.
    static void TypeOver(QLineEdit* field, const QString& text);
    static void TypeOver(QComboBox* box, const QString& text);
    static void TypeOver(QPlainTextEdit* box, const QString& text);

    enum class Arrow { Up, Down };
    // Clicks the arrow of a 17 x 25 arrow control, checking that the click lands on that arrow.
    static void ClickArrow(QScrollBar* control, Arrow arrow, int times = 1);

    const std::vector<std::string>& Events() const { return m_desktop.Events(); }

    ScriptedDesktop m_desktop;
    ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    std::unique_ptr<QtWindowMaker> m_maker;
    // The program's windows, as the program entry makes them.
    std::unique_ptr<forms::Program> m_program;

    // What the window's Designer form says of every control, checked on the real widgets: each stands
    // where the form puts it (a picture takes its picture's size) and shows the form's hint, and fields
    // take the form's character limit (none: Qt's 32767).
    template <typename Form> static void ExpectControlsAsTheFormSays(QWidget* window) {
        for (const forms::ControlFacts& control : Form::kControls) {
            SCOPED_TRACE(control.Name);
            QWidget* widget = Find<QWidget>(window, control.Name);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->mapTo(window, QPoint(0, 0)), QPoint(control.Place.X, control.Place.Y));
            if (control.Family != forms::ControlFamily::Picture) {
                EXPECT_EQ(widget->size(), QSize(control.Place.Width, control.Place.Height));
            }
            EXPECT_EQ(widget->toolTip(), QString::fromLatin1(control.Hint));
            const int limit = control.Limit > 0 ? control.Limit : 32767;
            if (auto* field = qobject_cast<QLineEdit*>(widget)) {
                EXPECT_EQ(field->maxLength(), limit);
            }
            if (auto* box = qobject_cast<QComboBox*>(widget)) {
                EXPECT_EQ(box->lineEdit()->maxLength(), limit);
            }
        }
    }

    // Tab walks the controls in the form's order. Widgets that take no focus of their own (labels, the
    // combo boxes' inner line edits, the memos' viewports) are passed over.
    template <typename Form> static void ExpectTheFormsTabOrder(QWidget* window) {
        QStringList expected;
        for (const auto control : Form::kTabOrder)
            expected << QString::fromLatin1(Form::kControls[static_cast<int>(control)].Name);
        QStringList chain;
        QWidget* widget = Find<QWidget>(window, Form::kControls[static_cast<int>(Form::kTabOrder[0])].Name);
        ASSERT_NE(widget, nullptr);
        while (chain.size() < expected.size()) {
            if (widget->focusPolicy() != Qt::NoFocus && !widget->objectName().isEmpty() &&
                widget->parentWidget() != nullptr &&
                qobject_cast<QComboBox*>(widget->parentWidget()) == nullptr)
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        }
        EXPECT_EQ(chain, expected);
    }

private:
    template <typename T> static T* Find(QWidget* window, const char* name) {
        T* widget = window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
};

} // namespace testing
} // namespace pimalorvesta
