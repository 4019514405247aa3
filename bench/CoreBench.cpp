// Google Benchmark figures of the core: the lists at 1,000 to 100,000 entries, rendering a report,
// and drawing a report name in an empty and in a crowded folder. Each family also reports how its
// time grows with the size (the fitted complexity line).
#include "BenchFolder.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "profile/LookupList.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>

namespace pimalorvesta::bench {
namespace {

constexpr std::int64_t kFewestEntries = 1000;
constexpr std::int64_t kMostEntries = 100000;
constexpr const char* kListFile = "planes.dat";

void ListSizes(benchmark::internal::Benchmark* family) {
    family->RangeMultiplier(10)
        ->Range(kFewestEntries, kMostEntries)
        ->Complexity()
        ->Unit(benchmark::kMicrosecond);
}

void BM_LoadLookupList(benchmark::State& state) {
    const BenchFolder folder;
    WriteLines(kListFile, MadeUpEntries(static_cast<std::size_t>(state.range(0)), 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLookupList(kListFile));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLookupList)->Apply(ListSizes);

// What the start pays for a list: reading it and finding the preselected entry; the sort waits for
// the box to be shown.
void BM_ReadLookupList(benchmark::State& state) {
    const BenchFolder folder;
    WriteLines(kListFile, MadeUpEntries(static_cast<std::size_t>(state.range(0)), 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLookupList(kListFile));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLookupList)->Apply(ListSizes);

// The usual case after the first flights: the text is known, here as the very last line.
void BM_LearnLookupEntry_Known(benchmark::State& state) {
    const BenchFolder folder;
    std::string last;
    {
        const std::vector<std::string> entries = MadeUpEntries(static_cast<std::size_t>(state.range(0)), 2);
        WriteLines(kListFile, entries);
        last = entries.back();
    }
    for (auto _ : state)
        LearnLookupEntry(kListFile, last);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LearnLookupEntry_Known)->Apply(ListSizes);

// A new text: the whole list is searched, then the text is appended; the list is cut back untimed.
void BM_LearnLookupEntry_New(benchmark::State& state) {
    const BenchFolder folder;
    WriteLines(kListFile, MadeUpEntries(static_cast<std::size_t>(state.range(0)), 3));
    const std::uintmax_t size = std::filesystem::file_size(kListFile);
    for (auto _ : state) {
        LearnLookupEntry(kListFile, "A text the list does not hold");
        state.PauseTiming();
        std::filesystem::resize_file(kListFile, size);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LearnLookupEntry_New)->Apply(ListSizes);

// Reading a list is mostly splitting it into lines. The file layer's splitter, against the first sketch
// of a faster one that finds the line ends with memchr and copies each line at once, with the same
// rules (LF ends a line, every CR is dropped, Ctrl-Z ends the text). The splitter now works that way
// and also reserves its vector; the sketch stays as the yardstick it was measured against.
std::vector<std::string> SplitByMemchr(const std::string& content) {
    std::vector<std::string> lines;
    const char* next = content.data();
    const char* const stop = next + std::min(content.find(kEndOfText), content.size());
    while (next < stop) {
        const char* const lineFeed =
            static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(stop - next)));
        std::string& line = lines.emplace_back(next, lineFeed != nullptr ? lineFeed : stop);
        if (line.find('\r') != std::string::npos)
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (lineFeed == nullptr)
            break;
        next = lineFeed + 1;
    }
    return lines;
}

std::string ListText(std::size_t count) {
    std::string text = JoinTextLines(MadeUpEntries(count, 6));
    text += "last line without a break\r\r";
    return text;
}

void BM_SplitTextLines(benchmark::State& state) {
    const std::string text = ListText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitTextLines(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitTextLines)->Apply(ListSizes);

void BM_SplitTextLines_Memchr(benchmark::State& state) {
    const std::string text = ListText(static_cast<std::size_t>(state.range(0)));
    if (SplitByMemchr(text) != SplitTextLines(text)) {
        state.SkipWithError("the sketch splits differently");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitByMemchr(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitTextLines_Memchr)->Apply(ListSizes);

ReportEntries SampleReport(std::size_t remarkLines) {
    ReportEntries report;
    report.Airline = "Kormira Inland Post";
    report.FlightCode = "0050";
    report.Aboard = "3";
    report.Aircraft = "Boeing 737-800";
    report.Departure = "EDDF Frankfurt";
    report.Destination = "KJFK New York";
    report.DepartureHours = "10";
    report.DepartureMinutes = "05";
    report.EnrouteHours = "08";
    report.EnrouteMinutes = "40";
    report.Fuel = "42000";
    report.RouteLines = {"TOBAK UN857 RESMI UN866 ETIKI NATA"};
    report.Speed = "450";
    report.Altitude = "FL370";
    report.RemarkLines.assign(remarkLines, "Smooth flight over the Atlantic, light chop near the coast.");
    report.PilotName = "Jane Doe";
    return report;
}

CalendarDate FixedDay() {
    return {2024, 3, 9};
}

// Remarks past the hundredth are not rendered, so this should stay flat from 100 lines on.
void BM_RenderReport(benchmark::State& state) {
    const ReportEntries report = SampleReport(static_cast<std::size_t>(state.range(0)));
    const PilotProfile profile{"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RenderReport(report, profile, "REP00007.QVP", ReportLayout::FileLayout, FixedDay));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderReport)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

class ScriptlessNumbers : public ReportNumberSource {
public:
    void SeedFromClock() override {}
    std::uint32_t Draw() override { return m_numbers.Draw(); }

private:
    ClockSeededReportNumbers m_numbers;
};

// Drawing a free name with range(0) of the 65,535 names taken (and at least one left free).
void BM_GenerateReportName(benchmark::State& state) {
    const BenchFolder folder;
    const auto taken = static_cast<std::size_t>(state.range(0));
    FillReportNames("Any airline", FreeNumbers(kReportNumberCount - taken, 4));
    ScriptlessNumbers numbers;
    PlainReportNameHolder holder;
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateReportName("Any airline", numbers, holder));
}
BENCHMARK(BM_GenerateReportName)->Arg(0)->Arg(65000)->Arg(65534)->Unit(benchmark::kMicrosecond);

// Every name taken: how long until the error says so.
void BM_GenerateReportName_AllTaken(benchmark::State& state) {
    const BenchFolder folder;
    FillReportNames("Any airline", {});
    ScriptlessNumbers numbers;
    PlainReportNameHolder holder;
    for (auto _ : state) {
        try {
            GenerateReportName("Any airline", numbers, holder);
            state.SkipWithError("a name was found in a full folder");
            break;
        } catch (const CoreError&) {
        }
    }
}
BENCHMARK(BM_GenerateReportName_AllTaken)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pimalorvesta::bench

BENCHMARK_MAIN();
