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
class LogbookWindow;
struct PilotProfile;

// The main window's Qt view; its behaviour is forms::MainWindowPresenter's. Closing it ends the program.
class TForm1 : public QWidget, public QtFormView<forms::MainWindowView, forms::TForm1Form> {
    Q_OBJECT

public:
    // Runs the creation handler.
    TForm1(PilotProfile& profile, Desktop& desktop, QWidget* parent = nullptr);
    ~TForm1() override;

    forms::MainWindowPresenter& Presenter() { return m_presenter; }

    forms::ReportWindowPresenter* ReportWindow() override;
    forms::LogbookPresenter* Logbook() override;
    void EndProgram() override;

private:
    std::unique_ptr<Ui::TForm1> m_ui;
    Desktop& m_desktop;
    forms::MainWindowPresenter m_presenter;
    // The logbook window this window made when the pilot first opened it, unless one was set before.
    std::unique_ptr<LogbookWindow> m_logbook;
};

// The program's main window; set by the program entry.
extern TForm1* Form1;

} // namespace pimalorvesta
