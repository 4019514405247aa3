#include "sim/SimulatorKinds.h"

namespace pimalorvesta {

// Each simulator's client, made in the simulator's own file.
std::unique_ptr<SimClient> MakeFlightGearClient(LinkContext& link);
std::unique_ptr<SimClient> MakeXPlaneClient(LinkContext& link);

namespace {

// One row per simulator. A new simulator is its client's file (src/sim/<Name>Client.cpp, which the
// build picks up by its name) and a row here.
const SimulatorKind kKinds[] = {
    // text      usual port  asked when nothing answers       found alone  client
    {"FlightGear", 5401, "running with --telnet={port}", false, MakeFlightGearClient},
    {"X-Plane", 49000, "running there", true, MakeXPlaneClient},
};

} // namespace

const std::vector<const SimulatorKind*>& SimulatorKinds() {
    static const std::vector<const SimulatorKind*> kinds = [] {
        std::vector<const SimulatorKind*> all;
        for (const SimulatorKind& kind : kKinds)
            all.push_back(&kind);
        return all;
    }();
    return kinds;
}

std::vector<std::string> SimulatorChoices() {
    std::vector<std::string> choices{kSimulatorOffText};
    for (const SimulatorKind* kind : SimulatorKinds())
        choices.emplace_back(kind->Text);
    return choices;
}

std::string KindText(const SimulatorKind* kind) {
    return kind ? kind->Text : kSimulatorOffText;
}

const SimulatorKind* KindFromText(const std::string& text) {
    for (const SimulatorKind* kind : SimulatorKinds())
        if (text == kind->Text)
            return kind;
    return nullptr;
}

} // namespace pimalorvesta
