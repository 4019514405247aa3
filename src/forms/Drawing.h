#pragma once

#include <string>
#include <variant>
#include <vector>

namespace pimalorvesta::forms {

// A picture of the program's own (a chart, and whatever else a window draws itself) as shapes in
// pixels of the area it fills, laid out here once and drawn by each toolkit as it stands: the toolkits
// choose no place, size or colour of their own. Coordinates grow right and down from the area's top
// left corner.

// The desktop's colours a shape takes, so that a picture follows the pilot's colour scheme.
enum class Ink {
    Paper,  // the background of text boxes and lists
    Text,   // text on Paper
    Marked, // what stands out, as a selected row does
    Face,   // the face of buttons and panels
    Shade,  // a mid shadow, between Face and Dark
    Dark,   // a dark shadow
};

struct Box {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }  // the first column past the box
    int Bottom() const { return Top + Height; } // the first row past the box
    friend bool operator==(const Box& a, const Box& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
    }
};

struct Point {
    int X = 0;
    int Y = 0;
};

// A box filled with one colour.
struct Fill {
    Box Place;
    Ink Colour = Ink::Marked;
};

// A line one pixel wide from From to To, both ends drawn.
struct Stroke {
    Point From;
    Point To;
    Ink Colour = Ink::Text;
};

// A point of a shape whose place is fractional: the toolkits draw such shapes anti-aliased where they
// can.
struct Spot {
    double X = 0;
    double Y = 0;
};

// A closed outline through the points, filled with Colour and outlined one pixel wide in Outline.
struct Polygon {
    std::vector<Spot> Points;
    Ink Colour = Ink::Face;
    Ink Outline = Ink::Shade;
};

// An open line through the points, Width pixels wide, with round ends and joins.
struct Polyline {
    std::vector<Spot> Points;
    Ink Colour = Ink::Dark;
    double Width = 1;
};

// A filled circle.
struct Dot {
    Spot Centre;
    double Radius = 2;
    Ink Colour = Ink::Text;
};

enum class TextAlignment { Left, Centre, Right };

// One line of text in the drawing's font, at the top of its box, aligned in it.
struct Label {
    Box Place;
    std::string Text; // UTF-8
    TextAlignment Alignment = TextAlignment::Left;
    Ink Colour = Ink::Text;
};

// One line of text, left-aligned at the top of a box whose place is fractional; the box is as wide as
// the text measured.
struct Caption {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::string Text; // UTF-8
    Ink Colour = Ink::Text;
};

// A new kind of shape (a profile's line) joins this list; the build then stops
// until each toolkit's Draw draws it.
using Shape = std::variant<Fill, Stroke, Label, Polygon, Polyline, Dot, Caption>;

struct Drawing {
    // The whole area is painted Paper first, then each shape in turn, the later over the earlier.
    std::vector<Shape> Shapes;
};

// What the layout needs of the toolkit's font: how high a line is and how wide a text, in pixels.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int LineHeight() const = 0;
    virtual int Width(const std::string& utf8) const = 0;
};

} // namespace pimalorvesta::forms
