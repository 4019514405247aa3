#include "ui/qt/QtDesktop.h"

#include "ui/qt/QtText.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace pimalorvesta {
namespace {

// Dialogs open over the active window; when none is active (no window manager, or focus elsewhere),
// over the program's window that is shown, so they still sit above it.
QWidget* DialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QDialog*>(window) == nullptr)
            return window;
    }
    return nullptr;
}

// A file dialog's filter lists its patterns parted by blanks.
std::string JoinPatterns(const std::vector<std::string>& patterns) {
    std::string joined;
    for (const std::string& pattern : patterns)
        joined += (joined.empty() ? "" : " ") + pattern;
    return joined;
}

// A folder the core names, as the system spells it; empty stays empty, which leaves the choice to Qt.
QString FolderName(const std::string& folder) {
    return QFile::decodeName(QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
}

} // namespace

QString MessageBoxText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool loneCarriageReturn = c == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n');
        shown += loneCarriageReturn ? QChar(u'\n') : c;
    }
    return shown;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(icon, QApplication::applicationName(), MessageBoxText(text),
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

TextInputDialog::TextInputDialog(const QString& title, const QString& prompt, const QString& text,
                                 QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(prompt, this)), m_field(new QLineEdit(this)) {
    setWindowTitle(title);
    m_prompt->setTextFormat(Qt::PlainText);
    m_field->setMaxLength(kAskTextLimit);
    m_field->setText(text);
    m_field->selectAll();
    m_field->setMinimumWidth(m_field->fontMetrics().averageCharWidth() * 32);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    m_field->setFocus();
}

QString TextInputDialog::Text() const {
    return m_field->text();
}

WaitDialog::WaitDialog(const QString& title, const QString& text, std::function<bool()> finished,
                       QWidget* parent)
    : QDialog(parent), m_finished(std::move(finished)) {
    setWindowTitle(title);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A bar without a range moves to and fro: the work's length is not known.
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (m_finished())
            accept();
    });
    timer->start(kPollMilliseconds);
}

void QtDesktop::ShowMessage(const std::string& text) {
    MakeMessageBox(QMessageBox::Information, ToQt(text), DialogParent())->exec();
}

std::optional<std::string> QtDesktop::AskText(const std::string& title, const std::string& prompt,
                                              const std::string& initialText) {
    TextInputDialog dialog(ToQt(title), ToQt(prompt), ToQt(initialText), DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQt(dialog.Text());
}

std::optional<std::string> QtDesktop::AskSaveFileName(const std::string& title,
                                                      const std::string& proposedName,
                                                      const std::string& fileTypes,
                                                      const std::string& startFolder) {
    // A name with its folder opens the dialog in that folder with the name proposed.
    const QString proposed =
        startFolder.empty() ? ToQt(proposedName) : QDir(FolderName(startFolder)).filePath(ToQt(proposedName));
    const QString name = QFileDialog::getSaveFileName(DialogParent(), ToQt(title), proposed, ToQt(fileTypes),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return FromQt(name);
}

bool QtDesktop::AskYesNo(const std::string& title, const std::string& question) {
    QMessageBox box(QMessageBox::Question, ToQt(title), MessageBoxText(ToQt(question)),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setTextFormat(Qt::PlainText);
    // No is the default, so a stray Enter never replaces anything.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::size_t> QtDesktop::AskChoice(const std::string& title, const std::string& question,
                                                const std::vector<std::string>& choices) {
    QMessageBox box(QMessageBox::Question, ToQt(title), MessageBoxText(ToQt(question)), QMessageBox::NoButton,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(ToQt(choice), QMessageBox::AcceptRole));
    box.addButton(QMessageBox::Cancel);
    if (!buttons.empty())
        box.setDefaultButton(buttons.front());
    box.exec();
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (box.clickedButton() == buttons[index])
            return index;
    }
    return std::nullopt;
}

bool QtDesktop::WaitWithCancel(const std::string& title, const std::string& text,
                               const std::function<bool()>& finished) {
    if (finished())
        return true;
    WaitDialog dialog(ToQt(title), ToQt(text), finished, DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> QtDesktop::AskFileToOpen(const std::string& title, const std::string& filterName,
                                                    const std::vector<std::string>& patterns,
                                                    const std::string& startFolder) {
    QStringList filters;
    filters << ToQt(filterName) + QStringLiteral(" (") + ToQt(JoinPatterns(patterns)) + QStringLiteral(")");
    filters << QStringLiteral("All files (*)");
    const QString file = QFileDialog::getOpenFileName(DialogParent(), ToQt(title), FolderName(startFolder),
                                                      filters.join(";;"));
    if (file.isEmpty())
        return std::nullopt;
    // The file's name as the system spells it, which the core opens as it stands.
    return QFile::encodeName(file).toStdString();
}

void QtDesktop::ShowError(const std::string& text) {
    MakeMessageBox(QMessageBox::Critical, ToQt(text), DialogParent())->exec();
}

void QtDesktop::SetClipboardText(const FileText& text) {
    QGuiApplication::clipboard()->setText(ToQt(text.Bytes));
}

UrlLauncher::UrlLauncher(QObject* parent) : QObject(parent), m_process(new QProcess(this)) {
    m_process->setProgram(QStringLiteral("xdg-open"));
    // What xdg-open says about a failure goes where the program's own output goes.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        emit Finished(status == QProcess::NormalExit && exitCode == 0);
    });
    // A crash reports "finished" as well; only a start that never happened ends here.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit Finished(false);
    });
}

void UrlLauncher::Start(const QByteArray& url) {
    m_process->setArguments({QString::fromLatin1(url)});
    m_process->start();
}

void QtDesktop::OpenUrl(const std::string& url, const std::string& messageIfUnopened) {
    const QByteArray encoded(url.data(), static_cast<qsizetype>(url.size()));
    const QString message = ToQt(messageIfUnopened);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Lives until xdg-open has ended, which may be long after this action: it waits for the program it
    // started.
    auto* launcher = new UrlLauncher(qApp);
    QObject::connect(launcher, &UrlLauncher::Finished, launcher, [launcher, message](bool opened) {
        launcher->deleteLater();
        if (!opened) {
            // Not modal: the action that asked for the mail has long returned.
            QMessageBox* box = MakeMessageBox(QMessageBox::Warning, message, DialogParent()).release();
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
        }
    });
    launcher->Start(encoded);
#else
    // The URL is already percent-encoded; strict parsing hands it on byte for byte.
    if (!QDesktopServices::openUrl(QUrl::fromEncoded(encoded, QUrl::StrictMode)))
        MakeMessageBox(QMessageBox::Warning, message, DialogParent())->exec();
#endif
}

} // namespace pimalorvesta
