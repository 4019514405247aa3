// A test against the FlightGear that tests/sim/flightgear_e2e.sh started for it.
#pragma once

#include "TempWorkingDir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// The running FlightGear's port, and the lines of what the test saw, printed only when it fails: a
// slow or loaded simulator is then told apart from a wrong recording.
class FlightGearRun : public TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        const char* port = std::getenv("PIMALORVESTA_FLIGHTGEAR_PORT");
        ASSERT_TRUE(port) << "PIMALORVESTA_FLIGHTGEAR_PORT names the port of a running FlightGear";
        m_port = static_cast<std::uint16_t>(std::atoi(port));
    }

    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : m_log)
                std::printf("%s\n", line.c_str());
        TempWorkingDirTest::TearDown();
    }

    std::uint16_t m_port = 0;
    std::vector<std::string> m_log;
};

} // namespace pimalorvesta::testing
