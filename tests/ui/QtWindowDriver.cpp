/*
 * Carries out the scenarios' steps on the real Qt windows and reads back what those windows show.
 * A step names a control or a window by id; WidgetOf and WindowOf turn the id into a live widget,
 * which the step then drives with Qt events or asks through its getters. Texts cross over through
 * FromScenario and ToScenario, because scenarios end lines with "\r\n" and Qt's memos with "\n".
 * Windows are found through the shared pointers Form1, Form2 and TheLogbookWindow, so the program
 * must be started first, and the logbook made before its table is driven. Effects that come
 * through the event loop, such as a new size or a finished reading, are waited for.
 */
#include "ScenarioTest.h"
#include "forms/ReportWindowBehaviour.h"
#include "forms/SimBriefFetch.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace pimalorvesta::testing {
namespace {

// A control's id is its position in the form's kControls table, so the table's order and the ids
// must stay in step. An index outside the table gives null, which WidgetOf reports.
template <typename Form> const char* NameIn(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(Form::kControls)))
        return nullptr;
    return Form::kControls[index].Name;
}

// Memos hold their lines apart with "\n"; the scenarios write them as the report files do.
QString FromScenario(const std::string& text) {
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Works on a copy, since replace changes the text in place. "a\nb" comes out as "a\r\nb", in
// UTF-8.
std::string ToScenario(const QString& text) {
    return QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8().toStdString();
}

// The casts give the three branches one common type, which the conditional operator needs. A
// window not yet made fails the test but still returns null, so callers have to check before they
// use it.
QWidget* WindowOf(Window window) {
    QWidget* widget = window == Window::Main     ? static_cast<QWidget*>(Form1)
                      : window == Window::Report ? static_cast<QWidget*>(Form2)
                                                 : static_cast<QWidget*>(TheLogbookWindow);
    if (widget == nullptr)
        ADD_FAILURE() << "the window is not made";
    return widget;
}

// Looks the control up by its object name, which must equal the name in the form's table. The
// failure tells an id outside the table from a name the window does not hold; a window that is not
// made is reported twice, once by WindowOf and once here. Null comes back in each of these cases.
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

// Sends one press and release straight to the widget. A key without a row in the table sends
// nothing and reports nothing, so a new Key needs its row here.
void KeyClick(QWidget* widget, Key key) {
    constexpr std::pair<Key, Qt::Key> kCodes[] = {
        {Key::Enter, Qt::Key_Return},       {Key::KeypadEnter, Qt::Key_Enter},
        {Key::Space, Qt::Key_Space},        {Key::Tab, Qt::Key_Tab},
        {Key::Escape, Qt::Key_Escape},      {Key::Delete, Qt::Key_Delete},
        {Key::Backspace, Qt::Key_Backspace}};
    for (const auto& [ours, code] : kCodes) {
        // The keypad's Enter differs from Return both in its code and in the modifier that a real
        // keypad sets; both are given so that a handler looking at either sees the right key.
        if (ours == key)
            QTest::keyClick(widget, code, key == Key::KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

// A drag of files from a file manager, entered and dropped on target; whether it was taken.
bool DropFiles(QWidget* target, const QStringList& files) {
    // Both events below only point to this data, so it has to outlive them; on the stack of this
    // function it does.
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
    // A target that refuses the drag on entry would never be sent a drop by the window system, so
    // none is sent here either.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// Written out rather than formatted, so the expected text does not hang on the clock or the locale
// of the machine that runs the tests.
std::string ScenarioTest::ShortDateOfTheFixedDay() const {
    return "9 Mar 2024";
}

// The kind of widget decides how the text is typed over. A cast of null gives null, so a control
// that was not found falls through to the last branch and fails there as well.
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

// The fixture's typing over is key by key already.
void ScenarioTest::TypeKeysOver(Control control, const std::string& text) {
    TypeInto(control, text);
}

// Unlike TypeInto, this keeps what the field holds and adds to it where the cursor stands;
// PutCursorAt chooses that place beforehand.
void ScenarioTest::TypeKeysAtTheCursor(Control control, const std::string& text) {
    QWidget* widget = WidgetOf(control);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClicks(widget, FromScenario(text));
}

// Paste inserts the clipboard's text at the cursor, as this does.
void ScenarioTest::PasteAtTheCursor(Control control, const std::string& text) {
    QWidget* widget = WidgetOf(control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->insertPlainText(FromScenario(text));
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->insert(FromScenario(text));
    else
        ADD_FAILURE() << "nothing to paste into";
}

void ScenarioTest::PutCursorAt(Control control, int position) {
    QWidget* widget = WidgetOf(control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // textCursor hands out a copy: moving it changes nothing on screen until it is set back on
        // the memo.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setCursorPosition(position);
    } else {
        ADD_FAILURE() << "no text cursor";
    }
}

// Positions count Qt's characters, and a line break in a memo counts as one although the scenario
// writes it as two. In "ab\r\ncd" the cursor before the c is at 3, not 4. PutCursorAt counts the
// same way.
int ScenarioTest::CursorOf(Control control) {
    QWidget* widget = WidgetOf(control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->textCursor().position();
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->cursorPosition();
    ADD_FAILURE() << "no text cursor";
    return -1;
}

// Enter goes to the same control right after the typing, so whatever the control does on a
// finished entry has been set off when this returns.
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
    // An editable box does its typing in a line edit inside it, so that inner field gets the key.
    // A box without one takes the key itself.
    if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit() != nullptr)
        widget = box->lineEdit();
    widget->setFocus();
    KeyClick(widget, key);
}

// The fixture has its own type for the direction; this translates between the two and leaves the
// clicking to ClickArrow.
void ScenarioTest::ClickArrowOf(Control control, ArrowDirection arrow, int times) {
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(control));
    ASSERT_NE(bar, nullptr) << "no arrow control";
    ClickArrow(bar, arrow == ArrowDirection::Up ? Arrow::Up : Arrow::Down, times);
}

// Gives what the control shows, whatever its kind. For an editable box that is the text in its
// field, which need not be one of its entries. A control of another kind fails the test and reads
// as empty, so an empty answer alone does not mean an empty field.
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
    // Starting on the wanted entry, the loop below would press nothing and no pick would happen.
    // With three entries and entry 1 current and wanted, Down goes to 2 and the loop's Up returns
    // to 1; at the last entry, which has nothing below it, Up comes first instead.
    if (box->currentIndex() == item)
        QTest::keyClick(box, item + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
    // The count of presses is bounded, so a box that does not follow the keys ends in the failed
    // check below and not in an endless loop.
    for (int i = 0; i <= box->count() && box->currentIndex() != item; ++i)
        QTest::keyClick(box, box->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), item);
}

// The list stays open afterwards, so that ClickInOpenListOf can click in it. No value means that
// the list did not open, which is an answer and not a failure; an empty vector would mean an open
// list without rows.
std::optional<std::vector<std::string>> ScenarioTest::OpenListOf(Control control) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(control));
    if (box == nullptr) {
        ADD_FAILURE() << "no drop-down box";
        return std::nullopt;
    }
    box->showPopup();
    if (!box->view()->isVisible())
        return std::nullopt;
    std::vector<std::string> shown;
    // Read from the model behind the open list, not from the box, so these are the rows the list
    // has to show.
    for (int row = 0; row < box->view()->model()->rowCount(); ++row)
        shown.push_back(ToScenario(box->view()->model()->index(row, 0).data().toString()));
    return shown;
}

void ScenarioTest::ClickInOpenListOf(Control control, int item) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(control));
    ASSERT_NE(box, nullptr) << "no drop-down box";
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list is not open";
    // visualRect answers in the coordinates of the viewport, which is why both the check and the
    // click use the viewport and not the list itself.
    const QRect entry = list->visualRect(list->model()->index(item, 0));
    ASSERT_TRUE(list->viewport()->rect().contains(entry.center())) << "the entry is out of sight";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
}

