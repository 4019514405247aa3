#include "ui/win32/TForm1.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : Win32FormView(win32::layout::kTForm1Controls, win32::layout::kTForm1Window, COLOR_INACTIVECAPTIONTEXT,
                    "PimalorvestaTForm1") {
    Form1 = this;
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::EndProgram() {
    // The windows are destroyed after the message loop.
    Hide();
    PostQuitMessage(0);
}

} // namespace pimalorvesta
