#include "ui/win32/GdiDrawing.h"

#include "common/WideText.h"

#include <type_traits>

namespace pimalorvesta::win32 {

namespace {

int SystemColour(forms::Ink ink) {
    switch (ink) {
    case forms::Ink::Paper:
        return COLOR_WINDOW;
    case forms::Ink::Text:
        return COLOR_WINDOWTEXT;
    case forms::Ink::Marked:
        return COLOR_HIGHLIGHT;
    }
    return COLOR_WINDOWTEXT;
}

UINT Alignment(forms::TextAlignment alignment) {
    switch (alignment) {
    case forms::TextAlignment::Left:
        return DT_LEFT;
    case forms::TextAlignment::Centre:
        return DT_CENTER;
    case forms::TextAlignment::Right:
        return DT_RIGHT;
    }
    return DT_LEFT;
}

RECT Rect(const forms::Box& box) {
    return RECT{box.Left, box.Top, box.Right(), box.Bottom()};
}

} // namespace

int GdiTextMeasure::LineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_canvas, &metrics);
    return metrics.tmHeight;
}

int GdiTextMeasure::Width(const std::string& utf8) const {
    const std::wstring text = ToWide(utf8);
    SIZE size{};
    GetTextExtentPoint32W(m_canvas, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

COLORREF InkColour(forms::Ink ink) {
    return GetSysColor(SystemColour(ink));
}

void Draw(HDC canvas, const RECT& area, const forms::Drawing& drawing) {
    FillRect(canvas, &area, GetSysColorBrush(SystemColour(forms::Ink::Paper)));
    const int previousMode = SetBkMode(canvas, TRANSPARENT);
    for (const forms::Shape& shape : drawing.Shapes) {
        std::visit(
            [&](const auto& piece) {
                using Piece = std::decay_t<decltype(piece)>;
                if constexpr (std::is_same_v<Piece, forms::Fill>) {
                    const RECT place = Rect(piece.Place);
                    FillRect(canvas, &place, GetSysColorBrush(SystemColour(piece.Colour)));
                } else if constexpr (std::is_same_v<Piece, forms::Stroke>) {
                    const HPEN pen = CreatePen(PS_SOLID, 1, InkColour(piece.Colour));
                    const HGDIOBJ previousPen = SelectObject(canvas, pen);
                    MoveToEx(canvas, piece.From.X, piece.From.Y, nullptr);
                    LineTo(canvas, piece.To.X, piece.To.Y);
                    // GDI leaves a line's last pixel out; the stroke has both ends.
                    SetPixelV(canvas, piece.To.X, piece.To.Y, InkColour(piece.Colour));
                    SelectObject(canvas, previousPen);
                    DeleteObject(pen);
                } else {
                    static_assert(std::is_same_v<Piece, forms::Label>,
                                  "a shape this toolkit does not draw yet");
                    const std::wstring text = ToWide(piece.Text);
                    RECT place = Rect(piece.Place);
                    SetTextColor(canvas, InkColour(piece.Colour));
                    DrawTextW(canvas, text.c_str(), static_cast<int>(text.size()), &place,
                              Alignment(piece.Alignment) | DT_TOP | DT_SINGLELINE);
                }
            },
            shape);
    }
    SetBkMode(canvas, previousMode);
}

} // namespace pimalorvesta::win32
