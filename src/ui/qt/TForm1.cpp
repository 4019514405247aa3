#include "ui/qt/TForm1.h"

#include "ui/qt/Logbook.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/WindowSetup.h"
#include "ui_TForm1.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(PilotProfile& profile, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), m_desktop(desktop),
      m_presenter(*this, profile, desktop) {
    SetUpFixedWindow<forms::TForm1Form>(*this);
    m_ui->setupUi(this);
    Bind(*this, m_presenter);
    m_presenter.Start();
}

TForm1::~TForm1() {
    if (m_logbook != nullptr && Form3 == m_logbook.get())
        Form3 = nullptr;
}

forms::ReportWindowPresenter* TForm1::ReportWindow() {
    return Form2 == nullptr ? nullptr : &Form2->Presenter();
}

// The logbook window is made when the pilot first opens it: most starts never show it.
forms::LogbookPresenter* TForm1::Logbook() {
    if (Form3 == nullptr) {
        m_logbook = std::make_unique<LogbookWindow>(m_desktop);
        Form3 = m_logbook.get();
    }
    return &Form3->Presenter();
}

void TForm1::EndProgram() {
    // The logbook may be open beside the main window; the program ends with the main window all the same.
    if (Form3 != nullptr)
        Form3->close();
    close();
}

} // namespace pimalorvesta
