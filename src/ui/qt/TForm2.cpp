#include "ui/qt/TForm2.h"

#include "common/Desktop.h"
#include "ui/qt/QtText.h"
#include "ui/qt/WindowSetup.h"
#include "ui_TForm2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <initializer_list>
#include <vector>

namespace pimalorvesta {

TForm2* Form2 = nullptr;

class TForm2::CaptionFirstDesktop : public Desktop {
public:
    CaptionFirstDesktop(Desktop& desktop, TForm2& window) : m_desktop(desktop), m_window(window) {}

    void ShowMessage(const std::string& text) override {
        m_window.ShowCaptionNow();
        m_desktop.ShowMessage(text);
    }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override {
        m_window.ShowCaptionNow();
        return m_desktop.AskText(title, prompt, initialText);
    }
    bool AskYesNo(const std::string& title, const std::string& question) override {
        m_window.ShowCaptionNow();
        return m_desktop.AskYesNo(title, question);
    }
    std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                         const std::vector<std::string>& choices) override {
        m_window.ShowCaptionNow();
        return m_desktop.AskChoice(title, question, choices);
    }
    bool WaitWithCancel(const std::string& title, const std::string& text,
                        const std::function<bool()>& finished) override {
        m_window.ShowCaptionNow();
        return m_desktop.WaitWithCancel(title, text, finished);
    }
    std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                             const std::vector<std::string>& patterns,
                                             const std::string& startFolder) override {
        m_window.ShowCaptionNow();
        return m_desktop.AskFileToOpen(title, filterName, patterns, startFolder);
    }
    void ShowError(const std::string& text) override {
        m_window.ShowCaptionNow();
        m_desktop.ShowError(text);
    }
    void SetClipboardText(const std::string& text) override { m_desktop.SetClipboardText(text); }
    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override {
        m_window.ShowCaptionNow();
        m_desktop.OpenUrl(url, messageIfUnopened);
    }

private:
    Desktop& m_desktop;
    TForm2& m_window;
};

namespace {

// The local files a drag carries, as the system spells their names; empty for anything else.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

} // namespace

// The fields take dropped text themselves; a dropped file goes to the window instead, so that a plan
// dropped on a field fills the report rather than typing the file's name into it.
class TForm2::FileDrops : public QObject {
public:
    explicit FileDrops(TForm2& window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (DroppedFiles(drop->mimeData()).empty())
                break;
            if (event->type() == QEvent::Drop)
                m_window.dropEvent(drop);
            else
                drop->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm2& m_window;
};

TForm2::TForm2(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop,
               ReportNumberSource& numbers, TodayFunction today, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm2>()),
      m_dialogs(std::make_unique<CaptionFirstDesktop>(desktop, *this)),
      m_presenter(*this, windows, profile, *m_dialogs, numbers, std::move(today)),
      m_simulator(*this, m_presenter, *m_dialogs),
      m_simBrief(std::make_unique<forms::SimBriefFetch>(m_presenter, *m_dialogs)) {
    Form2 = this;
    SetUpFixedWindow<forms::TForm2Form>(*this);
    m_ui->setupUi(this);
    // This window keeps the quit-on-close default: while it is the only one shown, closing a message
    // box over it must not count as closing the program's last window. Its own close shows the main
    // window before hiding, so it never ends the program either.
    // The caption shows the naming state as each action ends.
    Bind(*this, m_presenter, [this] { ShowCaptionNow(); });
    setAcceptDrops(true);
    auto* drops = new FileDrops(*this);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(drops);
    }
    m_presenter.Start();
    // "Flight plan..." offers SimBrief beside the file.
    m_simBrief->OfferOnFlightPlanButton();
    // The simulator link: heard on a timer, so the window never waits for the network. Its settings
    // apply when the pilot has finished editing them: Enter, leaving the field, or an entry picked.
    m_simulator.Start();
    const auto settingsEdited = [this] { m_simulator.SettingsEdited(); };
    connect(m_ui->SimHost, &QLineEdit::editingFinished, this, settingsEdited);
    connect(m_ui->SimPort, &QLineEdit::editingFinished, this, settingsEdited);
    connect(m_ui->SimBox, &QComboBox::activated, this, settingsEdited);
    connect(m_ui->SimBox->lineEdit(), &QLineEdit::editingFinished, this, settingsEdited);
    auto* simulatorTimer = new QTimer(this);
    connect(simulatorTimer, &QTimer::timeout, this, [this] { m_simulator.Tick(); });
    simulatorTimer->start(forms::SimulatorPanel::kTickMilliseconds);
}

void TForm2::FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress) {
    m_simBrief = std::make_unique<forms::SimBriefFetch>(m_presenter, *m_dialogs, fetcher, fetchAddress);
    m_simBrief->OfferOnFlightPlanButton();
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
    // The fields lose the focus as the window goes, when the simulator panel is already gone.
    for (QObject* field : std::initializer_list<QObject*>{m_ui->SimHost, m_ui->SimPort, m_ui->SimBox,
                                                          m_ui->SimBox->lineEdit()})
        field->disconnect(this);
}

std::string TForm2::ShortDate(const CalendarDate& day) const {
    return FromQt(QLocale::system().toString(QDate(day.Year, day.Month, day.Day), QLocale::ShortFormat));
}

void TForm2::ShowCaption(const std::string& caption) {
    m_caption = caption;
    if (m_captionBehind)
        return;
    m_captionBehind = true;
    // The actions show the caption as they end; this is for any change made outside them.
    QMetaObject::invokeMethod(this, &TForm2::ShowCaptionNow, Qt::QueuedConnection);
}

void TForm2::ShowCaptionNow() {
    if (!m_captionBehind)
        return;
    m_captionBehind = false;
    setWindowTitle(ToQt(m_caption));
}

void TForm2::ShowWindow() {
    ShowCaptionNow();
    QtFormView::ShowWindow();
}

void TForm2::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm2::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    m_presenter.FilesDropped(files);
    ShowCaptionNow();
}

void TForm2::closeEvent(QCloseEvent* event) {
    m_presenter.CloseRequested();
    event->accept();
}

} // namespace pimalorvesta
