#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// Texts offered to the fields of a form from outside the pilot's typing (a flight plan, a recorded
// flight), and the one rule for a text longer than its field: it is not cut, for a cut number or name
// would be a wrong one; the field keeps what it shows and a note says why.

// The number of characters a field counts in text: UTF-8 characters, or bytes for text in the
// single-byte encoding of older files.
std::size_t CharacterCount(const std::string& text);

// The first count characters of text, counted as CharacterCount counts them.
std::string FirstCharacters(const std::string& text, std::size_t count);

// A value inside a note, in quotes and kept short: a hostile file could hold megabytes in one item.
std::string QuotedValue(const std::string& value);

// Whether text fits a field of at most limit characters; a limit of 0 takes any text.
bool FitsField(const std::string& text, std::size_t limit);

// value when it fits a field of at most limit characters; else nothing, and notes gains why, naming the
// field as name ("cruise speed", "altitude").
std::optional<std::string> ValueForField(const std::string& name, const std::string& value, std::size_t limit,
                                         std::vector<std::string>& notes);

} // namespace pimalorvesta
