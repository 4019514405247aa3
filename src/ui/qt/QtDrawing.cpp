#include "ui/qt/QtDrawing.h"

#include <QPainter>
#include <QPalette>
#include <QString>
#include <type_traits>

namespace pimalorvesta {

namespace {

QRect Rect(const forms::Box& box) {
    return QRect(box.Left, box.Top, box.Width, box.Height);
}

Qt::Alignment Alignment(forms::TextAlignment alignment) {
    switch (alignment) {
    case forms::TextAlignment::Left:
        return Qt::AlignLeft;
    case forms::TextAlignment::Centre:
        return Qt::AlignHCenter;
    case forms::TextAlignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

int QtTextMeasure::LineHeight() const {
    return m_metrics.height();
}

int QtTextMeasure::Width(const std::string& utf8) const {
    return m_metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QColor InkColour(const QPalette& palette, forms::Ink ink) {
    switch (ink) {
    case forms::Ink::Paper:
        return palette.color(QPalette::Base);
    case forms::Ink::Text:
        return palette.color(QPalette::Text);
    case forms::Ink::Marked:
        return palette.color(QPalette::Highlight);
    }
    return palette.color(QPalette::Text);
}

void Draw(QPainter& painter, const QRect& area, const forms::Drawing& drawing, const QPalette& palette) {
    painter.fillRect(area, InkColour(palette, forms::Ink::Paper));
    for (const forms::Shape& shape : drawing.Shapes) {
        std::visit(
            [&](const auto& piece) {
                using Piece = std::decay_t<decltype(piece)>;
                if constexpr (std::is_same_v<Piece, forms::Fill>) {
                    painter.fillRect(Rect(piece.Place), InkColour(palette, piece.Colour));
                } else if constexpr (std::is_same_v<Piece, forms::Stroke>) {
                    painter.setPen(InkColour(palette, piece.Colour));
                    painter.drawLine(QPoint(piece.From.X, piece.From.Y), QPoint(piece.To.X, piece.To.Y));
                } else {
                    static_assert(std::is_same_v<Piece, forms::Label>,
                                  "a shape this toolkit does not draw yet");
                    painter.setPen(InkColour(palette, piece.Colour));
                    painter.drawText(
                        Rect(piece.Place), static_cast<int>(Alignment(piece.Alignment) | Qt::AlignTop),
                        QString::fromUtf8(piece.Text.data(), static_cast<qsizetype>(piece.Text.size())));
                }
            },
            shape);
    }
}

} // namespace pimalorvesta
