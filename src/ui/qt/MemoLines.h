#pragma once

#include <QStringList>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace pimalorvesta {

// The width in pixels that the editor gives its text lines: its viewport less the document margins.
// Worked out from the editor's own size and style, so it is right even before the editor has been
// shown and its viewport laid out.
qreal MemoWrapWidth(const QPlainTextEdit& editor);

// The lines of a multi-line box as the box displays them: each paragraph broken at the box's wrap
// width with the box's font and wrap mode, an empty paragraph as one empty line. A final empty line
// after the last line break does not count, so an empty box has no lines. Lines scrolled out of view
// count as well.
QStringList DisplayedMemoLines(const QPlainTextEdit& editor);

std::vector<std::string> DisplayedMemoLineBytes(const QPlainTextEdit& editor);

} // namespace pimalorvesta
