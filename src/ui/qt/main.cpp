#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/UiResources.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pimalorvesta"));
    pimalorvesta::RegisterUiResources();
    QApplication::setWindowIcon(pimalorvesta::ProgramIcon());

    pimalorvesta::PilotProfile profile;
    pimalorvesta::QtDesktop desktop;
    pimalorvesta::ClockSeededReportNumbers numbers;

    // The main window decides from the profile whether the New Pilot panel shows; the report window,
    // created after it and hidden, then sees the profile as loaded. The main window makes the logbook
    // window when it is first opened.
    pimalorvesta::Form1 = new pimalorvesta::TForm1(profile, desktop);
    pimalorvesta::Form2 = new pimalorvesta::TForm2(profile, desktop, numbers);
    pimalorvesta::Form1->show();

    // The report window is hidden whenever the main window can be closed, so closing the main window
    // closes the last visible window and ends the loop.
    const int status = app.exec();

    delete pimalorvesta::Form2;
    pimalorvesta::Form2 = nullptr;
    delete pimalorvesta::Form1;
    pimalorvesta::Form1 = nullptr;
    return status;
}