// Says no for a control that is not a drop-down box, without failing the test for it.
bool ScenarioTest::ListIsOpen(Control control) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(control));
    return box != nullptr && box->view()->isVisible();
}

int ScenarioTest::PositionOf(Control control) {
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(control));
    if (bar == nullptr) {
        ADD_FAILURE() << "no arrow control";
        return -1;
    }
    return bar->value();
}

// A control that is not a button counts as unchecked, so a check for "not checked" proves
// something only when the control is a button.
bool ScenarioTest::IsChecked(Control control) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control));
    return button != nullptr && button->isChecked();
}

// A widget is visible only if its parents are too: a control in a hidden window counts as not
// shown, even if the control itself was never hidden.
bool ScenarioTest::IsShown(Control control) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr && widget->isVisible();
}

// As with visibility, a control inside a disabled parent counts as disabled.
bool ScenarioTest::IsEnabled(Control control) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr && widget->isEnabled();
}

bool ScenarioTest::HasFocus(Control control) {
    QWidget* widget = WidgetOf(control);
    // Asks which widget holds the focus within its window, not hasFocus, which is true only while
    // that window is the active one. The answer so does not depend on which window the desktop has
    // in front.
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

// A widget's width and height leave out the frame and the title bar, so this is the client area. A
// window not made gives -1 by -1, a size no window can have.
WindowSize ScenarioTest::ClientSizeOf(Window window) {
    QWidget* widget = WindowOf(window);
    return widget == nullptr ? WindowSize{-1, -1} : WindowSize{widget->width(), widget->height()};
}

void ScenarioTest::ResizeTo(Window window, WindowSize size) {
    QWidget* widget = WindowOf(window);
    ASSERT_NE(widget, nullptr);
    // Qt holds a resize within the window's limits, so the wait below must expect the limited size
    // or it would run out. With a minimum of 300 x 200, a wish for 100 x 400 becomes 300 x 400.
    const QSize wanted =
        QSize(size.width, size.height).expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    widget->resize(wanted);
    // The window system tells the window its new size through the event loop; the window lays itself
    // out as it hears it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->size() == wanted; }))
        << "the window did not take the size " << wanted.width() << " x " << wanted.height();
}

void ScenarioTest::CloseByTitleBar(Window window) {
    QWidget* widget = WindowOf(window);
    ASSERT_NE(widget, nullptr);
    QCloseEvent close;
    // The event goes to the native window's object, where the window system delivers it, and from
    // there to the widget. The handle exists only once the window has been created on screen, so
    // the window must have been shown before.
    QCoreApplication::sendEvent(widget->windowHandle(), &close);
}

void ScenarioTest::ExpectTheProgramGoesOnWith(Window window) {
    QWidget* widget = WindowOf(window);
    // Closing hides the window and the program keeps it, not even deleted later. (That a closed window
    // does not end the event loop, the main window's tests run the loop to see.)
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(widget));
    EXPECT_FALSE(widget != nullptr && widget->testAttribute(Qt::WA_DeleteOnClose));
}

