// The SimBrief plan reader on arbitrary bytes: malformed and hostile XML is refused with a message
// naming the file; whatever is read fills only what it says, within the fields' lengths.
#include "PlanFuzzChecks.h"
#include "plan/SimBriefPlan.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace pimalorvesta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    // Character references, another encoding (declared, or UTF-16/32 with its zero bytes) and entity
    // references decode to bytes that the file does not hold as they are; an item's text around a
    // comment, a processing instruction or a CDATA section is one text, joined across them.
    const auto holds = [&](const char* part) { return content.find(part) != std::string::npos; };
    const bool declarationOnly =
        content.find("<?", content.compare(0, 2, "<?") == 0 ? 2 : 0) == std::string::npos;
    const bool decoded = holds("&") || content.find('\0') != std::string::npos || holds("encoding") ||
                         content.compare(0, 2, "\xFE\xFF") == 0 || content.compare(0, 2, "\xFF\xFE") == 0 ||
                         holds("<!") || !declarationOnly;
    fuzzing::CheckPlanReader(data, size, !decoded, ParseSimBriefPlan);
    return 0;
}
