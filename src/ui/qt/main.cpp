#include "forms/Program.h"
#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/UiResources.h"
#include "ui/qt/WindowMaker.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pimalorvesta"));
    pimalorvesta::RegisterUiResources();
    QApplication::setWindowIcon(pimalorvesta::ProgramIcon());

    pimalorvesta::PilotProfile profile;
    pimalorvesta::QtDesktop desktop;
    pimalorvesta::ClockSeededReportNumbers numbers;
    pimalorvesta::QtWindowMaker maker;
    pimalorvesta::forms::Program program(maker, profile, desktop, numbers);
    program.Start();

    // The report window is hidden whenever the main window can be closed, so closing the main window
    // closes the last visible window and ends the loop.
    return app.exec();
}
