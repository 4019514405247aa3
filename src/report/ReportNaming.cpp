#include "report/ReportNaming.h"

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"

#include <chrono>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace pimalorvesta {

namespace {

struct SuffixEntry {
    const char* airline;
    const char* suffix;
};

const SuffixEntry kSuffixTable[] = {
    {"Kormira Island Airways", ".QVA"},
    {"Kormira Executive Charter", ".QVE"},
    {"Kormira Inland Post", ".QVP"},
};

const char* const kPlainSuffix = ".TXT";

std::string SuffixInUse(const std::string& airline) {
    const std::string suffix = SuffixForAirline(airline);
    return suffix.empty() ? kPlainSuffix : suffix;
}

// The names in the working directory, read in one listing, so that a walk over every number does not
// ask the file system about each name in turn. What the listing holds is certainly taken; whatever it
// lacks is still asked about, so a listing that fails part way only makes the walk slower.
std::unordered_set<std::string> NamesInWorkingDirectory() {
    OsError ignored;
    std::vector<std::string> listed = ListFolderNames(".", ignored);
    return std::unordered_set<std::string>(std::make_move_iterator(listed.begin()),
                                           std::make_move_iterator(listed.end()));
}

} // namespace

std::uint32_t ClockSeededReportNumbers::ClockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Both halves of the tick count reach the generator, so nearby instants still seed it differently.
    std::seed_seq sequence{static_cast<std::uint32_t>(ticks),
                           static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    std::uint32_t seed = 0;
    sequence.generate(&seed, &seed + 1);
    return seed;
}

ClockSeededReportNumbers::ClockSeededReportNumbers(SeedSource seeds)
    : m_seeds(std::move(seeds)), m_generator(m_seeds()) {}

void ClockSeededReportNumbers::SeedFromClock() {
    m_generator.seed(m_seeds());
}

std::uint32_t ClockSeededReportNumbers::Draw() {
    std::uniform_int_distribution<std::uint32_t> numbers(0, Count() - 1);
    return numbers(m_generator);
}

std::string SuffixForAirline(const std::string& airline) {
    for (const SuffixEntry& entry : kSuffixTable) {
        if (airline == entry.airline)
            return entry.suffix;
    }
    return std::string();
}

std::string AirlineWithSuffix(const std::string& suffix) {
    for (const SuffixEntry& entry : kSuffixTable) {
        if (suffix == entry.suffix)
            return entry.airline;
    }
    return std::string();
}

std::string ReportFileName(std::uint32_t number, const std::string& airline) {
    const std::string padded = "0000" + std::to_string(number);
    return "REP" + padded.substr(padded.size() - 5) + SuffixInUse(airline);
}

std::string GenerateReportName(const std::string& airline, ReportNumberSource& numbers,
                               ReportNameHolder& holder) {
    const std::string previous = holder.ReportName();

    for (std::uint32_t taken = 0; taken < kTakenDrawsBeforeScan; ++taken) {
        const std::string candidate = ReportFileName(numbers.Draw(), airline);
        holder.SetReportName(candidate);
        if (!NameIsTaken(candidate))
            return candidate;
    }

    // So many taken draws mean the directory is nearly full: drawing on might never end, so walk every
    // number once from a random start. Only the name found is shown; the walk is a search, not a draw.
    const std::uint32_t count = numbers.Count();
    const std::uint32_t start = numbers.Draw() % count;
    const std::unordered_set<std::string> listed = NamesInWorkingDirectory();
    for (std::uint32_t step = 0; step < count; ++step) {
        const std::string candidate = ReportFileName((start + step) % count, airline);
        if (listed.count(candidate) == 0 && !NameIsTaken(candidate)) {
            holder.SetReportName(candidate);
            return candidate;
        }
    }

    holder.SetReportName(previous);
    throw CoreError("No free report name is left: every name " + ReportFileName(0, airline) + " to " +
                    ReportFileName(count - 1, airline) + " is taken.");
}

} // namespace pimalorvesta
