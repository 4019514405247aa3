#include "BenchFolder.h"

#include "report/ReportNaming.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unordered_set>

namespace pimalorvesta::bench {
namespace fs = std::filesystem;

BenchFolder::BenchFolder() : m_previous(fs::current_path()) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("pimalorvesta-bench-" + std::to_string(entropy()));
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            Enter();
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be created");
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

void BenchFolder::Enter() const {
    fs::current_path(m_path);
}

std::vector<std::string> MadeUpEntries(std::size_t count, std::uint32_t seed) {
    static const char* const kWords[] = {
        "Boeing", "airbus",  "Cessna",       "Piper",    "Beech",   "Embraer", "fokker",   "Saab",
        "ATR",    "Dornier", "de Havilland", "Lockheed", "douglas", "Tupolev", "Ilyushin", "Antonov"};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> number(0, 9999);
    std::vector<std::string> entries;
    entries.reserve(count);
    std::unordered_set<std::string> seen;
    seen.reserve(count);
    while (entries.size() < count) {
        std::string entry = kWords[word(generator)];
        entry += ' ';
        entry += static_cast<char>('A' + letter(generator));
        entry += static_cast<char>('a' + letter(generator));
        entry += '-';
        entry += std::to_string(number(generator));
        entry += ' ';
        entry += kWords[word(generator)];
        if (seen.insert(entry).second)
            entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        file << line << "\r\n";
    if (!file.flush())
        throw std::runtime_error("cannot write " + name);
}

std::vector<std::uint32_t> FreeNumbers(std::size_t freeCount, std::uint32_t seed) {
    std::vector<std::uint32_t> numbers(kReportNumberCount);
    for (std::uint32_t i = 0; i < kReportNumberCount; ++i)
        numbers[i] = i;
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(seed));
    numbers.resize(std::min<std::size_t>(freeCount, numbers.size()));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void FillReportNames(const std::string& airline, const std::vector<std::uint32_t>& freeNumbers) {
    for (std::uint32_t number = 0; number < kReportNumberCount; ++number) {
        if (std::binary_search(freeNumbers.begin(), freeNumbers.end(), number))
            continue;
        std::ofstream file(ReportFileName(number, airline), std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot create a report file");
    }
}

} // namespace pimalorvesta::bench
