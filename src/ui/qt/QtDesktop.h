#pragma once

#include "common/Desktop.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProcess;
class QPushButton;
class QWidget;

namespace pimalorvesta {

// The version message separates its lines with a lone CR, at which Qt would not break a line.
QString MessageBoxText(const QString& text);

// A message box showing text as plain text (never as rich text), with a single OK button.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* parent);

// The text-input dialog of Desktop::AskText, with OK and Cancel.
class TextInputDialog : public QDialog {
    Q_OBJECT

public:
    TextInputDialog(const QString& title, const QString& prompt, const QString& text,
                    QWidget* parent = nullptr);

    QString Text() const;
    QLabel* PromptLabel() const { return m_prompt; }
    QLineEdit* Field() const { return m_field; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QLabel* m_prompt;
    QLineEdit* m_field;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The busy message of Desktop::WaitWithCancel: its text, a moving bar and Cancel. It accepts itself
// once the work is finished, asked every kPollMilliseconds.
class WaitDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPollMilliseconds = 100;

    WaitDialog(const QString& title, const QString& text, std::function<bool()> finished,
               QWidget* parent = nullptr);

    QPushButton* CancelButton() const { return m_cancel; }

private:
    std::function<bool()> m_finished;
    QPushButton* m_cancel;
};

// Hands a URL to xdg-open in a process of its own and reports whether a program took it. xdg-open
// says so only by its exit status (3: no program for the URL's scheme), which QDesktopServices does not
// pass on: it counts a started xdg-open as success. The windows stay responsive meanwhile.
class UrlLauncher : public QObject {
    Q_OBJECT

public:
    explicit UrlLauncher(QObject* parent = nullptr);

    // The URL is handed on byte for byte; it must already be percent-encoded.
    void Start(const QByteArray& url);

signals:
    void Finished(bool opened);

private:
    QProcess* m_process;
};

// The desktop of the real program: Qt's message boxes, the input dialog, the system clipboard and
// the desktop's URL handlers. Dialogs are modal over the active window, or else over the shown window.
class QtDesktop : public Desktop {
public:
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override;
    // The desktop's own file dialog; replacing a file is asked by the action, not by the dialog.
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposedName,
                                               const std::string& fileTypes,
                                               const std::string& startFolder) override;
    bool AskYesNo(const std::string& title, const std::string& question) override;
    std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                         const std::vector<std::string>& choices) override;
    bool WaitWithCancel(const std::string& title, const std::string& text,
                        const std::function<bool()>& finished) override;
    std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                             const std::vector<std::string>& patterns,
                                             const std::string& startFolder) override;
    void ShowError(const std::string& text) override;
    void SetClipboardText(const FileText& text) override;
    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override;
};

} // namespace pimalorvesta
