// IntegerOrDefault against a reference built from the standard library's own conversions (FuzzSupport).
#include "FuzzSupport.h"
#include "common/Integer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > 64)
        return 0;
    std::int32_t fallback = 0;
    for (int i = 0; i < 4; ++i)
        fallback = static_cast<std::int32_t>(static_cast<std::uint32_t>(fallback) << 8 | data[i]);
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    const std::optional<std::int32_t> parsed = ParseInteger(text);
    Require(parsed == fuzzing::ReferenceInteger(text), "ParseInteger agrees with the reference conversion");
    Require(IntegerOrDefault(text, fallback) == parsed.value_or(fallback),
            "IntegerOrDefault gives the number or else the default");
    return 0;
}
