#include "common/FieldText.h"

#include "common/TextEncoding.h"

namespace pimalorvesta {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t CharacterCount(const std::string& text) {
    if (!IsValidUtf8(text))
        return text.size();
    std::size_t count = 0;
    for (const char c : text)
        count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    if (!IsValidUtf8(text))
        return text.substr(0, count);
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (!IsContinuationByte(text[end]) && seen++ == count)
            break;
    }
    return text.substr(0, end);
}

std::string QuotedValue(const std::string& value) {
    constexpr std::size_t kShown = 24;
    if (CharacterCount(value) <= kShown)
        return "\"" + value + "\"";
    return "\"" + FirstCharacters(value, kShown) + "...\"";
}

bool FitsField(const std::string& text, std::size_t limit) {
    return limit == 0 || CharacterCount(text) <= limit;
}

std::optional<std::string> ValueForField(const std::string& name, const std::string& value, std::size_t limit,
                                         std::vector<std::string>& notes) {
    if (FitsField(value, limit))
        return value;
    notes.push_back(name + " " + QuotedValue(value) + " is longer than the field's " + std::to_string(limit) +
                    " characters");
    return std::nullopt;
}

} // namespace pimalorvesta
