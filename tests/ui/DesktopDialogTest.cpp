#include "QtPrinting.h"
#include "ui/qt/QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

TEST(QtDesktopTest, LoneCarriageReturnsBreakTheMessageIntoLines) {
    EXPECT_EQ(MessageBoxText("Version: 1.7.7.2 (Kormira)\rAuthor:A\rEMail:b"),
              "Version: 1.7.7.2 (Kormira)\nAuthor:A\nEMail:b");
    EXPECT_EQ(MessageBoxText("one\r\ntwo\r"), "one\r\ntwo\n");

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
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Save Report");
        EXPECT_EQ(dialog.PromptLabel()->text(), "");
        EXPECT_EQ(dialog.Field()->maxLength(), 255);
        EXPECT_EQ(dialog.Field()->selectedText(), "REP00007.TXT");

        QTest::keyClicks(dialog.Field(), c.typed);
        QTest::mouseClick(c.ok ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.Text(), c.text);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(QtDesktopTest, ClipboardReceivesTheTextUnchanged) {
    QtDesktop desktop;
    desktop.SetClipboardText("-----\r\n   Kormira Inland Post\r\nFuel    : 1200\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-----\r\n   Kormira Inland Post\r\nFuel    : 1200\r\n");
}

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QByteArray received;

public slots:
    void Open(const QUrl& url) { received = url.toEncoded(); }
};

TEST(QtDesktopTest, MailUrlReachesItsHandlerByteForByte) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    const char* const url =
        "mailto:desk%20%26%20co@kormira.example?Subject=Flight%20Report%20REP%2000007.TXT&body=";
    QtDesktop().OpenUrl(url, "No mail program opened.");
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_EQ(catcher.received, QByteArray(url));
}

} // namespace
} // namespace pimalorvesta

#include "DesktopDialogTest.moc"
