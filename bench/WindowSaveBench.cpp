// "Save" pressed in the real report window on the X server of $DISPLAY, in a folder where 65,000 of
// the 65,535 report names are taken against an empty folder, alternated round by round; then how long
// the window takes to report that no name is left in a full folder. The window keeps every drawn
// candidate as its naming state and shows the state in its caption once the action returns to the
// event loop, so this includes what the caption update costs.
//
// Usage: pimalorvesta_window_save_bench [ROUNDS]
#include "BenchFolder.h"
#include "common/Desktop.h"
#include "forms/Program.h"
#include "forms/ReportWindowBehaviour.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportNaming.h"
#include "ui/qt/TForm2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace pimalorvesta::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTakenNames = 65000;

// Confirms every proposed name, as a pilot who presses OK, and keeps the last error shown.
class ConfirmingDesktop : public Desktop {
public:
    void ShowMessage(const std::string&) override {}
    std::optional<std::string> AskText(const std::string&, const std::string&,
                                       const std::string& initialText) override {
        return initialText;
    }
    void ShowError(const std::string& text) override { LastError = text; }
    void SetClipboardText(const FileText&) override {}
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
    // Saving asks for no file; a chooser would be cancelled.
    std::optional<std::string> AskFileToOpen(const std::string&, const std::string&,
                                             const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }

    std::string LastError;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class WindowSaves {
public:
    WindowSaves(TForm2& window, forms::ReportWindowPresenter& report, ConfirmingDesktop& desktop)
        : m_report(report), m_desktop(desktop),
          m_save(window.findChild<QPushButton*>(QStringLiteral("Button1"))) {
        if (m_save == nullptr) {
            std::fprintf(stderr, "the report window has no Save button\n");
            std::exit(1);
        }
    }

    // One save of a new report in folder; the saved file is removed again, so every round finds the
    // same folder. Returns milliseconds.
    double Save(const fs::path& folder) {
        fs::current_path(folder);
        m_report.StartNewReport();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        m_save->click();
        QApplication::processEvents();
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!m_desktop.LastError.empty()) {
            std::fprintf(stderr, "the save failed: %s\n", m_desktop.LastError.c_str());
            std::exit(1);
        }
        // Also proves the report was written under the name the caption holds.
        if (!fs::remove(m_report.ReportName())) {
            std::fprintf(stderr, "no report was written as %s\n", m_report.ReportName().c_str());
            std::exit(1);
        }
        return elapsed;
    }

    // A save that must fail; returns milliseconds until the error was shown.
    double FailingSave(const fs::path& folder) {
        fs::current_path(folder);
        m_report.StartNewReport();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        m_save->click();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

private:
    forms::ReportWindowPresenter& m_report;
    ConfirmingDesktop& m_desktop;
    QPushButton* m_save;
};

} // namespace
} // namespace pimalorvesta::bench

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    using namespace pimalorvesta::bench;
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    const BenchFolder empty;
    SeedLookupList(kAircraftListFileName, kDefaultAircraft);
    SeedLookupList(kAirlineListFileName, kDefaultAirline);
    const BenchFolder crowded;
    SeedLookupList(kAircraftListFileName, kDefaultAircraft);
    SeedLookupList(kAirlineListFileName, kDefaultAirline);
    // The seeded airline has no suffix of its own, so its reports end in ".TXT".
    FillReportNames(kDefaultAirline, FreeNumbers(kReportNumberCount - kTakenNames, 5));

    PilotProfile profile{"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};
    ConfirmingDesktop desktop;
    ClockSeededReportNumbers numbers;
    forms::NoOtherWindows alone;
    TForm2 window;
    forms::ReportWindowBehaviour behaviour(window, alone, profile, desktop, numbers, SystemToday);
    WindowSaves saves(window, behaviour.Presenter(), desktop);

    std::vector<double> emptyTimes;
    std::vector<double> crowdedTimes;
    saves.Save(empty.Path()); // the first save loads what every later one finds loaded
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            emptyTimes.push_back(saves.Save(empty.Path()));
            crowdedTimes.push_back(saves.Save(crowded.Path()));
        } else {
            crowdedTimes.push_back(saves.Save(crowded.Path()));
            emptyTimes.push_back(saves.Save(empty.Path()));
        }
    }
    const double emptyMedian = Median(emptyTimes);
    const double crowdedMedian = Median(crowdedTimes);
    std::printf("window save, empty folder:            median %.3f ms over %d rounds\n", emptyMedian, rounds);
    std::printf("window save, %zu of 65535 taken:     median %.3f ms over %d rounds\n", kTakenNames,
                crowdedMedian, rounds);
    std::printf("crowded folder / empty folder: %.2f x\n", crowdedMedian / emptyMedian);

    // Where the crowded save's time goes: the same draws kept by the window (its caption updated once
    // the event loop runs) and kept in a plain holder. Each draw's name is free again afterwards, so both
    // sides draw in the same folder.
    std::vector<double> captionTimes;
    std::vector<double> plainTimes;
    crowded.Enter();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        GenerateReportName(kDefaultAirline, numbers, behaviour.Presenter());
        QApplication::processEvents();
        captionTimes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        PlainReportNameHolder plain;
        timer.restart();
        GenerateReportName(kDefaultAirline, numbers, plain);
        plainTimes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf(
        "drawing a name with 65000 taken: in the caption %.3f ms, in a plain holder %.3f ms (medians)\n",
        Median(captionTimes), Median(plainTimes));

    FillReportNames(kDefaultAirline, {});
    const double failing = saves.FailingSave(crowded.Path());
    if (desktop.LastError.empty()) {
        std::printf("a save in a full folder found a name: %s\n", behaviour.Presenter().ReportName().c_str());
        return 1;
    }
    std::printf("window save, all 65535 taken: error after %.1f ms: %s\n", failing,
                desktop.LastError.c_str());
    return 0;
}
