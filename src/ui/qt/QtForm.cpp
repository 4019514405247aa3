#include "ui/qt/QtForm.h"

#include "ui/qt/MemoLines.h"
#include "ui/qt/QtText.h"
#include "ui/qt/UiResources.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pimalorvesta {
namespace {

// Alt with a key is for the window's shortcuts: a field takes no letter from it (Alt+S would leave an
// "s" in the remarks). AltGr, which Windows sends as Ctrl+Alt, still types its characters.
class NoAltLetters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers();
            if ((modifiers & Qt::AltModifier) != 0 && (modifiers & Qt::ControlModifier) == 0 &&
                !key->text().isEmpty())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// An arrow control draws no focus of its own in every style: a frame around it shows where the keys go.
class ArrowFocusFrame : public QObject {
public:
    explicit ArrowFocusFrame(QWidget& window) : QObject(&window), m_frame(new QFocusFrame(&window)) {
        m_frame->setObjectName(QStringLiteral("ArrowFocusFrame"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_frame->setWidget(static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::FocusOut && m_frame->widget() == watched)
            m_frame->setWidget(nullptr);
        return QObject::eventFilter(watched, event);
    }

private:
    QFocusFrame* m_frame;
};

using forms::ControlFamily;

template <typename T> T* As(QWidget* widget) {
    auto* control = qobject_cast<T*>(widget);
    if (control == nullptr)
        throw std::logic_error("The control " + widget->objectName().toStdString() + " is not of that kind");
    return control;
}

// The field whose text an arrow control sets, kept on the arrow control for its accessible interface.
constexpr const char* kValueFieldProperty = "pimalorvestaValueField";

// An arrow control as a screen reader should hear it: a spin button whose value is what the field
// beside it shows. The bar's own position runs the other way and past the ends to wrap (the shown
// hour is 23 minus the position), so the bar's value would tell the pilot nothing. Every scroll bar
// gets this interface, since a screen reader may ask before the window names its arrow controls; a
// bar without a field (a box's own) stays a plain scroll bar.
class ArrowControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ArrowControlAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override {
        return Field() != nullptr ? QAccessible::SpinBox : QAccessible::ScrollBar;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return Field() != nullptr ? Field()->text() : QString::number(Bar()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return Shown(); }
    // A value asked for moves the arrows by as many steps, as the pilot's presses would.
    void setCurrentValue(const QVariant& value) override {
        bool number = false;
        const int wanted = value.toInt(&number);
        if (!number)
            return;
        Bar()->setValue(Field() != nullptr ? Bar()->value() - (wanted - Shown()) : wanted);
    }
    QVariant maximumValue() const override {
        return Field() != nullptr ? Offset() - Bar()->minimum() : Bar()->maximum();
    }
    QVariant minimumValue() const override {
        return Field() != nullptr ? Offset() - Bar()->maximum() : Bar()->minimum();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }
    QLineEdit* Field() const {
        return qobject_cast<QLineEdit*>(Bar()->property(kValueFieldProperty).value<QObject*>());
    }
    int Shown() const { return Field() != nullptr ? Field()->text().toInt() : Bar()->value(); }
    // The shown value is this minus the bar's position.
    int Offset() const { return Shown() + Bar()->value(); }
};

QAccessibleInterface* ArrowControlFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QScrollBar"))
        return nullptr;
    return new ArrowControlAccessible(static_cast<QScrollBar*>(object));
}

// Names a control as its form says: the label beside it, or its own name where no label tells what
// it is, and its hint as the description. The label becomes the control's buddy, so a screen reader
// also knows which text labels which field.
void NameControl(QWidget* widget, const forms::ControlFacts& control, const std::vector<QWidget*>& controls) {
    const forms::AccessibleFacts& facts = control.Accessible;
    const QString name = QString::fromUtf8(facts.Name);
    const QString description = QString::fromUtf8(facts.Description);
    std::vector<QWidget*> parts{widget};
    // An editable box's edit line is what has the focus and what the screen reader reads.
    if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit() != nullptr)
        parts.push_back(box->lineEdit());
    // A box's own scroll bars scroll that box: they are heard by its name.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        parts.push_back(area->verticalScrollBar());
        parts.push_back(area->horizontalScrollBar());
    }
    for (QWidget* part : parts) {
        if (!name.isEmpty())
            part->setAccessibleName(name);
        if (!description.isEmpty())
            part->setAccessibleDescription(description);
    }
    if (facts.Label >= 0)
        As<QLabel>(controls.at(static_cast<std::size_t>(facts.Label)))->setBuddy(widget);
    if (facts.ValueField >= 0) {
        QWidget* field = controls.at(static_cast<std::size_t>(facts.ValueField));
        widget->setProperty(kValueFieldProperty, QVariant::fromValue<QObject*>(field));
        // A screen reader listening while the window was made may have been told of the bar as a
        // plain scroll bar; its interface is made anew, now as the arrow control's.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
            made != nullptr && dynamic_cast<ArrowControlAccessible*>(made) == nullptr)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        // The bar tells of its own position when it moves; the value heard is the field's, once the
        // field shows it.
        QObject::connect(As<QLineEdit>(field), &QLineEdit::textChanged, widget, [widget] {
            if (QAccessible::isActive()) {
                QAccessibleInterface* arrows = QAccessible::queryAccessibleInterface(widget);
                if (QAccessibleValueInterface* value =
                        arrows != nullptr ? arrows->valueInterface() : nullptr) {
                    QAccessibleValueChangeEvent event(widget, value->currentValue());
                    QAccessible::updateAccessibility(&event);
                }
            }
        });
    }
}

