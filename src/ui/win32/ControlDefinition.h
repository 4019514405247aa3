#pragma once

namespace pimalorvesta::win32 {

// The control families the two windows are made of.
enum class ControlKind {
    Label,
    Picture,
    Button,
    RadioButton,
    Edit,
    Memo,
    ComboBox,
    ScrollBar,
    GroupBox,
    Panel
};

// The window's font (13 pixels), the same in bold, or the small bold print of the pilot block (9 pixels).
enum class ControlFont { Normal, Bold, SmallBold };

struct ControlRect {
    int X;
    int Y;
    int Width;
    int Height;
};

// One control of a window as the Designer form lays it out. Places are in the window's client area,
// also for controls inside a frame, so a frame's controls are siblings of the frame.
struct ControlDefinition {
    const char* Name;
    ControlKind Kind;
    const char* Container; // the frame that shows and hides it with itself, or nullptr
    ControlRect Place;
    const char* Text;
    const char* Hint; // empty for none
    int Limit;        // characters; 0 for no limit
    ControlFont Font;
    bool TabStop;
    bool Visible;
    bool ReadOnly;
    bool Checked;
    bool VerticalScrollBar;
};

struct WindowDefinition {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
};

} // namespace pimalorvesta::win32
