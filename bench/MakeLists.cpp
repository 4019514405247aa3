// Writes planes.dat and airline.dat with COUNT made-up entries each into the working directory, for
// measuring the program with long lists.
//
// Usage: pimalorvesta_make_lists COUNT
#include "BenchFolder.h"
#include "profile/LookupList.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    using namespace pimalorvesta;
    const long count = argc == 2 ? std::strtol(argv[1], nullptr, 10) : -1;
    if (count < 0) {
        std::fprintf(stderr, "usage: pimalorvesta_make_lists COUNT\n");
        return 2;
    }
    bench::WriteLines(kAircraftListFileName, bench::MadeUpEntries(static_cast<std::size_t>(count), 11));
    bench::WriteLines(kAirlineListFileName, bench::MadeUpEntries(static_cast<std::size_t>(count), 12));
    return 0;
}
