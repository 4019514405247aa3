#pragma once

#include "forms/MainWindow.h"
#include "ui/win32/TForm1Layout.h"
#include "ui/win32/Win32Form.h"

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The main window's Win32 view; its behaviour is forms::MainWindowPresenter's. Closing it ends the
// program's message loop.
class TForm1 : public win32::Win32FormView<forms::MainWindowView, forms::TForm1Form> {
public:
    // Runs the creation handler.
    TForm1(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop);
    ~TForm1() override;

    forms::MainWindowPresenter& Presenter() { return m_presenter; }

    void EndProgram() override;

private:
    forms::MainWindowPresenter m_presenter;
};

// The program's main window while there is one, set as it is made; no behaviour reads it.
extern TForm1* Form1;

} // namespace pimalorvesta
