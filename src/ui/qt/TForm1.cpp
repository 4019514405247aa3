#include "ui/qt/TForm1.h"

#include "forms/Program.h"
#include "ui/qt/WindowSetup.h"
#include "ui_TForm1.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), m_presenter(*this, windows, profile, desktop) {
    Form1 = this;
    SetUpFixedWindow<forms::TForm1Form>(*this);
    m_ui->setupUi(this);
    Bind(*this, m_presenter);
    m_presenter.Start();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::EndProgram() {
    close();
}

} // namespace pimalorvesta
