#pragma once

#include "forms/Drawing.h"

#include <string>
#include <windows.h>

namespace pimalorvesta::win32 {

// The font selected into a device context, measured for a layout of the forms.
class GdiTextMeasure : public forms::TextMeasure {
public:
    explicit GdiTextMeasure(HDC canvas) : m_canvas(canvas) {}
    int LineHeight() const override;
    int Width(const std::string& utf8) const override;

private:
    HDC m_canvas;
};

// The system colour that an ink stands for.
COLORREF InkColour(forms::Ink ink);

// Paints the area Paper, then the drawing's shapes in their order, in the font selected into canvas.
void Draw(HDC canvas, const RECT& area, const forms::Drawing& drawing);

} // namespace pimalorvesta::win32
