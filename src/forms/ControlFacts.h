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

// What a screen reader announces of a control, from its form: the label beside it, or a name of its
// own where no label says what it is; its hint as the description.
struct AccessibleFacts {
    const char* Name;        // empty for a control that is not announced by itself (a label)
    const char* Description; // empty for none
    int Label;               // the label that names it, by its index in the form's controls; -1 for none
    int ValueField;          // an arrow control's field, whose text is the arrow control's value; else -1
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
    AccessibleFacts Accessible;
};

struct WindowFacts {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
};

} // namespace pimalorvesta::forms
