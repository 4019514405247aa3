// The Qt logbook window reading 10,000 report files: how long the window's event loop is held up at
// most while the rows come in, measured by a timer that wants to run every 5 ms (the longest wait
// between two of its runs, less the 5 ms), and how much of that the window's own thread spent working
// (its processor time over the same stretch; the rest is the system giving the processor to others),
// and how long the reading takes in the window. A fresh window each round, so every round reads every
// file. Prints milliseconds; nothing passes or fails.
//
// Usage: pimalorvesta_logbook_window_bench [ROUNDS] [FILES]
#include "BenchFolder.h"
#include "LogbookFolder.h"
#include "common/Desktop.h"
#include "forms/Program.h"
#include "ui/qt/Logbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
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
    std::optional<std::string> AskFileToOpen(const std::string&, const std::string&,
                                             const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }
};

constexpr int kProbeMilliseconds = 5;

// The processor time of the calling thread.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t files = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 10000;

    const bench::BenchFolder folder;
    bench::WriteReports(files);
    SilentDesktop desktop;

    std::vector<double> stalls;
    std::vector<double> working;
    std::vector<double> readings;
    for (int round = 0; round < rounds; ++round) {
        forms::NoOtherWindows alone;
        LogbookWindow window;
        forms::LogbookPresenter logbook(window, alone, desktop);
        window.Listen(logbook);
        logbook.Start();
        QElapsedTimer reading;
        QElapsedTimer sinceProbe;
        double longest = 0;
        double longestWork = 0;
        double threadAtProbe = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest =
                std::max(longest, static_cast<double>(sinceProbe.nsecsElapsed()) / 1e6 - kProbeMilliseconds);
            const double thread = ThreadMilliseconds();
            longestWork = std::max(longestWork, thread - threadAtProbe);
            threadAtProbe = thread;
            sinceProbe.restart();
            if (!logbook.Reading()) {
                probe.stop();
                app.quit();
            }
        });
        reading.start();
        logbook.Open();
        sinceProbe.start();
        threadAtProbe = ThreadMilliseconds();
        probe.start(kProbeMilliseconds);
        app.exec();
        readings.push_back(static_cast<double>(reading.nsecsElapsed()) / 1e6);
        stalls.push_back(longest);
        working.push_back(longestWork);
        if (window.Table()->model()->rowCount() != static_cast<int>(files)) {
            std::fprintf(stderr, "the window shows %d rows of %zu reports\n",
                         window.Table()->model()->rowCount(), files);
            return 1;
        }
    }
    std::printf(
        "logbook window, %zu reports: reading median %.0f ms; longest hold-up of the event loop: median "
        "%.1f ms, worst %.1f ms; of it the window's own work: median %.1f ms, worst %.1f ms (%d rounds)\n",
        files, Median(readings), Median(stalls), *std::max_element(stalls.begin(), stalls.end()),
        Median(working), *std::max_element(working.begin(), working.end()), rounds);
    return 0;
}