// The corner is measured from the window's client area, not from the direct parent, so places of
// controls inside different panels can be compared.
Place ScenarioTest::PlaceOf(Control control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return {-1, -1, -1, -1};
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return {at.x(), at.y(), widget->width(), widget->height()};
}

// Qt has no separate state for "no hint": an empty tool tip is taken as none.
std::optional<std::string> ScenarioTest::HintOf(Control control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr || widget->toolTip().isEmpty())
        return std::nullopt;
    return widget->toolTip().toStdString();
}

bool ScenarioTest::DropFilesOn(Control control, const std::vector<std::string>& files) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return false;
    // A memo takes drops on its viewport, the part the mouse is over.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        widget = memo->viewport();
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    return DropFiles(widget, names);
}

// The drop goes to the window itself, not to a control at its middle, so this tests what the
// window's own handler does.
bool ScenarioTest::DropFilesOn(Window window, const std::vector<std::string>& files) {
    QWidget* widget = WindowOf(window);
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    return widget != nullptr && DropFiles(widget, names);
}

void ScenarioTest::FetchSimBriefPlansWith(HttpsFetcher& fetcher) {
    m_program->ReportBehaviour()->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
}

// Goes the user's way, through the main window's button. It returns only when the window is on
// screen and the reading has ended, so the steps after it find a filled table; the waits let the
// event loop run meanwhile.
void ScenarioTest::OpenLogbook() {
    ClickOn(In(forms::TForm1Control::Button5));
    ASSERT_NE(TheLogbookWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow));
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->Logbook()->Reading(), 60000);
}

// The bare address, null before the window is made: enough to tell whether it is still the same
// window, without letting the caller reach into it.
const void* ScenarioTest::LogbookWindowMade() {
    return TheLogbookWindow;
}

