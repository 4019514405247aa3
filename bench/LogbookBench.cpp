// The logbook with 10,000 report files: reading the folder into rows (a fresh reader, as the first
// opening of the window) against cat reading the same files to /dev/null, alternated round by round
// with the disk cache warm; reading it again with nothing changed; and the memory the rows take above
// what the program used before, against the files' size on disk.
//
// The same folder with a flight's .gpx beside every report (tracks of FEWEST to MOST points) read into
// rows with their flights' summaries, against cat reading the reports and the summary parts of the
// .gpx files, the bytes a reader of the summaries needs.
//
// Usage: pimalorvesta_logbook_bench [ROUNDS] [FILES] [FEWEST MOST]   (0 0: no flights)
#include "BenchFolder.h"
#include "LogbookFolder.h"
#include "logbook/FlightGpx.h"
#include "logbook/LogbookEntry.h"
#include "logbook/LogbookReader.h"
#include "logbook/LogbookTable.h"
#include "logbook/LogbookTotals.h"
#include "report/ReportLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pimalorvesta::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall-clock and processor time of one side of the comparison, in milliseconds.
struct Times {
    double wall = 0;
    double processor = 0;
};

double Milliseconds(const timeval& time) {
    return time.tv_sec * 1000.0 + time.tv_usec / 1000.0;
}

double ProcessorMilliseconds(const rusage& usage) {
    return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

Times ReadTimes(std::size_t expected, std::size_t flights = 0) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Clock::time_point start = Clock::now();
    LogbookReader reader(".");
    const std::vector<LogbookEntryPointer> rows = ReadAll(reader);
    Times times;
    times.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    times.processor = ProcessorMilliseconds(after) - ProcessorMilliseconds(before);
    if (rows.size() != expected) {
        std::fprintf(stderr, "read %zu rows of %zu reports\n", rows.size(), expected);
        std::exit(1);
    }
    const auto flown = static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [](const LogbookEntryPointer& row) { return row->Flight(); }));
    if (flown != flights) {
        std::fprintf(stderr, "read %zu flights of %zu\n", flown, flights);
        std::exit(1);
    }
    return times;
}

