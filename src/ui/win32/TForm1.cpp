#include "ui/win32/TForm1.h"

#include "ui/win32/Logbook.h"
#include "ui/win32/TForm2.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(PilotProfile& profile, Desktop& desktop)
    : Win32FormView(win32::layout::kTForm1Controls, win32::layout::kTForm1Window, COLOR_INACTIVECAPTIONTEXT,
                    "PimalorvestaTForm1"),
      m_presenter(*this, profile, desktop) {
    Bind(m_presenter);
    m_presenter.Start();
}

forms::ReportWindowPresenter* TForm1::ReportWindow() {
    return Form2 == nullptr ? nullptr : &Form2->Presenter();
}

forms::LogbookPresenter* TForm1::Logbook() {
    return Form3 == nullptr ? nullptr : &Form3->Presenter();
}

void TForm1::EndProgram() {
    // The windows are destroyed after the message loop.
    Hide();
    PostQuitMessage(0);
}

} // namespace pimalorvesta
