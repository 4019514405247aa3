// The one table of fuel densities that a plan's fuel and a simulator's fuel are both turned into US
// gallons with: the figures a pilot would divide by, in kilograms and in pounds.
#include "common/FuelDensity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta::testing {
namespace {

struct ConversionCase {
    const char* Name;
    double Weight;
    bool InPounds;
    FuelKind Kind;
    long Gallons;
};

class FuelDensityTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FuelDensityTest, TurnsAWeightIntoUsGallons) {
    const ConversionCase& c = GetParam();
    const double gallons =
        c.InPounds ? PoundsToUsGallons(c.Weight, c.Kind) : KilogramsToUsGallons(c.Weight, c.Kind);
    EXPECT_EQ(std::lround(gallons), c.Gallons) << gallons;
}

INSTANTIATE_TEST_SUITE_P(
    Weights, FuelDensityTest,
    ::testing::Values(ConversionCase{"ShortHaulJetInKilograms", 7162, false, FuelKind::JetFuel, 2356},
                      ConversionCase{"LongHaulJetInPounds", 146398, true, FuelKind::JetFuel, 21850},
                      ConversionCase{"PistonInPounds", 60, true, FuelKind::Avgas, 10},
                      ConversionCase{"PistonInKilograms", 136, false, FuelKind::Avgas, 50},
                      ConversionCase{"Nothing", 0, false, FuelKind::JetFuel, 0}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.Name; });

TEST(FuelDensityTableTest, StatesEachFuelOnceWithItsNameAndBothFigures) {
    EXPECT_EQ(std::string(DensityOf(FuelKind::Avgas).Name), "avgas");
    EXPECT_EQ(std::string(DensityOf(FuelKind::JetFuel).Name), "jet fuel");
    for (const FuelDensity& density : kFuelDensities) {
        // The two figures of one fuel are the same density, to the rounding of the stated figures.
        EXPECT_NEAR(density.KgPerUsGallon / density.LbPerUsGallon, 0.45359237, 0.003) << density.Name;
        EXPECT_EQ(&DensityOf(density.Kind), &density);
    }
}

} // namespace
} // namespace pimalorvesta::testing
