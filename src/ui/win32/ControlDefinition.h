#pragma once

#include "forms/ControlFacts.h"

namespace pimalorvesta::win32 {

// The control families the windows are made of, as the forms name them.
using ControlKind = forms::ControlFamily;

// The window's font (13 pixels), the same in bold, or the small bold print of the pilot block (9 pixels).
enum class ControlFont { Normal, Bold, SmallBold };

using ControlRect = forms::ControlPlace;

// One control of a window as the Designer form lays it out. Places are in the window's client area,
// also for controls inside a frame, so a frame's controls are siblings of the frame.
struct ControlDefinition {
    int Id; // the control's identifier in the form's generated control enum
    const char* Name;
    ControlKind Kind;
    const char* Container; // the frame that shows and hides it with itself, or nullptr
    ControlRect Place;
    const char* Text;
    const char* Hint;    // empty for none
    int Limit;           // characters; 0 for no limit
    const char* Picture; // a picture's role, which names its bitmap resource; nullptr for other controls
    ControlFont Font;
    bool TabStop;
    bool Visible;
    bool ReadOnly;
    bool Checked;
    bool VerticalScrollBar;
    forms::AccessibleFacts Accessible; // Label and ValueField are identifiers, as Id is
};

struct WindowDefinition {
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
};

} // namespace pimalorvesta::win32
