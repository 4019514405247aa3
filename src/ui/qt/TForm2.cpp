#include "ui/qt/TForm2.h"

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
#include <iterator>
#include <vector>

namespace pimalorvesta {

TForm2* Form2 = nullptr;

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

TForm2::TForm2(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TForm2>()) {
    Form2 = this;
    SetUpFixedWindow<forms::TForm2Form>(*this);
    m_ui->setupUi(this);
    // This window keeps the quit-on-close default: while it is the only one shown, closing a message
    // box over it must not count as closing the program's last window. Its own close shows the main
    // window before hiding, so it never ends the program either.
    BindControls(*this);
    setAcceptDrops(true);
    auto* drops = new FileDrops(*this);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(drops);
    }
    // A field has finished its editing at Enter or when the focus leaves it, a box also when an entry
    // of its list is picked.
    for (const forms::ControlFacts& facts : forms::TForm2Form::kControls) {
        const auto control =
            static_cast<forms::TForm2Control>(&facts - std::begin(forms::TForm2Form::kControls));
        const auto finished = [this, control] {
            if (m_events != nullptr)
                m_events->EditingFinished(control);
        };
        QWidget* widget = Widget(control);
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            connect(field, &QLineEdit::editingFinished, this, finished);
            m_finishing.push_back(field);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            connect(box, &QComboBox::activated, this, finished);
            m_finishing.push_back(box);
            if (box->lineEdit() != nullptr) {
                connect(box->lineEdit(), &QLineEdit::editingFinished, this, finished);
                m_finishing.push_back(box->lineEdit());
            }
        }
    }
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
    // The fields lose the focus as the window goes, when what listened is already gone.
    for (QObject* field : m_finishing)
        field->disconnect(this);
}

void TForm2::Listen(forms::ReportWindowEvents& events) {
    m_events = &events;
    ListenTo(events);
}

void TForm2::StartTicking(int intervalMilliseconds) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (m_events != nullptr)
            m_events->Tick();
    });
    timer->start(intervalMilliseconds);
}

Utf8Text TForm2::ShortDate(const CalendarDate& day) const {
    return Utf8Text{
        FromQt(QLocale::system().toString(QDate(day.Year, day.Month, day.Day), QLocale::ShortFormat))};
}

void TForm2::ShowCaption(const Utf8Text& caption) {
    m_caption = caption;
    if (m_captionBehind)
        return;
    m_captionBehind = true;
    // The actions show the caption as they end; this is for any change made outside them.
    QMetaObject::invokeMethod(this, &TForm2::ShowPendingCaption, Qt::QueuedConnection);
}

void TForm2::ShowPendingCaption() {
    if (!m_captionBehind)
        return;
    m_captionBehind = false;
    setWindowTitle(ToQt(m_caption.Utf8));
}

void TForm2::ShowWindow() {
    ShowPendingCaption();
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
    if (m_events != nullptr)
        m_events->FilesDropped(files);
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (m_events != nullptr)
        m_events->CloseRequested();
    event->accept();
}

} // namespace pimalorvesta
