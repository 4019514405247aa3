#include "common/UtcClock.h"

#include <ctime>
#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

// The C library's clock counts the same seconds since 1970 in UTC: read before and after, it brackets
// ours, whatever the time zone. glibc's time() reads the coarse clock, which lags the fine one by up to a
// tick, so at a second's edge ours may already count the next second: one second is allowed after.
TEST(UtcClockTest, CountsTheSecondsTheCLibraryCounts) {
    const std::time_t before = std::time(nullptr);
    const std::int64_t now = ComputerUtcNow();
    const std::time_t after = std::time(nullptr);
    EXPECT_LE(static_cast<std::int64_t>(before), now);
    EXPECT_LE(now, static_cast<std::int64_t>(after) + 1);
}

} // namespace
} // namespace pimalorvesta
