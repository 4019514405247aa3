// The text-file reader: any bytes split into lines without crashing, the same from memory and from
// disk, and lines written back read the same.
#include "FuzzSupport.h"
#include "common/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace pimalorvesta;
using fuzzing::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::EnterPrivateFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitTextLines(bytes);
    for (const std::string& line : lines)
        Require(fuzzing::IsSingleLine(line), "a line read holds no CR, LF or end-of-text mark");

    fuzzing::WriteFile("input.dat", bytes);
    Require(ReadTextLines("input.dat") == lines, "reading a file gives the lines of its bytes");

    ReplaceTextFile("output.dat", lines);
    Require(ReadTextLines("output.dat") == lines, "lines written read back unchanged");
    Require(fuzzing::ReadFile("output.dat") == JoinTextLines(lines), "lines are written with CR LF each");

    for (std::size_t i = 0; i <= lines.size(); ++i)
        Require(LineOrEmpty(lines, i) == (i < lines.size() ? lines[i] : std::string()),
                "past the last line the text is empty");
    return 0;
}
