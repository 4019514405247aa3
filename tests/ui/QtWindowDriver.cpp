#include "ScenarioTest.h"
#include "forms/ReportWindowBehaviour.h"
#include "forms/SimBriefFetch.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <iterator>

namespace pimalorvesta::testing {
namespace {

template <typename Form> const char* NameIn(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(Form::kControls)))
        return nullptr;
    return Form::kControls[index].Name;
}

// Memos hold their lines apart with "\n"; the scenarios write them as the report files do.
QString FromScenario(const std::string& text) {
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string ToScenario(const QString& text) {
    return QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8().toStdString();
}

QWidget* WindowOf(Window window) {
    QWidget* widget = window == Window::Main     ? static_cast<QWidget*>(Form1)
                      : window == Window::Report ? static_cast<QWidget*>(Form2)
                                                 : static_cast<QWidget*>(TheLogbookWindow);
    if (widget == nullptr)
        ADD_FAILURE() << "the window is not made";
    return widget;
}

QWidget* WidgetOf(Control control) {
    const char* name = control.window == Window::Main     ? NameIn<forms::TForm1Form>(control.index)
                       : control.window == Window::Report ? NameIn<forms::TForm2Form>(control.index)
                                                          : NameIn<forms::LogbookForm>(control.index);
    QWidget* window = WindowOf(control.window);
    QWidget* widget = name == nullptr || window == nullptr
                          ? nullptr
                          : window->findChild<QWidget*>(QString::fromLatin1(name));
    if (widget == nullptr)
        ADD_FAILURE() << "no control " << (name == nullptr ? "of that id" : name);
    return widget;
}

} // namespace

std::string ScenarioTest::ShortDateOfTheFixedDay() const {
    return "9 Mar 2024";
}

void ScenarioTest::TypeInto(Control control, const std::string& text) {
    QWidget* widget = WidgetOf(control);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        TypeOver(field, FromScenario(text));
    else if (auto* box = qobject_cast<QComboBox*>(widget))
        TypeOver(box, FromScenario(text));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        TypeOver(memo, FromScenario(text));
    else
        ADD_FAILURE() << "nothing to type into";
}

void ScenarioTest::TypeAndFinish(Control control, const std::string& text) {
    TypeInto(control, text);
    Press(control, Key::Enter);
}

void ScenarioTest::ClickOn(Control control) {
    if (QWidget* widget = WidgetOf(control))
        Click(widget);
}

void ScenarioTest::Press(Control control, Key key) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return;
    if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit() != nullptr)
        widget = box->lineEdit();
    widget->setFocus();
    const Qt::Key code = key == Key::Enter ? Qt::Key_Return : key == Key::Space ? Qt::Key_Space : Qt::Key_Tab;
    QTest::keyClick(widget, code);
}

void ScenarioTest::ClickArrowOf(Control control, ArrowDirection arrow, int times) {
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(control));
    ASSERT_NE(bar, nullptr) << "no arrow control";
    ClickArrow(bar, arrow == ArrowDirection::Up ? Arrow::Up : Arrow::Down, times);
}

std::string ScenarioTest::Read(Control control) {
    QWidget* widget = WidgetOf(control);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return ToScenario(field->text());
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return ToScenario(box->currentText());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return ToScenario(label->text());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return ToScenario(memo->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return ToScenario(button->text());
    ADD_FAILURE() << "no text to read";
    return {};
}

std::vector<std::string> ScenarioTest::ItemsOf(Control control) {
    std::vector<std::string> items;
    if (auto* box = qobject_cast<QComboBox*>(WidgetOf(control))) {
        for (int i = 0; i < box->count(); ++i)
            items.push_back(ToScenario(box->itemText(i)));
    } else {
        ADD_FAILURE() << "no drop-down box";
    }
    return items;
}

void ScenarioTest::Choose(Control control, int item) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(control));
    ASSERT_NE(box, nullptr) << "no drop-down box";
    ASSERT_TRUE(item >= 0 && item < box->count());
    // With the arrow keys, each of which picks an entry; the box shows the entry it was given, whichever
    // entry of the list is current, so a pick of the current one goes away and back.
    box->setFocus();
    if (box->currentIndex() == item)
        QTest::keyClick(box, item + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
    for (int i = 0; i <= box->count() && box->currentIndex() != item; ++i)
        QTest::keyClick(box, box->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), item);
}

int ScenarioTest::PositionOf(Control control) {
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(control));
    if (bar == nullptr) {
        ADD_FAILURE() << "no arrow control";
        return -1;
    }
    return bar->value();
}

bool ScenarioTest::IsChecked(Control control) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control));
    return button != nullptr && button->isChecked();
}

bool ScenarioTest::IsShown(Control control) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr && widget->isVisible();
}

bool ScenarioTest::IsEnabled(Control control) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr && widget->isEnabled();
}

