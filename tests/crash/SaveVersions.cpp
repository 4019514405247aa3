#include "SaveVersions.h"

namespace pimalorvesta::testing {

std::vector<std::string> ReportVersion(int version) {
    // Some hundred kilobytes, so that a save spends a while writing and a kill often lands inside it.
    const std::size_t lines = version == 0 ? 3000 : 2000;
    const char letter = version == 0 ? 'A' : 'B';
    std::vector<std::string> report;
    for (std::size_t line = 0; line < lines; ++line)
        report.push_back(std::string(1, letter) + std::to_string(line) + std::string(60, letter));
    return report;
}

PilotProfile ProfileVersion(int version) {
    if (version == 0)
        return {"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};
    return {"J\xfcrgen M\xfcller", "DUS7", "815", "juergen@example.net", "reports@example.net"};
}

} // namespace pimalorvesta::testing
