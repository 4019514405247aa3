// The logbook with 10,000 report files: reading the folder into rows (a fresh reader, as the first
// opening of the window) against cat reading the same files to /dev/null, alternated round by round
// with the disk cache warm; reading it again with nothing changed; and the memory the rows take above
// what the program used before, against the files' size on disk.
//
// Usage: pimalorvesta_logbook_bench [ROUNDS] [FILES]
#include "BenchFolder.h"
#include "LogbookFolder.h"
#include "logbook/LogbookEntry.h"
#include "logbook/LogbookReader.h"
#include "logbook/LogbookTable.h"
#include "logbook/LogbookTotals.h"
#include "report/ReportLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

Times ReadTimes(std::size_t expected) {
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