bool ScenarioTest::HasFocus(Control control) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr && widget->window()->focusWidget() == widget;
}

bool ScenarioTest::IsShown(Window window) {
    QWidget* widget = WindowOf(window);
    return widget != nullptr && widget->isVisible();
}

std::string ScenarioTest::CaptionOf(Window window) {
    QWidget* widget = WindowOf(window);
    return widget == nullptr ? std::string() : widget->windowTitle().toStdString();
}

WindowSize ScenarioTest::ClientSizeOf(Window window) {
    QWidget* widget = WindowOf(window);
    return widget == nullptr ? WindowSize{-1, -1} : WindowSize{widget->width(), widget->height()};
}

void ScenarioTest::CloseByTitleBar(Window window) {
    QWidget* widget = WindowOf(window);
    ASSERT_NE(widget, nullptr);
    QCloseEvent close;
    QCoreApplication::sendEvent(widget->windowHandle(), &close);
}

void ScenarioTest::ExpectTheProgramGoesOnWith(Window window) {
    QWidget* widget = WindowOf(window);
    // Closing hides the window and the program keeps it, not even deleted later. (That a closed window
    // does not end the event loop, the main window's tests run the loop to see.)
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(widget));
    EXPECT_FALSE(widget != nullptr && widget->testAttribute(Qt::WA_DeleteOnClose));
}

Place ScenarioTest::PlaceOf(Control control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return {-1, -1, -1, -1};
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return {at.x(), at.y(), widget->width(), widget->height()};
}

std::optional<std::string> ScenarioTest::HintOf(Control control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr || widget->toolTip().isEmpty())
        return std::nullopt;
    return widget->toolTip().toStdString();
}

void ScenarioTest::FetchSimBriefPlansWith(HttpsFetcher& fetcher) {
    m_program->ReportBehaviour()->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
}

void ScenarioTest::OpenLogbook() {
    ClickOn(In(forms::TForm1Control::Button5));
    ASSERT_NE(TheLogbookWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow));
    QTRY_VERIFY_WITH_TIMEOUT(!TheLogbookWindow->Presenter().Reading(), 60000);
}

const void* ScenarioTest::LogbookWindowMade() {
    return TheLogbookWindow;
}

void ScenarioTest::ActivateLogbook() {
    ASSERT_NE(TheLogbookWindow, nullptr);
    TheLogbookWindow->Presenter().Activated();
    QTRY_VERIFY_WITH_TIMEOUT(!TheLogbookWindow->Presenter().Reading(), 60000);
}

std::vector<std::string> ScenarioTest::CellsOf(LogbookColumn column) {
    std::vector<std::string> cells;
    const QAbstractItemModel* model =
        TheLogbookWindow == nullptr ? nullptr : TheLogbookWindow->Table()->model();
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
        cells.push_back(model->index(row, static_cast<int>(column)).data().toString().toStdString());
    return cells;
}

void ScenarioTest::ClickHeaderOf(LogbookColumn column) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    QHeaderView* header = TheLogbookWindow->Table()->horizontalHeader();
    const int section = static_cast<int>(column);
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

void ScenarioTest::ClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    QTableView* table = TheLogbookWindow->Table();
    const QPoint centre = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void ScenarioTest::DoubleClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    QTableView* table = TheLogbookWindow->Table();
    const QPoint centre = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

std::vector<MonthBar> ScenarioTest::ChartBars() {
    return TheLogbookWindow == nullptr ? std::vector<MonthBar>() : TheLogbookWindow->ChartBars();
}

namespace {

QDialog* ShownReportDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("ReportText") && window->isVisible())
            return qobject_cast<QDialog*>(window);
    }
    return nullptr;
}

} // namespace

std::optional<WindowDriver::ShownReport> ScenarioTest::ShownReportWindow() {
    // A double click opens the window from the event loop: it is given that turn; none shown is an
    // answer too.
    static_cast<void>(QTest::qWaitFor([] { return ShownReportDialog() != nullptr; }, 1000));
    QDialog* shown = ShownReportDialog();
    if (shown == nullptr)
        return std::nullopt;
    const QPlainTextEdit* text = shown->findChild<QPlainTextEdit*>();
    return ShownReport{shown->windowTitle().toStdString(),
                       text == nullptr ? std::string() : ToScenario(text->toPlainText())};
}

void ScenarioTest::CloseShownReportWindow() {
    QDialog* shown = ShownReportDialog();
    ASSERT_NE(shown, nullptr);
    shown->close();
    QTRY_VERIFY(ShownReportDialog() == nullptr);
}

bool ScenarioTest::RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        QTest::qWait(10);
    }
    return done();
}

forms::SimulatorPanel& ScenarioTest::SimulatorPanel() {
    return m_program->ReportBehaviour()->Simulator();
}

} // namespace pimalorvesta::testing
