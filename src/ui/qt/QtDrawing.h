#pragma once

#include "forms/Drawing.h"

#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <string>

class QPainter;
class QPalette;

namespace pimalorvesta {

// The widget's font, measured for a layout of the forms.
class QtTextMeasure : public forms::TextMeasure {
public:
    explicit QtTextMeasure(const QFontMetrics& metrics) : m_metrics(metrics) {}
    int LineHeight() const override;
    int Width(const std::string& utf8) const override;

private:
    QFontMetrics m_metrics;
};

// The colour of the palette that an ink stands for.
QColor InkColour(const QPalette& palette, forms::Ink ink);

// Paints the area Paper, then the drawing's shapes in their order, in the painter's font.
void Draw(QPainter& painter, const QRect& area, const forms::Drawing& drawing, const QPalette& palette);

} // namespace pimalorvesta
