#pragma once

#include "forms/MainWindow.h"
#include "ui/win32/TForm1Layout.h"
#include "ui/win32/Win32Form.h"

#include <memory>

namespace pimalorvesta {

class Desktop;
class LogbookWindow;
struct PilotProfile;

// The main window's Win32 view; its behaviour is forms::MainWindowPresenter's. Closing it ends the
// program's message loop.
class TForm1 : public win32::Win32FormView<forms::MainWindowView, forms::TForm1Form> {
public:
    // Runs the creation handler.
    TForm1(PilotProfile& profile, Desktop& desktop);
    ~TForm1() override;

    forms::MainWindowPresenter& Presenter() { return m_presenter; }

    forms::ReportWindowPresenter* ReportWindow() override;
    forms::LogbookPresenter* Logbook() override;
    void EndProgram() override;

private:
    Desktop& m_desktop;
    forms::MainWindowPresenter m_presenter;
    // The logbook window this window made when the pilot first opened it, unless one was set before.
    std::unique_ptr<LogbookWindow> m_logbook;
};

// The program's main window; set by the program entry.
extern TForm1* Form1;

} // namespace pimalorvesta