// Tells the logbook's behaviour directly that the window was activated, as a real activation
// depends on the desktop. The wait matters because the activation can start a reading, and the
// table is settled only after it.
void ScenarioTest::ActivateLogbook() {
    ASSERT_NE(TheLogbookWindow, nullptr);
    m_program->Logbook()->Activated();
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->Logbook()->Reading(), 60000);
}

Place ScenarioTest::PlaceOfTheTable() {
    if (TheLogbookWindow == nullptr) {
        ADD_FAILURE() << "the logbook is not made";
        return {-1, -1, -1, -1};
    }
    const QWidget* table = TheLogbookWindow->Table();
    const QPoint at = table->mapTo(TheLogbookWindow, QPoint(0, 0));
    return {at.x(), at.y(), table->width(), table->height()};
}

// The table is focused first so that the key finds it in the state a user's key would.
void ScenarioTest::PressOnTheTable(Key key) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    TheLogbookWindow->Table()->setFocus();
    KeyClick(TheLogbookWindow->Table(), key);
}

WindowSize ScenarioTest::ClientSizeOfTheNextRunsLogbook() {
    // The next run's window is made as the program makes it; the program's own stays the one shown.
    LogbookWindow* const shown = TheLogbookWindow;
    WindowSize size{-1, -1};
    {
        // The order of these lines counts: the behaviour refers to the window, so it is declared
        // after it and destroyed before it, and the window must be listening before Start runs.
        // The size is taken before both go at the end of the block.
        LogbookWindow next;
        forms::LogbookPresenter behaviour(next, *m_program, m_desktop, ".", FixedToday);
        next.Listen(behaviour);
        behaviour.Start();
        size = {next.width(), next.height()};
    }
    // The pointer is put back only after the second window is destroyed, so neither its making nor
    // its end leaves the other steps looking at the wrong window.
    TheLogbookWindow = shown;
    return size;
}

// Rows come from the model the table itself uses, so they stand in the order it shows. The
// column's enum value is its index in the model. Without a logbook the loop does not run and the
// answer is empty, with no failure.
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
    // The section's position already allows for sideways scrolling. A section that starts at 120
    // and is 80 wide is clicked at 160, well away from its edges, where a press would drag the
    // column's width.
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

std::vector<std::string> ScenarioTest::HeaderTitles() {
    std::vector<std::string> titles;
    const QAbstractItemModel* model =
        TheLogbookWindow == nullptr ? nullptr : TheLogbookWindow->Table()->model();
    for (int column = 0; model != nullptr && column < model->columnCount(); ++column)
        titles.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
    return titles;
}

// No value means that the header shows no arrow or that the arrow belongs to no column, for which
// Qt gives a negative section.
std::optional<WindowDriver::SortMark> ScenarioTest::SortMarkOfTheHeader() {
    if (TheLogbookWindow == nullptr)
        return std::nullopt;
    const QHeaderView* header = TheLogbookWindow->Table()->horizontalHeader();
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() < 0)
        return std::nullopt;
    return SortMark{static_cast<LogbookColumn>(header->sortIndicatorSection()),
                    header->sortIndicatorOrder() == Qt::AscendingOrder};
}

