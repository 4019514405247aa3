#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace pimalorvesta {

// Stands for "this report has no name yet" in the naming state.
inline constexpr const char* kNewReportMarker = "Pimalorvesta";

// Where the naming state lives: the report window keeps it in its caption.
class ReportNameHolder {
public:
    virtual ~ReportNameHolder() = default;
    virtual std::string ReportName() const = 0;
    virtual void SetReportName(const std::string& name) = 0;

    // Whether the file under the current name is the one this report wrote, which saving again may
    // replace without asking. A name drawn but not yet saved under is not.
    bool HoldsSavedName() const { return !m_savedAs.empty() && m_savedAs == ReportName(); }
    void RememberSavedAs(const std::string& name) { m_savedAs = name; }
    void ForgetSavedFile() { m_savedAs.clear(); }

private:
    std::string m_savedAs;
};

// A holder of its own, for callers without a window.
class PlainReportNameHolder : public ReportNameHolder {
public:
    std::string ReportName() const override { return m_name; }
    void SetReportName(const std::string& name) override { m_name = name; }

private:
    std::string m_name = kNewReportMarker;
};

inline constexpr std::uint32_t kReportNumberCount = 65535; // numbers 0 to 65534

// The source of report numbers; tests replace it with a script.
class ReportNumberSource {
public:
    virtual ~ReportNumberSource() = default;
    virtual void SeedFromClock() = 0;
    // A number from 0 to Count() - 1 inclusive.
    virtual std::uint32_t Draw() = 0;
    // How many report numbers there are. Tests make the space small, so that every platform can take
    // every name in it.
    virtual std::uint32_t Count() const { return kReportNumberCount; }
};

class ClockSeededReportNumbers : public ReportNumberSource {
public:
    // Where the generator's seeds come from: the clock, or for a test a fixed script.
    using SeedSource = std::function<std::uint32_t()>;
    static std::uint32_t ClockSeed();

    // Seeded at once, so it draws well even before SeedFromClock.
    explicit ClockSeededReportNumbers(SeedSource seeds = ClockSeed);
    void SeedFromClock() override;
    std::uint32_t Draw() override;

private:
    SeedSource m_seeds;
    std::mt19937 m_generator;
};

// The suffix of the airline's reports: ".QVA", ".QVE" or ".QVP" for the three airlines that have
// one (exact, case-sensitive match), otherwise empty.
std::string SuffixForAirline(const std::string& airline);

// The airline whose reports get suffix, the other way round; empty for a suffix no airline has.
std::string AirlineWithSuffix(const std::string& suffix);

// "REP" + number padded to five digits + the airline's suffix, or ".TXT" without one.
std::string ReportFileName(std::uint32_t number, const std::string& airline);

// After this many taken draws in a row, GenerateReportName stops drawing and scans every number.
inline constexpr std::uint32_t kTakenDrawsBeforeScan = 4096;

// Draws names from the numbers' space until one is free in the working directory, showing each
// candidate in holder. Throws CoreError, leaving holder as it was, when every name of the space with the
// airline's suffix is taken.
std::string GenerateReportName(const std::string& airline, ReportNumberSource& numbers,
                               ReportNameHolder& holder);

} // namespace pimalorvesta
