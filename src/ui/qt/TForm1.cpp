#include "ui/qt/TForm1.h"

#include "ui/qt/WindowSetup.h"
#include "ui_TForm1.h"

namespace pimalorvesta {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()) {
    Form1 = this;
    SetUpFixedWindow<forms::TForm1Form>(*this);
    m_ui->setupUi(this);
    BindControls(*this);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::EndProgram() {
    close();
}

} // namespace pimalorvesta
