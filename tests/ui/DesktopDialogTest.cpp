/*
 * Checks the Qt side of the program's desktop: message boxes, the input, question, choice, file
 * and wait dialogs, text conversion, the clipboard and the handing of URLs to xdg-open. A modal
 * dialog blocks its caller, so those tests queue a zero-delay timer first; it fires inside the
 * dialog's own event loop, inspects the dialog and usually answers it. Captured variables then
 * tell the test that the callback really ran. The URL tests instead change PATH for the launcher
 * and wait for an outcome that arrives through the event loop.
 */
#include "QtPrinting.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/QtText.h"
#include "ui/qt/UiResources.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

TEST(QtDesktopTest, LoneCarriageReturnsBreakTheMessageIntoLines) {
    EXPECT_EQ(MessageBoxText("Version: 1.7.7.2 (Kormira)\rAuthor:A\rEMail:b"),
              "Version: 1.7.7.2 (Kormira)\nAuthor:A\nEMail:b");
    // A carriage return that already has its line feed stays as it is; only the lone one at the
    // end is turned into a line feed.
    EXPECT_EQ(MessageBoxText("one\r\ntwo\r"), "one\r\ntwo\n");

    // Plain text is required so that the tags appear as typed; with Qt's automatic format,
    // <b>A</b> would be taken for markup and shown as a bold A.
    const auto box = MakeMessageBox(QMessageBox::Information, "<b>A</b>\rB", nullptr);
    EXPECT_EQ(box->text(), "<b>A</b>\nB");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->windowTitle(), "pimalorvesta");
}

