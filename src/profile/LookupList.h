#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pimalorvesta {

inline constexpr const char* kAircraftListFileName = "planes.dat";
inline constexpr const char* kAirlineListFileName = "airline.dat";
inline constexpr const char* kDefaultAircraft = "Cessna";
// Spelt with a capital M, unlike the suffix table's "Kormira Island Airways" (report/ReportNaming.cpp).
// The table matches letter case exactly, so a report for the seeded entry ends in ".TXT", not ".QVA".
// Both spellings stay as they are: the airline.dat files already seeded hold this one, and a pilot who
// types the table's spelling gets the airline's own suffix.
inline constexpr const char* kDefaultAirline = "KorMira Island Airways";

// The content of a drop-down box fed by a list file.
struct LookupListContent {
    std::vector<std::string> Entries; // sorted ignoring letter case, as the box shows them
    std::string Text;                 // the preselected first entry, empty for an empty list
};

// Creates file holding defaultEntry where nothing at all exists under that name.
void SeedLookupList(const std::string& file, const std::string& defaultEntry);

// The lines of a list file kept as the file's bytes in one buffer with where each line starts: a list
// of 100,000 entries costs two allocations instead of one per line, and sorting orders line numbers,
// never the texts.
class LookupLines {
public:
    LookupLines() = default;

    // The lines of a file's bytes by the rules of TextFile.h: LF ends a line, every CR is dropped, a
    // Ctrl-Z ends the text, and a last line without LF still counts. Throws std::length_error past
    // 4 GiB of text.
    static LookupLines FromFileBytes(std::string bytes);

    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t index) const {
        const std::size_t line = m_order.empty() ? index : m_order[index];
        const std::size_t begin = m_starts[line];
        std::size_t end = m_starts[line + 1] - 1;
        while (end != begin && m_text[end - 1] == '\r')
            --end;
        return std::string_view(m_text.data() + begin, end - begin);
    }
    // Adds a line at the end, for lists the program makes itself. A list line holds no CR or LF:
    // throws std::invalid_argument for one that does.
    void push_back(std::string_view line);
    // Every line as a string of its own, for callers that keep lines apart from the list.
    std::vector<std::string> Strings() const;

    // The order a box shows its entries in: letter case ignored, entries equal but for it in file
    // order.
    void SortIgnoringCase();

private:
    // The text with its line breaks. A line ends one byte before the next line starts (the last one at
    // a final start past the text), less the CRs before its end; CRs inside a line are moved to its end
    // when the text is read. Offsets of 32 bits: a list file is a list, and one past 4 GiB is refused.
    std::string m_text;
    std::vector<std::uint32_t> m_starts;
    // The line numbers in sorted order, once sorted; empty for file order.
    std::vector<std::uint32_t> m_order;
};

// Whether the list holds exactly these lines, in this order.
bool operator==(const LookupLines& list, const std::vector<std::string>& lines);
inline bool operator==(const std::vector<std::string>& lines, const LookupLines& list) {
    return list == lines;
}
inline bool operator!=(const LookupLines& list, const std::vector<std::string>& lines) {
    return !(list == lines);
}
inline bool operator!=(const std::vector<std::string>& lines, const LookupLines& list) {
    return !(list == lines);
}

// A list file as read at start: its lines in file order and the entry the box preselects, found
// without sorting, so that a long list costs only its reading until its box is first shown.
struct UnsortedLookupList {
    LookupLines Lines; // in file order
    std::string Text;  // the first entry in sorted order, empty for an empty list
};

// Throws FileError when file cannot be read, or is longer than 4 GiB.
UnsortedLookupList ReadLookupList(const std::string& file);

// The order a box shows its entries in: letter case ignored, entries equal but for it in file order.
LookupLines SortLookupEntries(LookupLines lines);

// Reading and sorting in one.
LookupListContent LoadLookupList(const std::string& file);

// Appends text unless a line of file shows the same characters (the same bytes, or the same text in
// the other of the two encodings data files come in). Letter case matters. Throws FileError when file
// cannot be read or written.
void LearnLookupEntry(const std::string& file, const std::string& text);

} // namespace pimalorvesta
