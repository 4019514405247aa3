#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace pimalorvesta::fuzzing {

// A broken property is a finding: abort, so libFuzzer keeps the input that shows it.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// Moves the process into a fresh temporary folder, removed again at exit, so targets that write data
// files never touch the folder they were started from.
void EnterPrivateFolder();

void WriteFile(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& name);

// True when the text can be one line of a data file: no line break and no end-of-text mark.
bool IsSingleLine(const std::string& text);

// The whole number a text means (see common/Integer.h), worked out independently of the program's
// parser: regular expressions for the forms, the C library for the values.
std::optional<std::int32_t> ReferenceInteger(const std::string& text);

} // namespace pimalorvesta::fuzzing
