#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {

class LinkContext;
class SimClient;

// One simulator the link can listen to: everything the settings, the report window and the status
// line need to know of it. The table of them is in SimulatorKinds.cpp; each simulator's client is a
// file of its own (FlightGearClient.cpp, XPlaneClient.cpp).
struct SimulatorKind {
    const char* Text;          // the simulator box's line, simulator.dat's first line, the status's name
    std::uint16_t DefaultPort; // when the pilot leaves the port empty
    // What the status asks when nothing answers, after "is <Text> ": "running with --telnet={port}"
    // ({port} stands for the port in use).
    const char* RunningHint;
    bool FindsItselfWithoutHost; // an empty host means the first one heard on the network
    // Makes the client that listens to this simulator on the link's thread.
    std::unique_ptr<SimClient> (*MakeClient)(LinkContext& link);
};

// The text of no simulator: the link is off.
inline constexpr const char* kSimulatorOffText = "off";

// Every simulator, in the order the simulator box offers them after "off".
const std::vector<const SimulatorKind*>& SimulatorKinds();

// The simulator box's lines: "off", then each simulator's text.
std::vector<std::string> SimulatorChoices();

// "off" for none, else the simulator's text.
std::string KindText(const SimulatorKind* kind);

// The simulator of that text, exactly as written; none ("off") for any other text.
const SimulatorKind* KindFromText(const std::string& text);

} // namespace pimalorvesta
