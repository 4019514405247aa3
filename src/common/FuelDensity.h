#pragma once

namespace pimalorvesta {

// The form counts fuel in US gallons; simulators and planners weigh it. One table of densities serves
// every place that turns a weight into gallons, so that a plan's figure and a simulator's agree.
enum class FuelKind { Avgas, JetFuel };

// A density as fuel planning states it, per US gallon at 15 degrees C, once in each unit of weight:
// the figure a pilot would divide by is the figure used, so a converted value can be checked by hand.
struct FuelDensity {
    FuelKind Kind;
    const char* Name; // as a pilot says it: "avgas", "jet fuel"
    double KgPerUsGallon;
    double LbPerUsGallon;
};

// Avgas 100LL: 6.0 lb (2.72 kg) per US gallon; Jet A and Jet A-1: 6.7 lb (3.04 kg) per US gallon.
inline constexpr FuelDensity kFuelDensities[] = {
    {FuelKind::Avgas, "avgas", 2.72, 6.0},
    {FuelKind::JetFuel, "jet fuel", 3.04, 6.7},
};

const FuelDensity& DensityOf(FuelKind kind);

double KilogramsToUsGallons(double kilograms, FuelKind kind);
double PoundsToUsGallons(double pounds, FuelKind kind);

} // namespace pimalorvesta
