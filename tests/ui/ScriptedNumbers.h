#pragma once

#include "report/ReportNaming.h"

#include <cstdint>
#include <deque>
#include <stdexcept>

namespace pimalorvesta::testing {

// Report numbers from a queue. A draw the test did not plan for throws, which the window reports as
// an error, so it shows up in the desktop's events.
class ScriptedReportNumbers : public ReportNumberSource {
public:
    void Queue(std::uint32_t number) { m_numbers.push_back(number); }

    void SeedFromClock() override { ++m_seeds; }

    std::uint32_t Draw() override {
        if (m_numbers.empty())
            throw std::logic_error("no report number left in the script");
        const std::uint32_t number = m_numbers.front();
        m_numbers.pop_front();
        ++m_draws;
        return number;
    }

    int Seeds() const { return m_seeds; }
    int Draws() const { return m_draws; }

private:
    std::deque<std::uint32_t> m_numbers;
    int m_seeds = 0;
    int m_draws = 0;
};

} // namespace pimalorvesta::testing
