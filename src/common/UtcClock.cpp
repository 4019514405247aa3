#include "common/UtcClock.h"

#include <chrono>

namespace pimalorvesta {

std::int64_t ComputerUtcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace pimalorvesta
