#pragma once

#include <string>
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

// A list file as read at start: its lines in file order and the entry the box preselects, found
// without sorting, so that a long list costs only its reading until its box is first shown.
struct UnsortedLookupList {
    std::vector<std::string> Lines; // in file order
    std::string Text;               // the first entry in sorted order, empty for an empty list
};

UnsortedLookupList ReadLookupList(const std::string& file);

// The order a box shows its entries in: letter case ignored, entries equal but for it in file order.
std::vector<std::string> SortLookupEntries(std::vector<std::string> lines);

// Reading and sorting in one.
LookupListContent LoadLookupList(const std::string& file);

// Appends text unless a line of file shows the same characters (the same bytes, or the same text in
// the other of the two encodings data files come in). Letter case matters. Throws FileError when file
// cannot be read or written.
void LearnLookupEntry(const std::string& file, const std::string& text);

} // namespace pimalorvesta
