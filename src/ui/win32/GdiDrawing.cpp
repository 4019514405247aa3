/*
 * Turns the forms' toolkit-neutral drawings into GDI calls on a device context that the caller
 * supplies. A layout measures its text through GdiTextMeasure first, and Draw then paints the
 * resulting shapes, both relying on the font selected into the same context. Inks become system
 * colours at the moment of painting, and fractional coordinates are rounded to whole pixels just
 * before the GDI call. Each pen or brush created for a shape is deselected and deleted before the
 * next shape is drawn.
 */
#include "ui/win32/GdiDrawing.h"

#include "common/WideText.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace pimalorvesta::win32 {

namespace {

// Gives an index of the COLOR_ family, not a colour value: callers pass it to GetSysColor or
// GetSysColorBrush. A value outside the listed enumerators falls through to the text colour.
int SystemColour(forms::Ink ink) {
    switch (ink) {
    case forms::Ink::Paper:
        return COLOR_WINDOW;
    case forms::Ink::Text:
        return COLOR_WINDOWTEXT;
    case forms::Ink::Marked:
        return COLOR_HIGHLIGHT;
    case forms::Ink::Face:
        return COLOR_BTNFACE;
    case forms::Ink::Shade:
        return COLOR_BTNSHADOW;
    case forms::Ink::Dark:
        return COLOR_3DDKSHADOW;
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

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
POINT Pixel(const forms::Spot& p) {
    return {static_cast<LONG>(std::lround(p.X)), static_cast<LONG>(std::lround(p.Y))};
}

std::vector<POINT> Pixels(const std::vector<forms::Spot>& spots) {
    std::vector<POINT> points;
    points.reserve(spots.size());
    for (const forms::Spot& p : spots)
        points.push_back(Pixel(p));
    return points;
}

RECT Rect(const forms::Box& box) {
    return RECT{box.Left, box.Top, box.Right(), box.Bottom()};
}

} // namespace

// tmHeight is ascent plus descent, without the external leading a font may suggest between lines.
int GdiTextMeasure::LineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_canvas, &metrics);
    return metrics.tmHeight;
}

// The length passed on counts UTF-16 units of the converted text, not UTF-8 bytes. An empty string
// measures 0.
int GdiTextMeasure::Width(const std::string& utf8) const {
    const std::wstring text = ToWide(utf8);
    SIZE size{};
    GetTextExtentPoint32W(m_canvas, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Asked of the system at every call, so the next painting follows a changed colour scheme.
COLORREF InkColour(forms::Ink ink) {
    return GetSysColor(SystemColour(ink));
}

void Draw(HDC canvas, const RECT& area, const forms::Drawing& drawing) {
    // Brushes from GetSysColorBrush belong to the system and must not be deleted, unlike those
    // from CreateSolidBrush below.
    FillRect(canvas, &area, GetSysColorBrush(SystemColour(forms::Ink::Paper)));
    // With an opaque background each text would paint a box over the shapes already drawn beneath
    // it.
    const int previousMode = SetBkMode(canvas, TRANSPARENT);
    for (const forms::Shape& shape : drawing.Shapes) {
        // The branch is picked at compile time for each shape type, so a type added to the variant
        // without a branch here stops the build at the static_assert.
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
                    // A pen still selected into a context cannot be deleted properly, so the old
                    // one goes back first; the branches below keep the same order.
                    SelectObject(canvas, previousPen);
                    DeleteObject(pen);
                } else if constexpr (std::is_same_v<Piece, forms::Label>) {
                    const std::wstring text = ToWide(piece.Text);
                    RECT place = Rect(piece.Place);
                    SetTextColor(canvas, InkColour(piece.Colour));
                    DrawTextW(canvas, text.c_str(), static_cast<int>(text.size()), &place,
                              Alignment(piece.Alignment) | DT_TOP | DT_SINGLELINE);
                } else if constexpr (std::is_same_v<Piece, forms::Polygon>) {
                    const std::vector<POINT> points = Pixels(piece.Points);
                    const HPEN pen = CreatePen(PS_SOLID, 1, InkColour(piece.Outline));
                    const HBRUSH brush = CreateSolidBrush(InkColour(piece.Colour));
                    const HGDIOBJ previousPen = SelectObject(canvas, pen);
                    const HGDIOBJ previousBrush = SelectObject(canvas, brush);
                    // GDI joins the last point to the first itself, so the list need not repeat
                    // its start.
                    Polygon(canvas, points.data(), static_cast<int>(points.size()));
                    SelectObject(canvas, previousPen);
                    SelectObject(canvas, previousBrush);
                    DeleteObject(pen);
                    DeleteObject(brush);
                } else if constexpr (std::is_same_v<Piece, forms::Polyline>) {
                    const std::vector<POINT> points = Pixels(piece.Points);
                    LOGBRUSH ink{BS_SOLID, InkColour(piece.Colour), 0};
                    // A geometric pen is needed for round ends and joins at any width. A width of
                    // 0.3 rounds to 0 and is raised to 1; 2.6 becomes 3.
                    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                                  static_cast<DWORD>(std::max(1L, std::lround(piece.Width))),
                                                  &ink, 0, nullptr);
                    const HGDIOBJ previousPen = SelectObject(canvas, pen);
                    Polyline(canvas, points.data(), static_cast<int>(points.size()));
                    SelectObject(canvas, previousPen);
                    DeleteObject(pen);
                } else if constexpr (std::is_same_v<Piece, forms::Dot>) {
                    // For a centre at 10 and a radius of 3, the ellipse is given 7 as its left
                    // side and 14 as its right.
                    const HBRUSH brush = CreateSolidBrush(InkColour(piece.Colour));
                    const HGDIOBJ previousPen = SelectObject(canvas, GetStockObject(NULL_PEN));
                    const HGDIOBJ previousBrush = SelectObject(canvas, brush);
                    // A pen-less ellipse leaves out its right and bottom edges: one more pixel each way.
                    Ellipse(canvas, static_cast<int>(std::lround(piece.Centre.X - piece.Radius)),
                            static_cast<int>(std::lround(piece.Centre.Y - piece.Radius)),
                            static_cast<int>(std::lround(piece.Centre.X + piece.Radius)) + 1,
                            static_cast<int>(std::lround(piece.Centre.Y + piece.Radius)) + 1);
                    SelectObject(canvas, previousPen);
                    SelectObject(canvas, previousBrush);
                    DeleteObject(brush);
                } else {
                    static_assert(std::is_same_v<Piece, forms::Caption>,
                                  "a shape this toolkit does not draw yet");
                    // The box follows from the measured width: Left 10.4 and Width 20.3 end at
                    // 30.7, rounded to 31, plus one is 32.
                    SetTextColor(canvas, InkColour(piece.Colour));
                    // One pixel of room past the measured width, so that no glyph is clipped.
                    RECT box{static_cast<LONG>(std::lround(piece.Left)),
                             static_cast<LONG>(std::lround(piece.Top)),
                             static_cast<LONG>(std::lround(piece.Left + piece.Width)) + 1,
                             static_cast<LONG>(std::lround(piece.Top + piece.Height))};
                    const std::wstring text = ToWide(piece.Text);
                    // DT_NOPREFIX shows an ampersand as a character, which is also how
                    // GdiTextMeasure counted it.
                    DrawTextW(canvas, text.c_str(), static_cast<int>(text.size()), &box,
                              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
                }
            },
            shape);
    }
    SetBkMode(canvas, previousMode);
}

} // namespace pimalorvesta::win32
