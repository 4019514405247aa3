/*
 * Measures distances on a spherical Earth and samples points along the shortest path. The arc
 * turns both ends into unit vectors, blends them by weights taken from the angle between them,
 * which comes from the distance function, and converts each blend back to degrees. Each longitude
 * is then fitted to the point before it, so the points must be made in order.
 */
#include "places/GreatCircle.h"

#include <algorithm>
#include <cmath>

namespace pimalorvesta::places {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

} // namespace

double GreatCircleNm(GeoPoint from, GeoPoint to) {
    const double lat1 = Radians(from.latitude);
    const double lat2 = Radians(to.latitude);
    const double dLat = lat2 - lat1;
    const double dLon = Radians(to.longitude - from.longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding could lift h just above 1, where asin yields NaN. A quarter turn along the equator
    // has h = 0.5, an angle of pi/2 and about 5404 nm.
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

std::vector<GeoPoint> GreatCircleArc(GeoPoint from, GeoPoint to, int count) {
    // Zero or less would break the division by count below; it yields just the two ends.
    count = std::max(count, 1);
    const double lat1 = Radians(from.latitude), lon1 = Radians(from.longitude);
    const double lat2 = Radians(to.latitude), lon2 = Radians(to.longitude);
    const double x1 = std::cos(lat1) * std::cos(lon1), y1 = std::cos(lat1) * std::sin(lon1),
                 z1 = std::sin(lat1);
    const double x2 = std::cos(lat2) * std::cos(lon2), y2 = std::cos(lat2) * std::sin(lon2),
                 z2 = std::sin(lat2);
    const double angle = GreatCircleNm(from, to) / kEarthRadiusNm;
    const double s = std::sin(angle);
    std::vector<GeoPoint> points;
    points.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const double f = static_cast<double>(i) / count;
        double a = 1 - f, b = f; // a straight mix where the ends (nearly) coincide
        if (s > 1e-12) {
            // These weights space the points evenly: for a 90 degree angle at f = 0.5 both are
            // about 0.707.
            a = std::sin((1 - f) * angle) / s;
            b = std::sin(f * angle) / s;
        }
        const double x = a * x1 + b * x2, y = a * y1 + b * y2, z = a * z1 + b * z2;
        GeoPoint p{Degrees(std::atan2(z, std::hypot(x, y))), Degrees(std::atan2(y, x))};
        if (i == 0) {
            p = from;
        } else if (i == count) {
            // Only the latitude is replaced; the longitude stays as computed and is unwrapped
            // below.
            p.latitude = to.latitude;
        }
        if (!points.empty()) {
            // Unwrapped: each longitude within half a turn of the one before it.
            const double previous = points.back().longitude;
            // After -179, a computed 179 becomes -181.
            while (p.longitude - previous > 180) {
                p.longitude -= 360;
            }
            while (p.longitude - previous < -180) {
                p.longitude += 360;
            }
        }
        points.push_back(p);
    }
    return points;
}

} // namespace pimalorvesta::places
