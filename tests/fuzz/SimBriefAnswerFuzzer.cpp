// SimBrief's answer to the fetch of a pilot's latest plan, on arbitrary bytes and any HTTP status: it
// is either a plan, only ever with status 200, or one sentence for the pilot that ends by saying the
// report stayed as it was; nothing else may come out of it.
#include "common/Errors.h"
#include "plan/SimBriefAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pimalorvesta;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the status: SimBrief's own two, a server error, a redirect, or any other.
    long status = 200;
    if (size > 0) {
        const long statuses[] = {200, 400, 500, 302, 404, 0};
        status = statuses[data[0] % 6];
        if (status == 0)
            status = 100 + data[0];
        ++data;
        --size;
    }
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const FlightPlanFacts plan = ReadSimBriefAnswer(status, body);
        Require(status == 200);
        Require(plan.Format == PlanFormat::SimBrief);
    } catch (const CoreError& error) {
        const std::string message = error.what();
        Require(EndsWith(message, "The report was left as it was."));
        Require(message.rfind("SimBrief gave no flight plan. SimBrief says: Error", 0) == 0 ||
                message.rfind("SimBrief's answer holds no flight plan: ", 0) == 0);
        // SimBrief's words come whole but on one line: no line break of the answer reaches the box.
        Require(message.find('\r') == std::string::npos);
    }
    return 0;
}
