// With 100,000-entry planes.dat and airline.dat in the working directory: how long the report window
// takes to be created (as at start), to open for the first time ("New Report"), and to drop down its
// aircraft list, on the X server of $DISPLAY. Prints milliseconds; nothing here passes or fails.
//
// Usage: pimalorvesta_window_open_bench [ENTRIES]
#include "BenchFolder.h"
#include "common/Desktop.h"
#include "forms/Program.h"
#include "forms/ReportWindowBehaviour.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/qt/TForm2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class SilentDesktop : public pimalorvesta::Desktop {
public:
    void ShowMessage(const std::string&) override {}
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void SetClipboardText(const pimalorvesta::FileText&) override {}
    // A fresh folder holds no file of the drawn name, so no replace question comes; No is the safe answer.
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    // Nothing here fetches or chooses; a question would be cancelled.
    std::optional<std::size_t> AskChoice(const std::string&, const std::string&,
                                         const std::vector<std::string>&) override {
        return std::nullopt;
    }
    bool WaitWithCancel(const std::string&, const std::string&, const std::function<bool()>&) override {
        return false;
    }
    void OpenUrl(const std::string&, const std::string&) override {}
    // Opening the window asks for no file; a chooser would be cancelled.
    std::optional<std::string> AskFileToOpen(const std::string&, const std::string&,
                                             const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }
};

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    QApplication app(argc, argv);
    const long entries = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;

    const bench::BenchFolder folder;
    bench::WriteLines(kAircraftListFileName, bench::MadeUpEntries(static_cast<std::size_t>(entries), 11));
    bench::WriteLines(kAirlineListFileName, bench::MadeUpEntries(static_cast<std::size_t>(entries), 12));

    PilotProfile profile{"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};
    SilentDesktop desktop;
    ClockSeededReportNumbers numbers;

    QElapsedTimer timer;
    timer.start();
    forms::NoOtherWindows alone;
    TForm2 window;
    forms::ReportWindowBehaviour behaviour(window, alone, profile, desktop, numbers, SystemToday);
    const double created = Milliseconds(timer);

    timer.restart();
    behaviour.Presenter().StartNewReport();
    QApplication::processEvents();
    const double opened = Milliseconds(timer);

    auto* aircraft = window.findChild<QComboBox*>(QStringLiteral("AircraftBox"));
    timer.restart();
    aircraft->showPopup();
    QApplication::processEvents();
    const double droppedDown = Milliseconds(timer);
    const bool shown = aircraft->view()->isVisible() && aircraft->count() == entries;
    aircraft->hidePopup();

    std::printf("report window with two %ld-entry lists: created %.1f ms, first shown %.1f ms, aircraft list "
                "dropped down %.1f ms%s\n",
                entries, created, opened, droppedDown, shown ? "" : " (the list did not show every entry)");
    return shown ? 0 : 1;
}
