#pragma once

#include "sim/SimulatorKinds.h"

#include <cstdint>
#include <string>

namespace pimalorvesta {

// The simulator link's own settings file in the working folder, three lines: "off" or a simulator's
// text ("FlightGear", "X-Plane", as SimulatorKinds.cpp has them); the simulator's host; its port. The report
// files (REP*.*) and the pilot's data files (pilot.dat, planes.dat, airline.dat) keep their names and
// contents.
inline constexpr const char* kSimSettingsFileName = "simulator.dat";

struct SimSettings {
    const SimulatorKind* Kind = nullptr; // none: off
    std::string Host = "127.0.0.1";      // this computer
    std::uint16_t Port = 0;              // 0: the simulator's usual port
};

// The port the link uses: the one set, else the simulator's usual one (0 while off).
std::uint16_t EffectivePort(const SimSettings& settings);

// Missing file: the defaults (off, this computer). A line that makes no sense gives that setting's
// default. Throws FileError when the file is there but cannot be read.
SimSettings LoadSimSettings();
// Replaces the file as a whole; throws FileError.
void SaveSimSettings(const SimSettings& settings);

// A port typed by the pilot: 1 to 65535, or empty for the simulator's usual one; nothing otherwise.
bool ParsePortText(const std::string& text, std::uint16_t& port);

} // namespace pimalorvesta
