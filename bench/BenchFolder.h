#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pimalorvesta::bench {

// A fresh folder under the system's temporary folder that is the working directory while it lives,
// since the program keeps its files in the working directory. Removed with everything in it.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    void Enter() const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// count distinct made-up aircraft or airline names in no particular order, mixed case, 10 to 40
// characters, the same for the same seed.
std::vector<std::string> MadeUpEntries(std::size_t count, std::uint32_t seed);

// Writes lines ended by CR LF, as the program writes its lists.
void WriteLines(const std::string& name, const std::vector<std::string>& lines);

// Numbers from 0 to 65534 that stay free when all but freeCount names of a suffix are taken.
std::vector<std::uint32_t> FreeNumbers(std::size_t freeCount, std::uint32_t seed);

// Creates an empty report file, named as the airline's reports are, for every number but the free ones.
void FillReportNames(const std::string& airline, const std::vector<std::uint32_t>& freeNumbers);

} // namespace pimalorvesta::bench
