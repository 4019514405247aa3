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

// Reads the folder as the window does, taking the rows as they come; returns the rows.
std::vector<LogbookEntryPointer> ReadAll(LogbookReader& reader);

} // namespace pimalorvesta::bench
