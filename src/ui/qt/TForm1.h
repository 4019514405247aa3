#pragma once

#include "forms/MainWindow.h"
#include "ui/qt/QtForm.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The main window's Qt view; its behaviour is forms::MainWindowPresenter's. Closing it ends the program.
class TForm1 : public QWidget, public QtFormView<forms::MainWindowView, forms::TForm1Form> {
    Q_OBJECT

public:
    // Runs the creation handler.
    TForm1(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop, QWidget* parent = nullptr);
    ~TForm1() override;

    forms::MainWindowPresenter& Presenter() { return m_presenter; }

    void EndProgram() override;

private:
    std::unique_ptr<Ui::TForm1> m_ui;
    forms::MainWindowPresenter m_presenter;
};

// The program's main window while there is one, set as it is made; no behaviour reads it.
extern TForm1* Form1;

} // namespace pimalorvesta
