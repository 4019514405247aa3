#pragma once

#include <vector>

namespace pimalorvesta::places {

struct GeoPoint {
    double latitude;  // degrees
    double longitude; // degrees
};

// The Earth as the FAI's sphere of 6371 km, as record flights are measured: within half a percent of
// the ellipsoid's distances, which is well inside what a pilot reads off a logbook.
constexpr double kEarthRadiusNm = 6371.0 / 1.852;

// The great-circle distance in nautical miles (haversine, exact for antipodes and short hops alike).
double GreatCircleNm(GeoPoint from, GeoPoint to);

// count + 1 points along the great circle from one point to the other, both ends included; longitudes
// run on without a jump at the antimeridian (they may leave -180..180), so a line through them never
// wraps round the world.
std::vector<GeoPoint> GreatCircleArc(GeoPoint from, GeoPoint to, int count);

} // namespace pimalorvesta::places
