#include "common/FuelDensity.h"

#include <stdexcept>

namespace pimalorvesta {

const FuelDensity& DensityOf(FuelKind kind) {
    for (const FuelDensity& density : kFuelDensities) {
        if (density.Kind == kind)
            return density;
    }
    throw std::logic_error("no density for this kind of fuel");
}

double KilogramsToUsGallons(double kilograms, FuelKind kind) {
    return kilograms / DensityOf(kind).KgPerUsGallon;
}

double PoundsToUsGallons(double pounds, FuelKind kind) {
    return pounds / DensityOf(kind).LbPerUsGallon;
}

} // namespace pimalorvesta
