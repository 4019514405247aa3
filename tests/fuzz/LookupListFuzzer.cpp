// List loading and learning on arbitrary list files: loading shows every line, learning adds exactly
// one new line once, and the text the file held is never changed.
#include "FuzzSupport.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"
#include "profile/LookupList.h"

#include <algorithm>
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
    // The first byte gives the length of the entry to learn; the entry follows, the list file after it.
    if (size == 0)
        return 0;
    const std::size_t entryLength = std::min<std::size_t>(data[0] % 65, size - 1);
    const std::string entry(reinterpret_cast<const char*>(data) + 1, entryLength);
    const std::string content(reinterpret_cast<const char*>(data) + 1 + entryLength, size - 1 - entryLength);
    const char* const file = "planes.dat";
    fuzzing::WriteFile(file, content);

    SeedLookupList(file, kDefaultAircraft);
    Require(fuzzing::ReadFile(file) == content, "seeding leaves an existing list alone");

    const std::vector<std::string> lines = SplitTextLines(content);
    Require(LookupLines::FromFileBytes(content).Strings() == lines,
            "a list cuts its lines out of the bytes as the text file rules split them");
    const LookupListContent loaded = LoadLookupList(file);
    const UnsortedLookupList unsorted = ReadLookupList(file);
    Require(unsorted.Lines.Strings() == lines, "reading a list gives its lines in file order");
    Require(unsorted.Text == loaded.Text,
            "the list read at start preselects the entry the sorted box shows first");
    Require(SortLookupEntries(unsorted.Lines).Strings() == loaded.Entries,
            "sorting the read list gives the box");
    Require(std::is_permutation(loaded.Entries.begin(), loaded.Entries.end(), lines.begin(), lines.end()),
            "the box holds every line of the file");
    Require(loaded.Text == (loaded.Entries.empty() ? std::string() : loaded.Entries.front()),
            "the box preselects its first entry");

    // The boxes are single-line fields: what the pilot types never holds a line break.
    if (!fuzzing::IsSingleLine(entry))
        return 0;
    LearnLookupEntry(file, entry);
    const std::string learned = fuzzing::ReadFile(file);
    // A line that shows the same text, in whichever encoding it was written, is the entry already.
    std::vector<std::string> expected = lines;
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return ShowSameText(line, entry); }))
        expected.push_back(entry);
    else
        Require(learned == content, "learning a known entry writes nothing");
    Require(ReadTextLines(file) == expected, "learning adds the new entry as one line");
    const std::string text = content.substr(0, content.find(kEndOfText));
    Require(learned.compare(0, text.size(), text) == 0, "learning keeps the old text byte for byte");

    LearnLookupEntry(file, entry);
    Require(fuzzing::ReadFile(file) == learned, "an entry is learned once");
    return 0;
}