TEST(QtDesktopTest, InputDialogOpensWithTheProposalSelectedAndReturnsWhatIsTyped) {
    struct Case {
        const char* name;
        const char* typed;
        bool ok;
        QString text;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"OK keeps the proposal", "", true, "REP00007.TXT", QDialog::Accepted},
        {"typing replaces the selection", "mine.txt", true, "mine.txt", QDialog::Accepted},
        {"Cancel", "mine.txt", false, "mine.txt", QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInputDialog dialog("Save Report", "", "REP00007.TXT");
        // Shown without exec, so control stays with the test and the clicks below are handled
        // before the next check.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Save Report");
        EXPECT_EQ(dialog.PromptLabel()->text(), "");
        EXPECT_EQ(dialog.Field()->maxLength(), 255);
        EXPECT_EQ(dialog.Field()->selectedText(), "REP00007.TXT");

        // With nothing to type the proposal stays. Otherwise the first key replaces the whole
        // selection, so "mine.txt" does not end up attached to REP00007.TXT.
        QTest::keyClicks(dialog.Field(), c.typed);
        QTest::mouseClick(c.ok ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.result);
        // Text still holds what was typed after Cancel, so a caller must look at the result to
        // tell the two apart.
        EXPECT_EQ(dialog.Text(), c.text);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(QtTextTest, FileTextShowsDecodedAndGoesBackAsItsOwnBytesUntilChanged) {
    QLabel label;
    // The byte FC is a u with two dots in Windows-1252 and is not valid UTF-8 here. The label
    // shows the letter, yet the old byte comes back as long as the text is unchanged.
    ShowFileText(&label, "J\xfcrgen M\xfcller");
    EXPECT_EQ(label.text(), QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller"));
    EXPECT_EQ(ShownBytes(&label), "J\xfcrgen M\xfcller");
    // Once the text differs from what was loaded, its original bytes no longer apply and the whole
    // text comes back as UTF-8, so FC becomes C3 BC.
    label.setText(QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller-Lang"));
    EXPECT_EQ(ShownBytes(&label), "J\xc3\xbcrgen M\xc3\xbcller-Lang");

    QComboBox box;
    box.setEditable(true);
    // The same name twice, from the Windows program and from this one: the first entry answers.
    for (const std::string entry : {"D\xfcsseldorf Air", "D\xc3\xbcsseldorf Air", "Cessna"})
        box.addItem(ToQt(entry), FileEntryData(entry));
    // The entries differ in their bytes but look the same, so the shown text alone cannot say
    // which of them was meant.
    EXPECT_EQ(box.itemText(0), box.itemText(1));
    // Text equal to an entry gives that entry's bytes. The match minds upper and lower case:
    // "cessna" stays as typed and does not become "Cessna". Text that matches no entry comes back
    // as UTF-8, as the euro sign does.
    const struct {
        QString shown;
        std::string bytes;
    } cases[] = {
        {QString::fromUtf8("D\xc3\xbcsseldorf Air"), "D\xfcsseldorf Air"},
        {QStringLiteral("Cessna"), "Cessna"},
        {QStringLiteral("cessna"), "cessna"},
        {QString::fromUtf8("d\xc3\xbcsseldorf Air"), "d\xc3\xbcsseldorf Air"},
        {QString::fromUtf8("\xe2\x82\xac"), "\xe2\x82\xac"},
    };
    for (const auto& c : cases) {
        // This changes only the edit line and not the current entry, so the bytes have to be found
        // from the text.
        box.setEditText(c.shown);
        EXPECT_EQ(ShownBytes(&box), c.bytes) << c.shown.toStdString();
    }

    // Each line is decoded by itself: the first is Windows-1252, the second valid UTF-8, and the
    // lone byte 80 on the third is the euro sign in Windows-1252. One encoding for the whole text
    // would spoil at least one line.
    EXPECT_EQ(ToQt("Name    : J\xfcrgen\r\nRoute1  : Z\xc3\xbcrich\r\n\x80"),
              QString::fromUtf8("Name    : J\xc3\xbcrgen\r\nRoute1  : Z\xc3\xbcrich\r\n\xe2\x82\xac"));
    // The way back is UTF-8 throughout, whatever encoding the text was read from.
    EXPECT_EQ(FromQt(QString::fromUtf8("Z\xc3\xbcrich \xe2\x82\xac")), "Z\xc3\xbcrich \xe2\x82\xac");
}

TEST(UiResourcesTest, ProgramIconHasTheSizesWindowManagersShow) {
    QList<QSize> sizes = ProgramIcon().availableSizes();
    // Sorted by width, so the comparison does not depend on the order in which the icon lists its
    // sizes.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes,
              (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
}

TEST(QtDesktopTest, ClipboardShowsEveryLineInItsOwnEncoding) {
    QtDesktop desktop;
    // The first line is Windows-1252 and the second UTF-8, as when old and new entries meet in one
    // report.
    desktop.SetClipboardText(FileText{"   D\xfcsseldorf Air\r\nRoute1  : Z\xc3\xbcrich\r\n"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("   D\xc3\xbcsseldorf Air\r\nRoute1  : Z\xc3\xbcrich\r\n"));
}

TEST(QtDesktopTest, ClipboardReceivesTheTextUnchanged) {
    QtDesktop desktop;
    desktop.SetClipboardText(FileText{"-----\r\n   Kormira Inland Post\r\nFuel    : 1200\r\n"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-----\r\n   Kormira Inland Post\r\nFuel    : 1200\r\n");
}

// A stand-in for xdg-open, first in PATH: writes down the URL it was given and ends with a chosen
// status, 3 being xdg-open's "no method available".
class FakeXdgOpen {
public:
    // Saves PATH, writes the script into a temporary folder and puts that folder in front. It must
    // exist before a launcher starts, or the system's own xdg-open could be found.
    explicit FakeXdgOpen(int exitStatus) : m_previousPath(qgetenv("PATH")) {
        const QString script = m_dir.filePath("xdg-open");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The URL is an argument of printf and not its format, so the percent signs in it stay as
        // they are. The quotes keep it in one piece, and no line end is added.
        file.write("#!/bin/sh\nprintf '%s' \"$1\" >'" + ReceivedPath().toUtf8() + "'\nexit " +
                   QByteArray::number(exitStatus) + "\n");
        // Linux refuses to run a file that is still open for writing, so it is closed before
        // anything can start it.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ":" + m_previousPath);
    }
    // PATH is restored first; the temporary folder goes afterwards, when the members are
    // destroyed.
    ~FakeXdgOpen() { qputenv("PATH", m_previousPath); }
    FakeXdgOpen(const FakeXdgOpen&) = delete;
    FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

    QString ReceivedPath() const { return m_dir.filePath("received-url"); }
    QByteArray Received() const {
        QFile file(ReceivedPath());
        // The marker tells a script that never ran from one that was handed an empty URL.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nothing received)");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};

const char* const kMailUrl =
    "mailto:desk%20%26%20co@kormira.example?Subject=Flight%20Report%20REP%2000007.TXT&body=";

TEST(UrlLauncherTest, OutcomeFollowsTheExitStatusOfXdgOpenAndTheUrlArrivesByteForByte) {
    // Exit status 0 counts as opened; 3 and 4 both count as not opened, so the launcher may not
    // single out 3.
    const std::pair<int, bool> cases[] = {{0, true}, {3, false}, {4, false}};
    for (const auto& [status, opened] : cases) {
        SCOPED_TRACE(status);
        FakeXdgOpen xdgOpen(status);
        UrlLauncher launcher;
        // The spy is connected before Start, so it also records a signal sent during that call.
        QSignalSpy finished(&launcher, &UrlLauncher::Finished);
        launcher.Start(kMailUrl);
        ASSERT_TRUE(finished.wait(30000));
        // The wait ends at the first signal; the count makes sure that no second one came with it.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toBool(), opened);
        EXPECT_EQ(xdgOpen.Received(), QByteArray(kMailUrl));
    }
}

TEST(UrlLauncherTest, MissingXdgOpenCountsAsNotOpened) {
    const QByteArray previousPath = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH is replaced and not extended, so no xdg-open installed on the machine can be found.
    qputenv("PATH", empty.path().toUtf8());
    UrlLauncher launcher;
    QSignalSpy finished(&launcher, &UrlLauncher::Finished);
    launcher.Start(kMailUrl);
    // Put back before the first assertion, which could otherwise leave the test early and hand the
    // empty PATH on to later ones.
    qputenv("PATH", previousPath);
    // A program that cannot start may be reported within Start itself. wait looks only for a
    // further signal and would then run out its 30 seconds, so the count is checked first.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(30000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

// Finds the first message box that is visible, or null. The visibility check leaves out a box that
// is closed but not yet deleted.
QMessageBox* ShownMessageBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

// Launchers count as running while they exist as children of the application object; the test
// below waits for the last one to go.
bool LaunchersRunning() {
    return !qApp->findChildren<UrlLauncher*>().isEmpty();
}

TEST(QtDesktopTest, MessageShowsOnlyWhenNoProgramTookTheUrl) {
    const QString message =
        QStringLiteral("No mail program opened for the report.\nPaste it into an e-mail to "
                       "the report office: desk & co@kormira.example");
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        FakeXdgOpen xdgOpen(status);
        // The temporary QtDesktop is gone at the end of this statement, so the later outcome and
        // the message must not depend on it.
        QtDesktop().OpenUrl(kMailUrl, FromQt(message));
        // The action has returned at once; the outcome arrives later, through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([] { return !LaunchersRunning(); }, 30000));
        EXPECT_EQ(xdgOpen.Received(), QByteArray(kMailUrl));
        QMessageBox* box = nullptr;
        // For a failed status the box may take a while, so it is waited for. After a success none
        // is expected; one round of events gives an unwanted box the chance to appear.
        if (status != 0)
            EXPECT_TRUE(QTest::qWaitFor([&] { return (box = ShownMessageBox()) != nullptr; }, 30000));
        else
            QApplication::processEvents();
        box = ShownMessageBox();
        ASSERT_EQ(box != nullptr, status != 0);
        if (box != nullptr) {
            EXPECT_EQ(box->text(), message);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            // The QPointer turns null when the box is deleted, which a plain pointer could not
            // show. Deletion may come only after the click, hence the wait.
            QPointer<QMessageBox> closing(box);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 30000)) << "the box is not deleted";
        }
    }
}

TEST(QtDesktopTest, QuestionDefaultsToNoAndNamesTheFile) {
    const std::pair<QMessageBox::StandardButton, bool> answers[] = {{QMessageBox::Yes, true},
                                                                    {QMessageBox::No, false}};
    for (const auto& [button, expected] : answers) {
        bool asked = false;
        // Queued before the blocking call and run inside its event loop. The button is copied by
        // name because C++17 does not let a lambda capture a structured binding directly.
        QTimer::singleShot(0, [&, button = button] {
            QMessageBox* box = ShownMessageBox();
            ASSERT_NE(box, nullptr);
            asked = true;
            EXPECT_EQ(box->windowTitle(), "Save Report");
            EXPECT_EQ(box->text(), "\"/data/pilot.dat\" already exists.\nReplace it?");
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        EXPECT_EQ(QtDesktop().AskYesNo("Save Report", "\"/data/pilot.dat\" already exists.\nReplace it?"),
                  expected);
        // Without this the No case could pass although no question was shown, since its expected
        // answer is false.
        EXPECT_TRUE(asked);
    }
}

// The dialog Qt shows while a file is asked for, once it is up.
QFileDialog* ShownFileDialog() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

// Both file dialogs open in the folder they are given, and their answer is the file's name as the
// system spells it, whatever the folder is called.
TEST(QtDesktopTest, FileDialogsOpenInTheFolderTheyAreGiven) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // The name holds letters outside ASCII and a space, so a wrong conversion between Qt's text
    // and the system's bytes would show in the answer.
    const QString folder = temporary.filePath(QString::fromUtf8("\xd0\x9f\xd0\xb8\xd0\xbb\xd0\xbe\xd1\x82 "
                                                                "\xd0\x9c\xd0\xb8\xd1\x80\xd0\xb0"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile plan(folder + QStringLiteral("/ofp.xml"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.close();
    // The desktop takes and returns file names in the system's own bytes, so both the start folder
    // and the expected answers are built from this encoded form.
    const std::string start = QFile::encodeName(folder).toStdString();
    // Another for the second dialog: Qt would open it where the first one ended.
    const QString exports = temporary.filePath(QString::fromUtf8("\xce\x96\xce\xae\xcf\x84\xcf\x89"));
    ASSERT_TRUE(QDir().mkpath(exports));
    const std::string exportStart = QFile::encodeName(exports).toStdString();

    QString openedIn;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = ShownFileDialog();
        ASSERT_NE(dialog, nullptr);
        // Noted before the selection below, as choosing a file by its full name can move the
        // dialog to another folder.
        openedIn = dialog->directory().absolutePath();
        // The whole name, so that the answer comes wherever the dialog opened.
        dialog->selectFile(folder + QStringLiteral("/ofp.xml"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its own accept protected
    });
    EXPECT_EQ(
        QtDesktop().AskFileToOpen("Fill the report from a flight plan", "Flight plans", {"*.xml"}, start),
        std::optional<std::string>(start + "/ofp.xml"));
    EXPECT_EQ(openedIn, folder);

    QString proposed;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = ShownFileDialog();
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        // The proposed name is read from the dialog's own field and accepted unchanged. The answer
        // must then be the start folder followed by /logbook.csv; that folder is empty, so no
        // question about replacing a file comes up.
        proposed = dialog->findChild<QLineEdit*>()->text();
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its own accept protected
    });
    EXPECT_EQ(QtDesktop().AskSaveFileName("Export", "logbook.csv", "CSV files (*.csv)", exportStart),
              std::optional<std::string>(exportStart + "/logbook.csv"));
    EXPECT_EQ(openedIn, exports);
    EXPECT_EQ(proposed, "logbook.csv");
}

} // namespace
} // namespace pimalorvesta

namespace pimalorvesta {
namespace {

// The choice's buttons as the pilot sees them, in order, with Cancel last.
TEST(QtDesktopTest, ChoiceNamesEachButtonAndCancelChoosesNothing) {
    const std::vector<std::string> choices{"From SimBrief", "From a file", "SimBrief name..."};
    // The same value serves as the button to press and the answer to expect: 1 presses "From a
    // file" and must return 1, while no value presses Cancel and must return none.
    for (const std::optional<std::size_t> press :
         {std::optional<std::size_t>(0), std::optional<std::size_t>(1), std::optional<std::size_t>(2),
          std::optional<std::size_t>()}) {
        SCOPED_TRACE(press ? std::to_string(*press) : std::string("Cancel"));
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownMessageBox();
            ASSERT_NE(box, nullptr);
            asked = true;
            EXPECT_EQ(box->windowTitle(), "Flight plan");
            EXPECT_EQ(box->text(), "From where?");
            QStringList names;
            QAbstractButton* cancel = box->button(QMessageBox::Cancel);
            ASSERT_NE(cancel, nullptr);
            std::vector<QAbstractButton*> named;
            for (QAbstractButton* button : box->buttons()) {
                // Cancel is told apart by its standard role; what remains must be one button for
                // each choice.
                if (button != cancel)
                    named.push_back(button);
            }
            ASSERT_EQ(named.size(), choices.size());
            std::vector<std::string> shown;
            for (QAbstractButton* button : named)
                shown.push_back(button->text().toStdString());
            // Both lists are sorted first, so this compares which names appear and not the order
            // in which the box returns its buttons.
            std::sort(shown.begin(), shown.end());
            std::vector<std::string> sorted = choices;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(shown, sorted);
            // Cancel is the target unless a choice is to be pressed, which is then found by its
            // text and not by its place in the box.
            QAbstractButton* target = cancel;
            if (press) {
                for (QAbstractButton* button : named) {
                    if (button->text().toStdString() == choices[*press])
                        target = button;
                }
            }
            QTest::mouseClick(target, Qt::LeftButton);
        });
        EXPECT_EQ(QtDesktop().AskChoice("Flight plan", "From where?", choices), press);
        EXPECT_TRUE(asked);
    }
}

// The wait closes itself once the work is finished, and its Cancel ends it before.
TEST(QtDesktopTest, WaitClosesWhenTheWorkIsDoneOrWhenCancelled) {
    int asked = 0;
    // Finished on the third question: the message was up meanwhile.
    bool sawDialog = false;
    // This callback only looks and presses nothing, so the dialog can end only through the
    // finished work.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<WaitDialog*>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr && dialog->windowTitle() == "SimBrief";
    });
    // The question is answered no twice and yes the third time; the true result means finished and
    // not cancelled.
    EXPECT_TRUE(QtDesktop().WaitWithCancel("SimBrief", "Fetching...", [&] { return ++asked >= 3; }));
    // A lower bound, as the count may go on if the dialog asks once more while closing.
    EXPECT_GE(asked, 3);
    EXPECT_TRUE(sawDialog);

    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<WaitDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>()->text(), "Fetching...");
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        cancelled = true;
    });
    // The work never finishes here, so only the click on Cancel can end the wait, and the answer
    // must be false.
    EXPECT_FALSE(QtDesktop().WaitWithCancel("SimBrief", "Fetching...", [] { return false; }));
    EXPECT_TRUE(cancelled);

    // Work already done shows no message at all.
    EXPECT_TRUE(QtDesktop().WaitWithCancel("SimBrief", "Fetching...", [] { return true; }));
}

} // namespace
} // namespace pimalorvesta
