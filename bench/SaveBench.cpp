// A whole save (lists learned, a name drawn, the report written and flushed) in a folder where
// 65,000 of the 65,535 report names are taken, against the same save in an empty folder, alternated
// round by round; then how long a save takes to report that no name is left in a full folder.
//
// Usage: pimalorvesta_save_bench [ROUNDS]
#include "BenchFolder.h"
#include "common/Desktop.h"
#include "common/Errors.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace pimalorvesta::bench {
namespace {

namespace fs = std::filesystem;
using forms::ReportContext;
using forms::SaveReport;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTakenNames = 65000;
constexpr const char* kAirline = "Any airline";

// Confirms every proposed name, as a pilot who presses OK.
class ConfirmingDesktop : public Desktop {
public:
    void ShowMessage(const std::string&) override {}
    std::optional<std::string> AskText(const std::string&, const std::string&,
                                       const std::string& initialText) override {
        return initialText;
    }
    void ShowError(const std::string&) override {}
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
};

ReportEntries Report() {
    ReportEntries report;
    report.Airline = kAirline;
    report.FlightCode = "0050";
    report.Aboard = "3";
    report.Aircraft = "Boeing 737-800";
    report.Departure = "EDDF";
    report.Destination = "KJFK";
    report.RemarkLines = {"Smooth flight."};
    report.PilotName = "Jane Doe";
    return report;
}

const PilotProfile kProfile{"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};

void PrepareLists() {
    SeedLookupList(kAircraftListFileName, "Boeing 737-800");
    SeedLookupList(kAirlineListFileName, kAirline);
}

// One save of a new report; the saved file is removed again so every round finds the same folder.
double SaveMilliseconds(const fs::path& folder) {
    fs::current_path(folder);
    ConfirmingDesktop desktop;
    PlainReportNameHolder naming;
    ClockSeededReportNumbers numbers;
    ReportContext context{desktop, naming, numbers};
    const Clock::time_point start = Clock::now();
    if (SaveReport(Report(), kProfile, context) != SaveOutcome::Saved) {
        std::fprintf(stderr, "the save did not complete\n");
        std::exit(1);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Also proves the report was written under the name the naming state holds.
    if (!fs::remove(naming.ReportName())) {
        std::fprintf(stderr, "no report was written as %s\n", naming.ReportName().c_str());
        std::exit(1);
    }
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace pimalorvesta::bench

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    using namespace pimalorvesta::bench;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    const BenchFolder empty;
    PrepareLists();
    const BenchFolder crowded;
    PrepareLists();
    FillReportNames(kAirline, FreeNumbers(kReportNumberCount - kTakenNames, 5));

    std::vector<double> emptyTimes;
    std::vector<double> crowdedTimes;
    for (int round = 0; round < rounds; ++round) {
        // The order changes every round, so neither side always runs with a warmer cache.
        if (round % 2 == 0) {
            emptyTimes.push_back(SaveMilliseconds(empty.Path()));
            crowdedTimes.push_back(SaveMilliseconds(crowded.Path()));
        } else {
            crowdedTimes.push_back(SaveMilliseconds(crowded.Path()));
            emptyTimes.push_back(SaveMilliseconds(empty.Path()));
        }
    }
    const double emptyMedian = Median(emptyTimes);
    const double crowdedMedian = Median(crowdedTimes);
    std::printf("save, empty folder:            median %.3f ms over %d rounds\n", emptyMedian, rounds);
    std::printf("save, %zu of 65535 taken:     median %.3f ms over %d rounds\n", kTakenNames, crowdedMedian,
                rounds);
    std::printf("crowded folder / empty folder: %.2f x\n", crowdedMedian / emptyMedian);

    // Take the last free names too: the save must end with the error, and soon.
    crowded.Enter();
    FillReportNames(kAirline, {});
    ConfirmingDesktop desktop;
    PlainReportNameHolder naming;
    ClockSeededReportNumbers numbers;
    ReportContext context{desktop, naming, numbers};
    const Clock::time_point start = Clock::now();
    try {
        SaveReport(Report(), kProfile, context);
        std::printf("a save in a full folder found a name: %s\n", naming.ReportName().c_str());
        return 1;
    } catch (const CoreError& error) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("save, all 65535 taken: error after %.1f ms: %s\n", elapsed, error.what());
    }
    return 0;
}
