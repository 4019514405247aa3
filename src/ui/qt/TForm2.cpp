#include "ui/qt/TForm2.h"

#include "common/Desktop.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"
#include "ui/qt/MemoLines.h"
#include "ui/qt/QtText.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/UiResources.h"
#include "ui/qt/WindowSetup.h"
#include "ui_TForm2.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QListView>
#include <QLocale>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace pimalorvesta {

TForm2* Form2 = nullptr;

namespace {

constexpr int kRouteCharacterLimit = 127;
constexpr int kAircraftCharacterLimit = 40;

void MakeSmallBold(QLabel* label) {
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    label->setFont(font);
}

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

    // The user role carries the entry's file bytes, as an item added with AddFileEntry does, so the
    // box's text goes back out byte for byte.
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

// Hands a list's entries to its box, sorted, when the box is first shown: until the pilot opens the
// report window, a long list costs only its reading at start. The box shows the preselected entry
// from the start.
class DeferredBoxFill : public QObject {
public:
    DeferredBoxFill(QComboBox* box, LookupLines lines)
        : QObject(box), m_box(box), m_lines(std::move(lines)) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::Show) {
            m_box->removeEventFilter(this);
            Fill();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Fill() {
        // A new model makes its first entry current; the box keeps the text it had instead.
        const QString text = m_box->currentText();
        // The box deletes the model it replaces when it owns it, as it owns its default one.
        m_box->setModel(new LookupListModel(SortLookupEntries(std::move(m_lines)), m_box));
        // Every entry is one line in the box's font, so the drop-down list can lay out all rows from
        // the first one instead of measuring each.
        if (auto* list = qobject_cast<QListView*>(m_box->view()))
            list->setUniformItemSizes(true);
        m_box->setEditText(text);
    }

    QComboBox* m_box;
    LookupLines m_lines;
};

void FillBox(QComboBox* box, UnsortedLookupList list) {
    box->setEditText(ToQt(list.Text));
    new DeferredBoxFill(box, std::move(list.Lines));
}

void SetTextIfDifferent(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

// The window's dialogs, each opened only after the caption shows the current naming state.
class TForm2::CaptionFirstDesktop : public Desktop {
public:
    CaptionFirstDesktop(Desktop& desktop, TForm2& window) : m_desktop(desktop), m_window(window) {}

    void ShowMessage(const std::string& text) override {
        m_window.ShowReportNameInCaption();
        m_desktop.ShowMessage(text);
    }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override {
        m_window.ShowReportNameInCaption();
        return m_desktop.AskText(title, prompt, initialText);
    }
    bool AskYesNo(const std::string& title, const std::string& question) override {
        m_window.ShowReportNameInCaption();
        return m_desktop.AskYesNo(title, question);
    }
    void ShowError(const std::string& text) override {
        m_window.ShowReportNameInCaption();
        m_desktop.ShowError(text);
    }
    void SetClipboardText(const std::string& text) override { m_desktop.SetClipboardText(text); }
    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override {
        m_window.ShowReportNameInCaption();
        m_desktop.OpenUrl(url, messageIfUnopened);
    }

private:
    Desktop& m_desktop;
    TForm2& m_window;
};

TForm2::TForm2(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers, TodayFunction today,
               QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm2>()),
      m_dialogs(std::make_unique<CaptionFirstDesktop>(desktop, *this)), m_profile(profile),
      m_desktop(*m_dialogs), m_numbers(numbers), m_today(std::move(today)) {
    // The window's font is set before its controls exist, so they take it as they are created
    // instead of each being told of the change afterwards.
    SetUpFixedWindow(*this, QSize(736, 479));
    m_ui->setupUi(this);
    m_reportName = FromQt(windowTitle());
    // This window keeps the quit-on-close default: while it is the only one shown, closing a message
    // box over it must not count as closing the program's last window. Its own close shows the main
    // window before hiding, so it never ends the program either.

    for (QLabel* label : {m_ui->PilotCaption, m_ui->MemberCaption, m_ui->DateCaption, m_ui->Label3,
                          m_ui->Label23, m_ui->Label5})
        MakeSmallBold(label);

    // The boxes keep what the pilot types exactly as typed: no completion that could change its case.
    for (QComboBox* box : {m_ui->Airlinebox, m_ui->AircraftBox})
        box->setCompleter(nullptr);
    m_ui->AircraftBox->lineEdit()->setMaxLength(kAircraftCharacterLimit);

    ConnectArrowControl(m_ui->DThour_Scrollbar, kHourControl, m_ui->Edit8);
    ConnectArrowControl(m_ui->DTmin_Scrollbar, kMinuteControl, m_ui->Edit9);
    ConnectArrowControl(m_ui->AThour_ScrollBar, kHourControl, m_ui->Edit12);
    ConnectArrowControl(m_ui->ATmin_ScrollBar, kMinuteControl, m_ui->Edit13);
    ConnectArrowControl(m_ui->TZ_scrollbar, kTimeZoneControl, m_ui->Edit14);
    ConnectArrowControl(m_ui->NO_Scrollbar, kAboardControl, m_ui->Edit2);

    const struct {
        QLineEdit* field;
        bool recalculates;
    } clockFields[] = {{m_ui->Edit8, true},  {m_ui->Edit9, true},   {m_ui->Edit12, true},
                       {m_ui->Edit13, true}, {m_ui->Edit10, false}, {m_ui->Edit11, false}};
    for (const auto& clock : clockFields) {
        connect(clock.field, &QLineEdit::textChanged, this, [this, clock] {
            RunGuarded(m_desktop, [&] { ClockFieldChange(clock.field, clock.recalculates); });
        });
    }
    connect(m_ui->Edit14, &QLineEdit::textChanged, this,
            [this] { RunGuarded(m_desktop, [this] { Calculate_Enroutetime(); }); });
    connect(m_ui->Edit2, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunGuarded(m_desktop, [&] { Edit2Edited(text); }); });

    connect(m_ui->Memo1->document(), &QTextDocument::contentsChange, this,
            [this](int position, int /*removed*/, int added) { m_routeEditEnd = position + added; });
    connect(m_ui->Memo1, &QPlainTextEdit::textChanged, this, &TForm2::LimitRouteLength);

    connect(m_ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(m_ui->Button4, &QPushButton::clicked, this, &TForm2::Button4Click);

    // The first show starts at the head of the tab order; later shows keep the focus where it was.
    m_ui->Button1->setFocus();
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    m_ui->Label23->setText(ToQt(m_profile.MemberNumber));
    ShowFileText(m_ui->Label3, m_profile.Name);
    // The day the program started; the report itself carries the day it is rendered.
    const CalendarDate today = m_today();
    m_ui->Label5->setText(
        QLocale::system().toString(QDate(today.Year, today.Month, today.Day), QLocale::ShortFormat));

    // A list file that cannot be created or read is reported and ends the sequence here.
    RunGuarded(m_desktop, [this] {
        SeedLookupList(kAircraftListFileName, kDefaultAircraft);
        SeedLookupList(kAirlineListFileName, kDefaultAirline);
        FillBox(m_ui->AircraftBox, ReadLookupList(kAircraftListFileName));
        FillBox(m_ui->Airlinebox, ReadLookupList(kAirlineListFileName));
    });
}

void TForm2::StartNewReport() {
    SetReportName(kNewReportMarker);
    ShowReportNameInCaption();
    show();
    activateWindow();
    ShowFileText(m_ui->Label3, m_profile.Name);
    if (Form1 != nullptr)
        Form1->hide();
}

void TForm2::SetMemberNumberLabel(const std::string& memberNumber) {
    m_ui->Label23->setText(ToQt(memberNumber));
}

ReportEntries TForm2::Entries() const {
    ReportEntries entries;
    entries.Airline = ShownBytes(m_ui->Airlinebox);
    entries.FlightCode = FromQt(m_ui->Edit1->text());
    entries.Aboard = FromQt(m_ui->Edit2->text());
    entries.Rules = m_ui->RadioButton1->isChecked() ? FlightRules::Vfr : FlightRules::Ifr;
    entries.Aircraft = ShownBytes(m_ui->AircraftBox);
    entries.Departure = FromQt(m_ui->Edit3->text());
    entries.Destination = FromQt(m_ui->Edit4->text());
    entries.DepartureHours = FromQt(m_ui->Edit8->text());
    entries.DepartureMinutes = FromQt(m_ui->Edit9->text());
    entries.EnrouteHours = FromQt(m_ui->Edit10->text());
    entries.EnrouteMinutes = FromQt(m_ui->Edit11->text());
    entries.Fuel = FromQt(m_ui->Edit7->text());
    entries.RouteLines = DisplayedMemoLineBytes(*m_ui->Memo1);
    entries.Speed = FromQt(m_ui->Edit5->text());
    entries.Altitude = FromQt(m_ui->Edit6->text());
    entries.RemarkLines = DisplayedMemoLineBytes(*m_ui->Memo2);
    entries.PilotName = ShownBytes(m_ui->Label3);
    return entries;
}

void TForm2::Calculate_Enroutetime() {
    const EnrouteTime enroute =
        ComputeEnroute(FromQt(m_ui->Edit8->text()), FromQt(m_ui->Edit9->text()), FromQt(m_ui->Edit12->text()),
                       FromQt(m_ui->Edit13->text()), FromQt(m_ui->Edit14->text()));
    SetTextIfDifferent(m_ui->Edit10, ToQt(enroute.Hours));
    SetTextIfDifferent(m_ui->Edit11, ToQt(enroute.Minutes));
}

std::string TForm2::ReportName() const {
    return m_reportName;
}

void TForm2::SetReportName(const std::string& name) {
    m_reportName = name;
    if (m_captionBehind)
        return;
    m_captionBehind = true;
    // The actions show the caption as they end; this is for any change made outside them.
    QMetaObject::invokeMethod(this, &TForm2::ShowReportNameInCaption, Qt::QueuedConnection);
}

void TForm2::ShowReportNameInCaption() {
    if (!m_captionBehind)
        return;
    m_captionBehind = false;
    setWindowTitle(ToQt(m_reportName));
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (Form1 != nullptr)
        Form1->show();
    event->accept();
}

void TForm2::showEvent(QShowEvent* event) {
    if (m_ui->Image1->pixmap().isNull())
        m_ui->Image1->setPixmap(ReportLogo());
    QWidget::showEvent(event);
}

void TForm2::ConnectArrowControl(QScrollBar* control, const ArrowControlSpec& kind, QLineEdit* field) {
    // Set up before connecting: the fields already hold their start texts.
    control->setRange(kind.Minimum, kind.Maximum);
    control->setSingleStep(1);
    control->setPageStep(1);
    control->setValue(kind.Start);
    connect(control, &QScrollBar::valueChanged, this, [this, control, kind, field](int position) {
        RunGuarded(m_desktop, [&] { ArrowControlChange(control, kind, field, position); });
    });
}

void TForm2::ArrowControlChange(QScrollBar* control, const ArrowControlSpec& kind, QLineEdit* field,
                                int position) {
    const int wrapped = WrapSpinner(kind, position);
    if (wrapped != position) {
        const QSignalBlocker quiet(control);
        control->setValue(wrapped);
    }
    field->setText(ToQt(ShownValue(kind, wrapped)));
}

void TForm2::ClockFieldChange(QLineEdit* field, bool recalculates) {
    const QString padded = ToQt(PadTwoDigits(FromQt(field->text())));
    if (padded != field->text()) {
        // The padded text is a change of its own and runs this handler again.
        field->setText(padded);
        return;
    }
    if (recalculates)
        Calculate_Enroutetime();
}

void TForm2::Edit2Edited(const QString& text) {
    // Typing moves the control, but the control must not rewrite what is being typed.
    if (const std::optional<int> position = AboardPositionForText(FromQt(text))) {
        const QSignalBlocker quiet(m_ui->NO_Scrollbar);
        m_ui->NO_Scrollbar->setValue(*position);
    }
}

void TForm2::LimitRouteLength() {
    if (m_limitingRoute)
        return;
    QTextDocument* document = m_ui->Memo1->document();
    const int length = document->characterCount() - 1;
    if (length <= kRouteCharacterLimit)
        return;
    // Cut the overflow from the end of what was just typed or pasted, so the cursor stays where the
    // pilot was writing and the text after it is kept.
    const int excess = length - kRouteCharacterLimit;
    const int end = std::clamp(m_routeEditEnd, excess, length);
    m_limitingRoute = true;
    QTextCursor cut(document);
    cut.joinPreviousEditBlock();
    cut.setPosition(end - excess);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
    m_limitingRoute = false;
}

// "Save"
void TForm2::Button1Click() {
    RunGuarded(m_desktop, [this] {
        ReportContext context{m_desktop, *this, m_numbers, m_today};
        SaveReport(Entries(), m_profile, context);
    });
    ShowReportNameInCaption();
}

// "Exit"
void TForm2::Button2Click() {
    close();
}

// "Copy to clipboard"
void TForm2::Button3Click() {
    RunGuarded(m_desktop, [this] {
        ReportContext context{m_desktop, *this, m_numbers, m_today};
        CopyReportToClipboard(Entries(), m_profile, context);
    });
    ShowReportNameInCaption();
}

// "Send to"
void TForm2::Button4Click() {
    RunGuarded(m_desktop, [this] {
        ReportContext context{m_desktop, *this, m_numbers, m_today};
        SendReport(Entries(), m_profile, context);
    });
    ShowReportNameInCaption();
}

} // namespace pimalorvesta