// Runs an action once, when the widget is first shown: until the pilot opens the window, what it
// loads costs the program's start nothing.
class OnFirstShow : public QObject {
public:
    OnFirstShow(QWidget* widget, std::function<void()> action)
        : QObject(widget), m_widget(widget), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            std::exchange(m_action, nullptr)();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
    std::function<void()> m_action;
};

// A read-only list of the sorted entries that turns an entry into a QString only when a view asks for
// it. Filling the box's own model item by item allocates an item and notifies the views per entry,
// which made long lists dominate the program's start.
class LookupListModel : public QAbstractListModel {
public:
    LookupListModel(LookupLines entries, QObject* parent)
        : QAbstractListModel(parent), m_entries(std::move(entries)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }

    // The user role carries the entry's file bytes, so the box's text goes back out byte for byte.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const std::string entry(m_entries[static_cast<std::size_t>(index.row())]);
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQt(entry);
        if (role == Qt::UserRole)
            return FileEntryData(entry);
        return QVariant();
    }

private:
    LookupLines m_entries;
};

// Hands a list's entries to its box, sorted. The box keeps the text it shows.
void FillBoxNow(QComboBox* box, LookupLines lines) {
    // A new model makes its first entry current; the box keeps the text it had instead.
    const QString text = box->currentText();
    // The box deletes the model it replaces when it owns it, as it owns its default one.
    box->setModel(new LookupListModel(SortLookupEntries(std::move(lines)), box));
    // Every entry is one line in the box's font, so the drop-down list can lay out all rows from the
    // first one instead of measuring each.
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
    box->setEditText(text);
}

// A multi-line box that takes at most a number of characters, as a line edit's maxLength does.
class PlainTextLimit : public QObject {
public:
    PlainTextLimit(QPlainTextEdit* box, int limit) : QObject(box), m_box(box), m_limit(limit) {
        connect(box->document(), &QTextDocument::contentsChange, this,
                [this](int position, int /*removed*/, int added) { m_editEnd = position + added; });
        connect(box, &QPlainTextEdit::textChanged, this, &PlainTextLimit::Cut);
    }

private:
    void Cut() {
        if (m_cutting)
            return;
        QTextDocument* document = m_box->document();
        const int length = document->characterCount() - 1;
        if (length <= m_limit)
            return;
        // Cut the overflow from the end of what was just typed or pasted, so the cursor stays where the
        // pilot was writing and the text after it is kept.
        const int excess = length - m_limit;
        const int end = std::clamp(m_editEnd, excess, length);
        m_cutting = true;
        QTextCursor cut(document);
        cut.joinPreviousEditBlock();
        cut.setPosition(end - excess);
        cut.setPosition(end, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        cut.endEditBlock();
        m_cutting = false;
    }

    QPlainTextEdit* m_box;
    int m_limit;
    int m_editEnd = 0;
    bool m_cutting = false;
};

void MakeSmallBold(QWidget* label) {
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    label->setFont(font);
}

// Shown unscaled from the control's top-left corner, the control taking the picture's size; the window
// cuts off whatever is larger than itself.
void ShowPicture(QLabel* label, const QPixmap& picture) {
    label->setPixmap(picture);
    label->resize(picture.deviceIndependentSize().toSize());
}

} // namespace

void QtControls::Bind(QWidget& window, const forms::ControlFacts* facts, std::size_t count) {
    // Before the first window with arrow controls is made: a listening screen reader asks for their
    // interfaces as soon as they exist.
    static const bool arrowsInstalled = [] {
        QAccessible::installFactory(&ArrowControlFactory);
        return true;
    }();
    (void)arrowsInstalled;
    m_facts = facts;
    m_controls.clear();
    for (std::size_t index = 0; index < count; ++index) {
        const forms::ControlFacts& control = facts[index];
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(control.Name));
        if (widget == nullptr)
            throw std::logic_error(std::string("The window has no control ") + control.Name);
        m_controls.push_back(widget);
        if (control.Family == ControlFamily::Label && widget->font().bold())
            MakeSmallBold(widget);
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            box->setCompleter(nullptr);
            if (control.Limit > 0 && box->lineEdit() != nullptr)
                box->lineEdit()->setMaxLength(control.Limit);
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget); memo != nullptr && control.Limit > 0)
            new PlainTextLimit(memo, control.Limit);
        // Enter on a focused button presses it, as Space does, in windows that are no dialogs too.
        if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setAutoDefault(true);
        QWidget* typed =
            qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr
                ? widget
            : qobject_cast<QComboBox*>(widget) != nullptr ? qobject_cast<QComboBox*>(widget)->lineEdit()
                                                          : nullptr;
        if (typed != nullptr) {
            if (m_noAltLetters == nullptr)
                m_noAltLetters = new NoAltLetters(&window);
            typed->installEventFilter(m_noAltLetters);
        }
        if (qobject_cast<QScrollBar*>(widget) != nullptr) {
            if (m_arrowFocus == nullptr)
                m_arrowFocus = new ArrowFocusFrame(window);
            widget->installEventFilter(m_arrowFocus);
        }
    }
    // Once every control is found: a label may come after the control it names.
    for (std::size_t index = 0; index < count; ++index)
        NameControl(m_controls[index], facts[index], m_controls);
}

