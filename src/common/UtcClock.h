#pragma once

#include <cstdint>

namespace pimalorvesta {

// The computer's clock as whole seconds since 1970-01-01 00:00 UTC.
std::int64_t ComputerUtcNow();

} // namespace pimalorvesta