// cat with every file as an argument, its output to /dev/null: the time the bytes alone take.
Times CatTimes(const std::vector<std::string>& names) {
    std::vector<char*> arguments;
    std::string cat = "cat";
    arguments.push_back(cat.data());
    for (const std::string& name : names)
        arguments.push_back(const_cast<char*>(name.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "cat", &actions, nullptr, arguments.data(), environ) != 0) {
        std::fprintf(stderr, "cat cannot be started\n");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Times times;
    times.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    times.processor = ProcessorMilliseconds(usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cat failed\n");
        std::exit(1);
    }
    return times;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace
} // namespace pimalorvesta::bench

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    using namespace pimalorvesta::bench;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::size_t files = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 10000;
    const std::size_t fewest = argc > 3 ? static_cast<std::size_t>(std::max(0, std::atoi(argv[3]))) : 1000;
    const std::size_t most = argc > 4
                                 ? std::max(fewest, static_cast<std::size_t>(std::max(0, std::atoi(argv[4]))))
                                 : std::max<std::size_t>(fewest, 2000);

    const BenchFolder folder;
    const std::vector<std::string> names = WriteReports(files);
    std::uintmax_t bytesOnDisk = 0;
    for (const std::string& name : names)
        bytesOnDisk += fs::file_size(name);

    // Both read once untimed, so the files are in the page cache for either side.
    ReadTimes(files);
    CatTimes(names);
    std::vector<double> readWall, readProcessor, catWall, catProcessor;
    auto read = [&] {
        const Times times = ReadTimes(files);
        readWall.push_back(times.wall);
        readProcessor.push_back(times.processor);
    };
    auto cat = [&] {
        const Times times = CatTimes(names);
        catWall.push_back(times.wall);
        catProcessor.push_back(times.processor);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            read();
            cat();
        } else {
            cat();
            read();
        }
    }
    const double catMedian = Median(catWall);
    std::printf("%zu report files, %.0f KiB on disk\n", files, bytesOnDisk / 1024.0);
    std::printf("logbook reading, fresh:  median %.1f ms, processor %.1f ms over %d rounds\n",
                Median(readWall), Median(readProcessor), rounds);
    std::printf("cat of the files:        median %.1f ms, processor %.1f ms over %d rounds\n", catMedian,
                Median(catProcessor), rounds);
    std::printf("reading / cat: %.2f x wall clock, %.2f x processor\n", Median(readWall) / catMedian,
                Median(readProcessor) / Median(catProcessor));

    // Opening the window again: every file is looked at, none is read.
    {
        LogbookReader reader(".");
        ReadAll(reader);
        std::vector<double> again;
        for (int round = 0; round < rounds; ++round) {
            const Clock::time_point start = Clock::now();
            ReadAll(reader);
            again.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::printf("reading again, nothing changed: median %.1f ms (%.2f x cat)\n", Median(again),
                    Median(again) / catMedian);
    }

    // A flight beside every report: the reading against cat of the reports and the flights' heads.
    if (most > 0) {
        const std::vector<std::string> flights = WriteFlights(names, fewest, most);
        std::uintmax_t flightBytes = 0;
        for (const std::string& name : flights)
            flightBytes += fs::file_size(name);
        // Each summary part as a file of its own outside the folder: what cat reads is what a reader of
        // the summaries needs, the head up to the metadata's end.
        const fs::path heads = folder.Path().string() + "-heads";
        fs::create_directory(heads);
        std::vector<std::string> catNames = names;
        std::uintmax_t headBytes = 0;
        for (const std::string& name : flights) {
            std::ifstream in(name, std::ios::binary);
            std::string start(kGpxSummaryLimit, '\0');
            in.read(start.data(), static_cast<std::streamsize>(start.size()));
            start.resize(static_cast<std::size_t>(in.gcount()));
            const std::size_t end = start.find("</metadata>");
            if (end == std::string::npos) {
                std::fprintf(stderr, "%s has no summary in its head\n", name.c_str());
                return 1;
            }
            const std::string head = start.substr(0, end + std::strlen("</metadata>"));
            headBytes += head.size();
            const std::string headName = (heads / name).string();
            std::ofstream(headName, std::ios::binary) << head;
            catNames.push_back(headName);
        }
        ReadTimes(files, files);
        CatTimes(catNames);
        std::vector<double> withWall, withProcessor, catWithWall, catWithProcessor;
        for (int round = 0; round < rounds; ++round) {
            auto readSide = [&] {
                const Times times = ReadTimes(files, files);
                withWall.push_back(times.wall);
                withProcessor.push_back(times.processor);
            };
            auto catSide = [&] {
                const Times times = CatTimes(catNames);
                catWithWall.push_back(times.wall);
                catWithProcessor.push_back(times.processor);
            };
            if (round % 2 == 0) {
                readSide();
                catSide();
            } else {
                catSide();
                readSide();
            }
        }
        std::printf("with a .gpx beside each report (%zu to %zu points): %.0f MiB of flights, %.0f KiB of "
                    "their summary parts\n",
                    fewest, most, flightBytes / 1048576.0, headBytes / 1024.0);
        std::printf("logbook reading with flights:  median %.1f ms, processor %.1f ms\n", Median(withWall),
                    Median(withProcessor));
        std::printf("cat of reports and summaries:  median %.1f ms, processor %.1f ms\n", Median(catWithWall),
                    Median(catWithProcessor));
        std::printf("reading with flights / cat: %.2f x wall clock, %.2f x processor\n",
                    Median(withWall) / Median(catWithWall), Median(withProcessor) / Median(catWithProcessor));
        fs::remove_all(heads);
        for (const std::string& name : flights)
            fs::remove(name);
    }

    // Memory: the rows as the window holds them (the reader's memory of them, the window's list, its
    // sorted and filtered order) above the heap before the reader existed.
    malloc_trim(0);
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    {
        LogbookReader reader(".");
        const std::vector<LogbookEntryPointer> rows = ReadAll(reader);
        std::vector<const LogbookEntry*> shown;
        for (const LogbookEntryPointer& row : rows)
            shown.push_back(row.get());
        SortRows(shown, LogbookColumn::Date, false);
        const LogbookTotals totals = ComputeTotals(shown);
        malloc_trim(0);
        const double heap = static_cast<double>(HeapInUse() - heapBefore);
        const double resident = static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore);
        std::printf(
            "memory for %zu rows: heap %.0f KiB (%.2f x the files), resident %.0f KiB (%.2f x), %zu flights "
            "in the totals\n",
            rows.size(), heap / 1024, heap / bytesOnDisk, resident / 1024, resident / bytesOnDisk,
            totals.All.Flights);
    }
    return 0;
}
