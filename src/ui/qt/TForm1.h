#pragma once

#include "forms/MainWindow.h"
#include "ui/qt/QtForm.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

namespace pimalorvesta {

// The main window's Qt view: its widgets, whose events go to forms::MainWindowPresenter. Closing it ends
// the program.
class TForm1 : public QWidget, public QtFormView<forms::MainWindowView, forms::TForm1Form> {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void Listen(forms::FormEvents<forms::TForm1Form>& events) override { ListenTo(events); }
    void EndProgram() override;

private:
    std::unique_ptr<Ui::TForm1> m_ui;
};

// The program's main window while there is one, set as it is made; no behaviour reads it.
extern TForm1* Form1;

} // namespace pimalorvesta