QWidget* QtControls::At(int index) const {
    return m_controls.at(static_cast<std::size_t>(index));
}

std::string QtControls::Text(int index) const {
    QWidget* control = At(index);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return FromQt(field->text());
    if (auto* box = qobject_cast<QComboBox*>(control))
        return ShownBytes(box);
    if (auto* label = qobject_cast<QLabel*>(control))
        return ShownBytes(label);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return FromQt(memo->toPlainText());
    return FromQt(As<QAbstractButton>(control)->text());
}

void QtControls::SetText(int index, const std::string& text) {
    QWidget* control = At(index);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->setText(ToQt(text));
    else if (auto* box = qobject_cast<QComboBox*>(control))
        box->setEditText(ToQt(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        ShowFileText(label, text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(ToQt(text));
    else
        As<QAbstractButton>(control)->setText(ToQt(text));
}

std::vector<std::string> QtControls::Lines(int index) const {
    return DisplayedMemoLineBytes(*As<QPlainTextEdit>(At(index)));
}

bool QtControls::IsChecked(int index) const {
    return As<QAbstractButton>(At(index))->isChecked();
}

void QtControls::SetChecked(int index, bool checked) {
    auto* button = As<QAbstractButton>(At(index));
    // An exclusive radio button cannot be unchecked by itself, only by checking another of its group.
    if (checked || !button->autoExclusive())
        button->setChecked(checked);
}

void QtControls::FillList(int index, UnsortedLookupList list) {
    auto* box = As<QComboBox>(At(index));
    box->setEditText(ToQt(list.Text));
    new OnFirstShow(box,
                    [box, lines = std::move(list.Lines)]() mutable { FillBoxNow(box, std::move(lines)); });
}

void QtControls::SetArrowRange(int index, int minimum, int maximum) {
    auto* bar = As<QScrollBar>(At(index));
    const QSignalBlocker quiet(bar);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
}

void QtControls::SetPosition(int index, int position) {
    auto* bar = As<QScrollBar>(At(index));
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

void QtControls::Enable(int index, bool enabled) {
    At(index)->setEnabled(enabled);
}

void QtControls::Show(int index, bool shown) {
    At(index)->setVisible(shown);
}

void QtControls::Focus(int index) {
    At(index)->setFocus();
}

void QtControls::SelectAll(int index) {
    As<QLineEdit>(At(index))->selectAll();
}

bool QtControls::ShowPictureFile(int index, const std::string& file) {
    QPixmap picture;
    if (!picture.load(QString::fromLocal8Bit(file.data(), static_cast<qsizetype>(file.size()))))
        return false;
    ShowPicture(As<QLabel>(At(index)), picture);
    return true;
}

void QtControls::ShowBuiltInPicture(int index) {
    auto* label = As<QLabel>(At(index));
    const char* role = m_facts[index].Picture;
    if (role == nullptr)
        throw std::logic_error("The control " + label->objectName().toStdString() + " has no picture role");
    const QString name = QString::fromLatin1(role);
    // Drawn for the screen the window shows on.
    if (label->isVisible())
        ShowPicture(label, BuiltInPicture(name, label->devicePixelRatioF()));
    else
        new OnFirstShow(
            label, [label, name] { ShowPicture(label, BuiltInPicture(name, label->devicePixelRatioF())); });
}

void QtControls::Connect(QObject* context, Handlers handlers) {
    for (std::size_t index = 0; index < m_controls.size(); ++index) {
        const int id = static_cast<int>(index);
        QWidget* control = m_controls[index];
        switch (m_facts[index].Family) {
        case ControlFamily::Button:
            QObject::connect(As<QPushButton>(control), &QPushButton::clicked, context,
                             [click = handlers.Click, id] { click(id); });
            break;
        case ControlFamily::Edit:
            QObject::connect(As<QLineEdit>(control), &QLineEdit::textChanged, context,
                             [changed = handlers.TextChanged, id] { changed(id); });
            break;
        case ControlFamily::ScrollBar:
            QObject::connect(As<QScrollBar>(control), &QScrollBar::valueChanged, context,
                             [arrow = handlers.ArrowChanged, id](int position) { arrow(id, position); });
            break;
        case ControlFamily::Label:
        case ControlFamily::Picture:
        case ControlFamily::RadioButton:
        case ControlFamily::Memo:
        case ControlFamily::ComboBox:
        case ControlFamily::GroupBox:
        case ControlFamily::Panel:
            break; // read when an action needs them
        }
    }
}

} // namespace pimalorvesta
