#include "places/GreatCircle.h"

#include "places/Airports.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace pimalorvesta::places;

namespace {

GeoPoint At(const char* ident) {
    const Airport* a = AirportByIdent(ident);
    EXPECT_NE(a, nullptr) << ident;
    return a != nullptr ? GeoPoint{a->latitude, a->longitude} : GeoPoint{0, 0};
}

} // namespace

TEST(GreatCircleTest, DistancesAgreeWithPublishedValues) {
    // Published great-circle distances (WGS84 ellipsoid, Great Circle Mapper); the sphere stays within
    // half a percent of them.
    struct Case {
        const char* from;
        const char* to;
        double publishedNm;
    };
    const Case cases[] = {
        {"KJFK", "EGLL", 2999}, // the North Atlantic
        {"EDDF", "LSZH", 154},  // a short hop
        {"NZAA", "PHNL", 3823}, // across the antimeridian
        {"PHNL", "RJTT", 3345}, // across the antimeridian, westbound
        {"ENSB", "ENTC", 519},  // Svalbard, near the pole
        {"EGLL", "NZAA", 9872}, // nearly antipodal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        const double nm = GreatCircleNm(At(c.from), At(c.to));
        EXPECT_NEAR(nm, c.publishedNm, c.publishedNm * 0.005 + 1);
        EXPECT_DOUBLE_EQ(nm, GreatCircleNm(At(c.to), At(c.from)));
    }
}

TEST(GreatCircleTest, EdgesOfTheSphere) {
    EXPECT_DOUBLE_EQ(GreatCircleNm({47, 8}, {47, 8}), 0.0);
    // Half the circumference, whichever way.
    const double half = kEarthRadiusNm * 3.14159265358979323846;
    EXPECT_NEAR(GreatCircleNm({0, 0}, {0, 180}), half, 1e-6);
    EXPECT_NEAR(GreatCircleNm({90, 0}, {-90, 0}), half, 1e-6);
    // Over the pole: 10 degrees of latitude either side, 20 degrees of arc.
    EXPECT_NEAR(GreatCircleNm({80, 0}, {80, 180}), half / 9, 1e-6);
    // One degree of longitude across the antimeridian is as short as anywhere else.
    EXPECT_NEAR(GreatCircleNm({0, 179.5}, {0, -179.5}), GreatCircleNm({0, 0}, {0, 1}), 1e-6);
}

TEST(GreatCircleTest, ArcsRunTheShortWayWithoutJumping) {
    const auto arc = GreatCircleArc(At("NZAA"), At("PHNL"), 32);
    ASSERT_EQ(arc.size(), 33u);
    EXPECT_DOUBLE_EQ(arc.front().longitude, At("NZAA").longitude);
    // Eastward over the antimeridian: longitudes climb past 180 rather than jumping back to -180.
    for (std::size_t i = 1; i < arc.size(); ++i) {
        EXPECT_GT(arc[i].longitude, arc[i - 1].longitude);
        EXPECT_LT(arc[i].longitude - arc[i - 1].longitude, 5.0);
    }
    EXPECT_NEAR(arc.back().longitude, At("PHNL").longitude + 360, 1e-9);
    // Every point lies on the circle: the pieces add up to the whole.
    double sum = 0;
    for (std::size_t i = 1; i < arc.size(); ++i) {
        sum += GreatCircleNm(arc[i - 1], arc[i]);
    }
    EXPECT_NEAR(sum, GreatCircleNm(At("NZAA"), At("PHNL")), 0.01);
    // The North Atlantic arc bows north of both ends.
    const auto atlantic = GreatCircleArc(At("KJFK"), At("EGLL"), 16);
    EXPECT_GT(atlantic[8].latitude, 51.5);
    // Coinciding ends give the point itself.
    for (const GeoPoint& p : GreatCircleArc({10, 20}, {10, 20}, 4)) {
        EXPECT_DOUBLE_EQ(p.latitude, 10);
        EXPECT_DOUBLE_EQ(p.longitude, 20);
    }
}