void ScenarioTest::ClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    QTableView* table = TheLogbookWindow->Table();
    // Aims at the middle of the cell in column 1. The place is relative to the viewport, so the
    // row has to be scrolled into view for the click to land on it.
    const QPoint centre = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void ScenarioTest::DoubleClickRow(int row) {
    ASSERT_NE(TheLogbookWindow, nullptr);
    QTableView* table = TheLogbookWindow->Table();
    const QPoint centre = table->visualRect(table->model()->index(row, 1)).center();
    // An item view takes a double click only on the cell it last saw pressed and treats any other
    // as a plain press, so the single click has to come first.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

std::vector<MonthBar> ScenarioTest::ChartBars() {
    return TheLogbookWindow == nullptr ? std::vector<MonthBar>() : TheLogbookWindow->ChartBars();
}

namespace {

// Found by its object name among the top-level windows. Hidden ones are passed over, so a closed
// window that has not been deleted yet does not count as shown.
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
    // The window counts as over the logbook if the logbook is its parent and the middle of its
    // frame lies within the logbook's frame; its edges may stick out.
    const bool over = TheLogbookWindow != nullptr && shown->parentWidget() == TheLogbookWindow &&
                      TheLogbookWindow->frameGeometry().contains(shown->frameGeometry().center());
    return ShownReport{shown->windowTitle().toStdString(),
                       text == nullptr ? std::string() : ToScenario(text->toPlainText()), over};
}

// Takes the window as it is now and does not wait for one to appear, so the caller must have seen
// it open. It returns once no such window is visible.
void ScenarioTest::CloseShownReportWindow() {
    QDialog* shown = ShownReportDialog();
    ASSERT_NE(shown, nullptr);
    shown->close();
    QTRY_VERIFY(ShownReportDialog() == nullptr);
}

// Gives the closing some turns of the event loop and says no only when the window is still there
// after the wait's time limit.
bool ScenarioTest::ShownReportWindowIsClosed() {
    return QTest::qWaitFor([] { return ShownReportDialog() == nullptr; });
}

void ScenarioTest::ClickCloseButtonOfShownReport() {
    QDialog* shown = ShownReportDialog();
    ASSERT_NE(shown, nullptr);
    auto* buttons = shown->findChild<QDialogButtonBox*>(QStringLiteral("ReportTextButtons"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Close), nullptr);
    Click(buttons->button(QDialogButtonBox::Close));
}

void ScenarioTest::PressInShownReport(ShownReportPart part, Key key) {
    QDialog* shown = ShownReportDialog();
    ASSERT_NE(shown, nullptr);
    // Keys reach the window the window system made active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    // Stays null if the text, the button box or its Close button is not found; the check below
    // catches all three before the key is sent.
    QWidget* target = nullptr;
    if (part == ShownReportPart::Text) {
        target = shown->findChild<QPlainTextEdit*>();
    } else if (auto* buttons = shown->findChild<QDialogButtonBox*>(QStringLiteral("ReportTextButtons"))) {
        target = buttons->button(QDialogButtonBox::Close);
    }
    ASSERT_NE(target, nullptr);
    target->setFocus();
    KeyClick(target, key);
}

// The logbook owns the way to the map window, so both pointers are checked, the logbook's first.
// The other map steps rely on this before they follow them.
bool ScenarioTest::MapWindowMade() {
    return TheLogbookWindow != nullptr && TheLogbookWindow->MapWindow() != nullptr;
}

bool ScenarioTest::MapWindowIsShown() {
    if (!MapWindowMade())
        return false;
    // The window system shows a new window through the event loop.
    static_cast<void>(QTest::qWaitForWindowExposed(TheLogbookWindow->MapWindow()));
    // The outcome of the wait is dropped on purpose: a window that never appears is a valid
    // answer, and its visibility gives it.
    return TheLogbookWindow->MapWindow()->isVisible();
}

forms::flightmap::MapPicture ScenarioTest::MapLayout() {
    if (!MapWindowMade()) {
        ADD_FAILURE() << "no map window";
        return {};
    }
    return TheLogbookWindow->MapWindow()->Map()->Layout();
}

// Clicks the button as a user does, so the saving runs through the window's own connection and not
// through a direct call.
void ScenarioTest::ClickSaveOnTheMap() {
    ASSERT_TRUE(MapWindowMade());
    auto* save = TheLogbookWindow->MapWindow()->findChild<QPushButton*>(QStringLiteral("SaveMapButton"));
    ASSERT_NE(save, nullptr);
    Click(save);
}

void ScenarioTest::CloseTheMapByTitleBar() {
    ASSERT_TRUE(MapWindowMade());
    QCloseEvent close;
    QCoreApplication::sendEvent(TheLogbookWindow->MapWindow()->windowHandle(), &close);
}

// Asks before it waits, so a condition that already holds returns without running the event loop.
// Otherwise up to 1000 waits of 10 ms give it at least ten seconds.
bool ScenarioTest::RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        QTest::qWait(10);
    }
    // One more look, because the last wait may just have brought it about.
    return done();
}

forms::SimulatorPanel& ScenarioTest::SimulatorPanel() {
    return m_program->ReportBehaviour()->Simulator();
}

} // namespace pimalorvesta::testing
