#include "ui/win32/TForm1.h"

#include "forms/Program.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop)
    : Win32FormView(win32::layout::kTForm1Controls, win32::layout::kTForm1Window, COLOR_INACTIVECAPTIONTEXT,
                    "PimalorvestaTForm1"),
      m_presenter(*this, windows, profile, desktop) {
    Form1 = this;
    Bind(m_presenter);
    m_presenter.Start();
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
