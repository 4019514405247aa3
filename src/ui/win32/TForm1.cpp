#include "ui/win32/TForm1.h"

#include "ui/win32/Logbook.h"
#include "ui/win32/TForm2.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(PilotProfile& profile, Desktop& desktop)
    : Win32FormView(win32::layout::kTForm1Controls, win32::layout::kTForm1Window, COLOR_INACTIVECAPTIONTEXT,
                    "PimalorvestaTForm1"),
      m_desktop(desktop), m_presenter(*this, profile, desktop) {
    Bind(m_presenter);
    m_presenter.Start();
}

TForm1::~TForm1() {
    if (m_logbook != nullptr && Form3 == m_logbook.get())
        Form3 = nullptr;
}

forms::ReportWindowPresenter* TForm1::ReportWindow() {
    return Form2 == nullptr ? nullptr : &Form2->Presenter();
}

// The logbook window is made when the pilot first opens it: most starts never show it, and under Wine
// making its window and controls took a tenth of the program's start.
forms::LogbookPresenter* TForm1::Logbook() {
    if (Form3 == nullptr) {
        m_logbook = std::make_unique<LogbookWindow>(m_desktop);
        Form3 = m_logbook.get();
    }
    return &Form3->Presenter();
}

void TForm1::EndProgram() {
    // The windows are destroyed after the message loop.
    Hide();
    PostQuitMessage(0);
}

} // namespace pimalorvesta
