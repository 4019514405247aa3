// The X-Plane .fms reader on arbitrary bytes: text that does not start as an .fms file is refused
// with a message naming the file; whatever is read fills only what it says, within the fields' lengths.
#include "PlanFuzzChecks.h"
#include "plan/XPlanePlan.h"

#include <cstddef>
#include <cstdint>

using namespace pimalorvesta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Plain text: every item is the file's own bytes.
    fuzzing::CheckPlanReader(data, size, true, ParseXPlanePlan);
    return 0;
}
