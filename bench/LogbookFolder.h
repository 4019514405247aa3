#pragma once

#include "logbook/LogbookReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pimalorvesta::bench {

// Writes count report files into the working directory, REP00000.TXT on, as pilots write them: a
// handful of airlines and aircraft, airports, a route and a few remarks, over four years. Returns
// their names.
std::vector<std::string> WriteReports(std::size_t count);

// Writes a flight's .gpx beside each of the reports, as the program keeps one after a recorded
// flight: taxi, climb, cruise and descent at a point every few seconds, denser near the ground, of
// fewest to most points. Returns the names written.
std::vector<std::string> WriteFlights(const std::vector<std::string>& reports, std::size_t fewest,
                                      std::size_t most);

// Reads the folder as the window does, taking the rows as they come; returns the rows.
std::vector<LogbookEntryPointer> ReadAll(LogbookReader& reader);

} // namespace pimalorvesta::bench
