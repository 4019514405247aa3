#include "ui/qt/MemoLines.h"

#include "WindowFixture.h"
#include "ui/qt/TForm2.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::WindowTest;
using Lines = std::vector<std::string>;

// Several paragraphs, far more lines than the box shows: a paragraph that wraps at word boundaries,
// an empty one, and a word longer than the box, which the box breaks wherever it must.
QString LongRemarks() {
    QString text;
    for (int i = 0; i < 12; ++i)
        text +=
            QStringLiteral("Cleared for the approach runway %1 after holding twice over the beacon, ").arg(i);
    text += QStringLiteral("\n\nShort line.\n");
    text += QString(150, u'M');
    text += QStringLiteral("\nLast words");
    return text;
}

// The same within the route box's 127 characters.
QString LongRoute() {
    return QStringLiteral("EDDF\n\nSID MARUN\nDCT\n") + QString(45, u'W') +
           QStringLiteral(" then south at FL350\nLFPG");
}

// The lines the editor itself has laid out, block by block; asking the layout for a block's
// rectangle makes it lay that block out even when it is scrolled out of view.
QStringList EditorLines(QPlainTextEdit& editor) {
    QStringList lines;
    QTextDocument* document = editor.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    // The editor always shows a line after a final line break; the report does not count it.
    if (document->lastBlock().text().isEmpty() && !lines.isEmpty())
        lines.removeLast();
    return lines;
}

class MemoLinesTest : public WindowTest {};

TEST_F(MemoLinesTest, LinesAreThoseTheEditorLaysOutIncludingLinesOutOfView) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const std::pair<const char*, QString> cases[] = {{"Memo1", LongRoute()}, {"Memo2", LongRemarks()}};
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        QPlainTextEdit* memo = InReport<QPlainTextEdit>(name);
        memo->setPlainText(text);
        ASSERT_EQ(memo->toPlainText(), text);
        QApplication::processEvents();

        const QStringList lines = DisplayedMemoLines(*memo);
        EXPECT_EQ(lines, EditorLines(*memo));
        const int shown = memo->viewport()->height() / memo->fontMetrics().lineSpacing();
        EXPECT_GT(lines.size(), shown + 3) << "the text must reach well beyond the visible lines";
        EXPECT_GT(lines.size(), text.count(u'\n') + 1) << "the long paragraphs must wrap";
        EXPECT_TRUE(lines.contains(QString())) << "the empty paragraph is a line of its own";
        EXPECT_EQ(lines.last(), text.section(u'\n', -1));
    }
}

TEST_F(MemoLinesTest, LinesTakenWhileTheWindowIsHiddenMatchTheShownLayout) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_FALSE(Form2->isVisible());
    QPlainTextEdit* memo = InReport<QPlainTextEdit>("Memo2");
    memo->setPlainText(LongRemarks());
    const QStringList hidden = DisplayedMemoLines(*memo);
    const Lines entries = m_program->ReportWindow()->Entries().RemarkLines;

    Click(InMain<QPushButton>("Button1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    EXPECT_EQ(hidden, EditorLines(*memo));
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(hidden.size()));
    EXPECT_EQ(entries.front(), hidden.front().toStdString());
}

TEST_F(MemoLinesTest, EmptyParagraphsCountButNotAFinalEmptyLine) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    struct Case {
        const char* typed;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"Smooth flight.", {"Smooth flight."}},
        {"Smooth flight.\n", {"Smooth flight."}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n\nb", {"", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeOver(InReport<QPlainTextEdit>("Memo2"), QString::fromUtf8(c.typed));
        TypeOver(InReport<QPlainTextEdit>("Memo1"), QString::fromUtf8(c.typed));
        EXPECT_EQ(m_program->ReportWindow()->Entries().RemarkLines, c.lines);
        EXPECT_EQ(m_program->ReportWindow()->Entries().RouteLines, c.lines);
    }
}

TEST_F(MemoLinesTest, WrapWidthIsTheViewportLessTheDocumentMargins) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    for (const char* name : {"Memo1", "Memo2"}) {
        SCOPED_TRACE(name);
        QPlainTextEdit* memo = InReport<QPlainTextEdit>(name);
        EXPECT_EQ(MemoWrapWidth(*memo), memo->viewport()->width() - 2 * memo->document()->documentMargin());
        EXPECT_LT(MemoWrapWidth(*memo), 473);
    }
}

} // namespace
} // namespace pimalorvesta
