#pragma once

#include "forms/MainWindow.h"
#include "ui/win32/TForm1Layout.h"
#include "ui/win32/Win32Form.h"

namespace pimalorvesta {

// The main window's Win32 view: its controls, whose events go to forms::MainWindowPresenter. Closing it
// ends the program's message loop.
class TForm1 : public win32::Win32FormView<forms::MainWindowView, forms::TForm1Form> {
public:
    TForm1();
    ~TForm1() override;

    void Listen(forms::FormEvents<forms::TForm1Form>& events) override { Bind(events); }
    void EndProgram() override;
};

// The program's main window while there is one, set as it is made; no behaviour reads it.
extern TForm1* Form1;

} // namespace pimalorvesta
