#include "WindowFixture.h"

#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/WindowMaker.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace pimalorvesta::testing {

CalendarDate FixedToday() {
    return {2024, 3, 9};
}

void WindowTest::TearDown() {
    DestroyWindows();
    TempWorkingDirTest::TearDown();
}

void WindowTest::DestroyWindows() {
    m_program.reset();
    m_maker.reset();
}

void WindowTest::StartProgram() {
    m_maker = std::make_unique<QtWindowMaker>();
    m_program = std::make_unique<forms::Program>(*m_maker, m_profile, m_desktop, m_numbers, FixedToday);
    m_program->Start();
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
}

LogbookWindow* WindowTest::MakeLogbook() {
    if (m_program == nullptr) {
        ADD_FAILURE() << "the program has not started";
        return nullptr;
    }
    m_program->Logbook();
    return TheLogbookWindow;
}

void WindowTest::StartReport() {
    WriteBytes("pilot.dat", kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain<QPushButton>("Button1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
}

QWidget* WindowTest::Main() {
    return Form1;
}

QWidget* WindowTest::Report() {
    return Form2;
}

void WindowTest::Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void WindowTest::Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Qt Test maps only ASCII to keys; other characters arrive as the text of a key without a code,
        // as an input method delivers them.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void WindowTest::TypeOver(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    Type(field, text);
}

void WindowTest::TypeOver(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    TypeOver(box->lineEdit(), text);
}

void WindowTest::TypeOver(QPlainTextEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    // Line breaks are typed as Enter, everything else character by character.
    const QStringList paragraphs = text.split(u'\n');
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        Type(box, paragraphs.at(i));
    }
}

void WindowTest::ClickArrow(QScrollBar* control, Arrow arrow, int times) {
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->size(), QSize(17, 25));
    const QPoint at(control->width() / 2, arrow == Arrow::Up ? 3 : control->height() - 4);
    QStyleOptionSlider option;
    option.initFrom(control);
    option.orientation = control->orientation();
    option.minimum = control->minimum();
    option.maximum = control->maximum();
    option.sliderPosition = control->sliderPosition();
    option.sliderValue = control->value();
    option.singleStep = control->singleStep();
    option.pageStep = control->pageStep();
    option.upsideDown = control->invertedAppearance();
    option.subControls = QStyle::SC_All;
    const QStyle::SubControl hit =
        control->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, control);
    ASSERT_EQ(hit, arrow == Arrow::Up ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace pimalorvesta::testing
