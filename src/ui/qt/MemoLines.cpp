/*
 * Works out which lines a plain-text box displays by laying its text out again, leaving the editor
 * unchanged. ViewportWidth takes the frame and scroll bar off the editor's width, MemoWrapWidth
 * takes off the document's margins, and DisplayedMemoLines breaks each paragraph at the result.
 * The breaks match the screen only while these sums follow Qt's own layout.
 */
#include "ui/qt/MemoLines.h"

#include "ui/qt/QtText.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <climits>

namespace pimalorvesta {
namespace {

bool VerticalBarTakesRoom(const QPlainTextEdit& editor) {
    switch (editor.verticalScrollBarPolicy()) {
    case Qt::ScrollBarAlwaysOn:
        return true;
    case Qt::ScrollBarAlwaysOff:
        return false;
    case Qt::ScrollBarAsNeeded:
        break;
    }
    // isVisibleTo tells whether the bar would show if the editor did; isVisible would be false for
    // an editor not yet shown.
    return editor.verticalScrollBar()->isVisibleTo(&editor);
}

// The viewport's width as the scroll area lays it out: the frame's inside, less the vertical scroll
// bar when it is shown.
int ViewportWidth(const QPlainTextEdit& editor) {
    // An editor 300 wide with a 1-pixel frame starts at 298; a 16-pixel bar without overlap or
    // spacing leaves 282.
    int width = editor.width() - 2 * editor.frameWidth();
    if (VerticalBarTakesRoom(editor)) {
        QStyleOption option;
        option.initFrom(&editor);
        const QScrollBar* bar = editor.verticalScrollBar();
        // A bar that overlaps the contents is drawn over the text, so its width is not taken off.
        const int overlap = bar->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, &option, bar);
        if (overlap == 0)
            width -= bar->sizeHint().width();
        if (editor.frameStyle() != QFrame::NoFrame &&
            editor.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, &editor))
            width -= editor.style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, &editor) +
                     overlap;
    }
    // The report window's boxes set no viewport margins (and Qt keeps them from outside readers).
    return width;
}

} // namespace

qreal MemoWrapWidth(const QPlainTextEdit& editor) {
    const QTextDocument* document = editor.document();
    // The plain-text layout treats a width of zero or less as "no limit".
    qreal available = ViewportWidth(editor);
    if (available <= 0)
        available = qreal(INT_MAX);
    // The margin lies on both sides: 282 with a margin of 4 leaves 274.
    qreal width = available - 2 * document->documentMargin();
    const QTextOption option = document->defaultTextOption();
    // With this option set, room is kept at the line's end for the return arrow.
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(document->defaultFont()).horizontalAdvance(QChar(0x21B5));
    return width;
}

QStringList DisplayedMemoLines(const QPlainTextEdit& editor) {
    const QTextDocument* document = editor.document();
    const QTextOption option = document->defaultTextOption();
    const qreal width = MemoWrapWidth(editor);
    const bool wraps = editor.lineWrapMode() != QPlainTextEdit::NoWrap;

    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const bool last = !block.next().isValid();
        // Text "a", an empty line, "b" and a final line break make four blocks but three lines.
        if (last && text.isEmpty())
            break;
        if (!wraps) {
            lines << text;
            continue;
        }
        QTextLayout layout(text, block.charFormat().font());
        layout.setTextOption(option);
        layout.beginLayout();
        // Setting the width decides how much text a line takes, so it must come before the next
        // createLine, which turns invalid once the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

std::vector<std::string> DisplayedMemoLineBytes(const QPlainTextEdit& editor) {
    std::vector<std::string> lines;
    for (const QString& line : DisplayedMemoLines(editor))
        lines.push_back(FromQt(line));
    return lines;
}

} // namespace pimalorvesta
