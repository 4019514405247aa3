/*
 * Turns a toolkit-neutral drawing into QPainter calls and measures text for the layouts that
 * produce such drawings. Draw takes the shapes one at a time, converts their geometry with the
 * small helpers and looks up each ink in the palette as it paints, so no colour is stored between
 * paints. Measured widths fit the painted text only when the painter uses the font whose metrics
 * were measured.
 */
#include "ui/qt/QtDrawing.h"

#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <type_traits>

namespace pimalorvesta {

namespace {

QPolygonF Points(const std::vector<forms::Spot>& spots) {
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(spots.size()));
    for (const forms::Spot& p : spots)
        points.append(QPointF(p.X, p.Y));
    return points;
}

// QRect takes a size here, not a far corner: Left 10 with Width 5 covers the pixel columns 10 to
// 14.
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
    // Reached only by a value outside the enumeration. With no default case, a compiler that
    // checks switches can report a newly added alignment.
    return Qt::AlignLeft;
}

} // namespace

int QtTextMeasure::LineHeight() const {
    return m_metrics.height();
}

int QtTextMeasure::Width(const std::string& utf8) const {
    // The advance is how far the pen moves, which can be less than the ink of an overhanging last
    // glyph. Draw decodes its text the same way, so both see the same characters.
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
    case forms::Ink::Face:
        return palette.color(QPalette::Button);
    case forms::Ink::Shade:
        return palette.color(QPalette::Mid);
    case forms::Ink::Dark:
        return palette.color(QPalette::Dark);
    }
    return palette.color(QPalette::Text);
}

void Draw(QPainter& painter, const QRect& area, const forms::Drawing& drawing, const QPalette& palette) {
    // The area only bounds this fill. Shapes are neither clipped to it nor shifted by its corner,
    // so their coordinates are the painter's own.
    painter.fillRect(area, InkColour(palette, forms::Ink::Paper));
    for (const forms::Shape& shape : drawing.Shapes) {
        std::visit(
            [&](const auto& piece) {
                using Piece = std::decay_t<decltype(piece)>;
                if constexpr (std::is_same_v<Piece, forms::Fill>) {
                    painter.fillRect(Rect(piece.Place), InkColour(palette, piece.Colour));
                } else if constexpr (std::is_same_v<Piece, forms::Stroke>) {
                    // Setting a pen from a colour alone also makes it solid and one pixel wide, so
                    // a stroke after a polyline of width 4 does not inherit that width.
                    painter.setPen(InkColour(palette, piece.Colour));
                    painter.drawLine(QPoint(piece.From.X, piece.From.Y), QPoint(piece.To.X, piece.To.Y));
                } else if constexpr (std::is_same_v<Piece, forms::Label>) {
                    painter.setPen(InkColour(palette, piece.Colour));
                    painter.drawText(
                        Rect(piece.Place), static_cast<int>(Alignment(piece.Alignment) | Qt::AlignTop),
                        QString::fromUtf8(piece.Text.data(), static_cast<qsizetype>(piece.Text.size())));
                } else {
                    // The shapes placed in fractions of a pixel are drawn smooth; the others on whole
                    // pixels, as laid out.
                    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    if constexpr (std::is_same_v<Piece, forms::Polygon>) {
                        painter.setPen(QPen(InkColour(palette, piece.Outline), 1));
                        painter.setBrush(InkColour(palette, piece.Colour));
                        painter.drawPolygon(Points(piece.Points));
                    } else if constexpr (std::is_same_v<Piece, forms::Polyline>) {
                        // Round caps reach half the width past both ends: a width of 4 adds 2
                        // pixels at each.
                        painter.setPen(QPen(InkColour(palette, piece.Colour), piece.Width, Qt::SolidLine,
                                            Qt::RoundCap, Qt::RoundJoin));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawPolyline(Points(piece.Points));
                    } else if constexpr (std::is_same_v<Piece, forms::Dot>) {
                        // An outline would enlarge the dot; without one, a radius of 3 gives a
                        // diameter of 6.
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(InkColour(palette, piece.Colour));
                        painter.drawEllipse(QPointF(piece.Centre.X, piece.Centre.Y), piece.Radius,
                                            piece.Radius);
                    } else {
                        // Depends on Piece, so it stops the build only when a shape type without a
                        // branch of its own arrives here.
                        static_assert(std::is_same_v<Piece, forms::Caption>,
                                      "a shape this toolkit does not draw yet");
                        painter.setPen(InkColour(palette, piece.Colour));
                        // One pixel of room past the measured width, so that no glyph is clipped.
                        painter.drawText(
                            QRectF(piece.Left, piece.Top, piece.Width + 1, piece.Height),
                            Qt::AlignLeft | Qt::AlignTop,
                            QString::fromUtf8(piece.Text.data(), static_cast<qsizetype>(piece.Text.size())));
                    }
                    // Put back after each smooth shape, or the fills and strokes that follow would
                    // be painted with the changed hint.
                    painter.setRenderHint(QPainter::Antialiasing, smooth);
                }
            },
            shape);
    }
    // Keeps the last dot's or polygon's fill out of what the caller draws next; the pen stays as
    // the last shape set it.
    painter.setBrush(Qt::NoBrush);
}

} // namespace pimalorvesta
