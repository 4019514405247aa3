#pragma once

namespace pimalorvesta::forms {

// The control families the windows are made of, as the Designer forms name them.
enum class ControlFamily {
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

struct ControlPlace {
    int X;
    int Y;
    int Width;
    int Height;
};

// What a window's form says of one of its controls; the generated control headers hold one per control.
struct ControlFacts {
    const char* Name; // the object name in the form
    ControlFamily Family;
    ControlPlace Place;  // in the window's client area, also for a control inside a frame
    const char* Text;    // the text the control starts with: a caption, a title or a field's content
    const char* Hint;    // empty for none
    int Limit;           // characters; 0 for none
    const char* Picture; // a picture control's role: which of the program's pictures it shows; else nullptr
};

struct WindowFacts {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
};

} // namespace pimalorvesta::forms
