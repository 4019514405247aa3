#include "forms/FlightMap.h"

#include "places/Airports.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

namespace pimalorvesta::forms::flightmap {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The least a map shows, in degrees, so that a single short hop is not blown up to a street plan.
constexpr double kLeastSpan = 4;
constexpr double kDotRadius = 2.5;
constexpr double kLabelGap = 3;

double Normalised(double longitude) {
    double l = std::fmod(longitude + 180, 360);
    if (l < 0) {
        l += 360;
    }
    return l - 180;
}

// One arc's points: a piece per three degrees of arc (180 nm), short enough that the pieces show no
// corners at any zoom that holds the whole arc, few enough that 10,000 flights draw at once.
std::vector<places::GeoPoint> ArcOf(const MapFlight& flight) {
    const double nm = places::GreatCircleNm(flight.From.Position, flight.To.Position);
    const int pieces = std::clamp(static_cast<int>(nm / 180), 1, 60);
    return places::GreatCircleArc(flight.From.Position, flight.To.Position, pieces);
}

bool HasTrack(const MapFlight& flight) {
    return flight.Track != nullptr && flight.Track->size() >= 2;
}

// Calls visit with each point of the flight's line in turn: its track where it was recorded (its
// longitudes run on across the antimeridian, as an arc's are, so that a flight from Auckland to
// Honolulu lies in one piece), else its great-circle arc. A track of thousands of points is walked
// where it lies, never copied.
template <typename Visit>
void ForEachPoint(const MapFlight& flight, const std::vector<places::GeoPoint>& arc, Visit visit) {
    if (!HasTrack(flight)) {
        for (const places::GeoPoint& p : arc)
            visit(p);
        return;
    }
    places::GeoPoint previous = flight.Track->front();
    for (const places::GeoPoint& p : *flight.Track) {
        previous = {p.latitude, previous.longitude + Normalised(p.longitude - previous.longitude)};
        visit(previous);
    }
}

// The points of a track that the picture can tell apart: a point closer than this to the last one
// kept adds nothing a pixel can show. The last point always stays, so the line ends where it ends.
constexpr double kLeastStep = 1.5;

struct Extent {
    double West, East, South, North;
};

// The smallest run of longitudes, west edge and width, that holds every line whole: the circle less
// the largest stretch no line passes over. Each line is the run from its westmost to its eastmost
// longitude (its points run on without a jump), so a gap between two of its points is never taken.
std::pair<double, double> CoveringLongitudes(const std::vector<Extent>& lines) {
    std::vector<std::pair<double, double>> runs; // west edge in -180..180, width
    runs.reserve(lines.size());
    for (const Extent& line : lines)
        runs.push_back({Normalised(line.West), std::min(line.East - line.West, 360.0)});
    std::sort(runs.begin(), runs.end());
    // Walk once round from the first run's west edge, twice over the runs so that one reaching past
    // 180 covers those at the start too; the largest stretch not reached is the gap.
    const double first = runs.front().first;
    double reached = first + runs.front().second;
    double gap = 0, gapEnd = first;
    for (std::size_t i = 1; i <= runs.size(); ++i) {
        const double west = i < runs.size() ? runs[i].first : first + 360;
        if (west - reached > gap) {
            gap = west - reached;
            gapEnd = west;
        }
        if (i < runs.size())
            reached = std::max(reached, west + runs[i].second);
    }
    if (gap <= 0)
        return {-180, 360};
    return {Normalised(gapEnd), 360 - gap};
}

struct Scale {
    double PerDegreeX;
    double PerDegreeY;
};

Scale ScaleOf(const MapPicture& picture) {
    return {picture.Width / picture.LongitudeSpan, picture.Height / (picture.North - picture.South)};
}

bool Overlap(const MapText& a, const MapText& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

bool Covers(const MapText& text, MapPoint point) {
    return point.X >= text.Left && point.X <= text.Left + text.Width && point.Y >= text.Top &&
           point.Y <= text.Top + text.Height;
}

} // namespace

MapPoint Project(const MapPicture& picture, places::GeoPoint point) {
    double longitude = point.longitude;
    while (longitude < picture.West) {
        longitude += 360;
    }
    while (longitude >= picture.West + 360) {
        longitude -= 360;
    }
    const Scale scale = ScaleOf(picture);
    return {(longitude - picture.West) * scale.PerDegreeX,
            (picture.North - point.latitude) * scale.PerDegreeY};
}

MapPicture LayOutFlightMap(const std::vector<MapFlight>& flights, int width, int height,
                           const MapTextMeasure& font) {
    MapPicture picture;
    picture.Width = std::max(width, 1);
    picture.Height = std::max(height, 1);

    // The arcs of the flights not recorded; the recorded ones' tracks are walked where they lie.
    std::vector<std::vector<places::GeoPoint>> arcs(flights.size());
    std::vector<Extent> extents;
    extents.reserve(flights.size());
    double south = 90, north = -90;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        if (!HasTrack(flights[i]))
            arcs[i] = ArcOf(flights[i]);
        Extent extent{1e9, -1e9, 90, -90};
        ForEachPoint(flights[i], arcs[i], [&extent](const places::GeoPoint& p) {
            extent.West = std::min(extent.West, p.longitude);
            extent.East = std::max(extent.East, p.longitude);
            extent.South = std::min(extent.South, p.latitude);
            extent.North = std::max(extent.North, p.latitude);
        });
        south = std::min(south, extent.South);
        north = std::max(north, extent.North);
        extents.push_back(extent);
    }

    // The area to show, padded, at least kLeastSpan wide and high, then widened in one direction so
    // that a degree of latitude and the mid-latitude's degree of longitude keep their true proportion.
    double west = -180, span = 360;
    if (flights.empty()) {
        south = -90;
        north = 90;
    } else {
        std::tie(west, span) = CoveringLongitudes(extents);
        const double padX = std::max(span * 0.08, (kLeastSpan - span) / 2 + 0.5);
        const double padY = std::max((north - south) * 0.08, (kLeastSpan - (north - south)) / 2 + 0.5);
        west -= padX;
        span += 2 * padX;
        south = std::max(south - padY, -90.0);
        north = std::min(north + padY, 90.0);
    }
    const double middle = (south + north) / 2;
    const double squeeze = std::max(std::cos(middle * kPi / 180), 0.2);
    const double perDegree = std::min(picture.Width / (span * squeeze), picture.Height / (north - south));
    const double shownSpan = picture.Width / (perDegree * squeeze);
    const double shownHeight = picture.Height / perDegree;
    west -= (shownSpan - span) / 2;
    picture.West = west;
    picture.LongitudeSpan = shownSpan;
    picture.South = middle - shownHeight / 2;
    picture.North = middle + shownHeight / 2;
    const Scale scale = ScaleOf(picture);
    const auto pixel = [&](double longitude, double latitude) {
        return MapPoint{(longitude - picture.West) * scale.PerDegreeX,
                        (picture.North - latitude) * scale.PerDegreeY};
    };

    std::vector<MapPolygon> land;
    std::vector<MapPolyline> routes;
    std::vector<MapDot> dots;
    std::vector<MapText> texts;

    // Land: each ring wherever a copy of it, a whole turn east or west, falls in the picture.
    for (const places::LandRing& ring : places::LandRings()) {
        double ringWest = 180, ringEast = -180, ringSouth = 90, ringNorth = -90;
        for (const places::LandPoint* p = ring.begin; p != ring.end; ++p) {
            ringWest = std::min<double>(ringWest, p->longitude);
            ringEast = std::max<double>(ringEast, p->longitude);
            ringSouth = std::min<double>(ringSouth, p->latitude);
            ringNorth = std::max<double>(ringNorth, p->latitude);
        }
        if (ringNorth < picture.South || ringSouth > picture.North) {
            continue;
        }
        for (int turn = -2; turn <= 2; ++turn) {
            const double shift = turn * 360.0;
            if (ringEast + shift < picture.West || ringWest + shift > picture.West + picture.LongitudeSpan) {
                continue;
            }
            MapPolygon polygon;
            polygon.Points.reserve(static_cast<std::size_t>(ring.end - ring.begin));
            for (const places::LandPoint* p = ring.begin; p != ring.end; ++p) {
                polygon.Points.push_back(pixel(p->longitude + shift, p->latitude));
            }
            land.push_back(std::move(polygon));
        }
    }

    // Routes, each shifted by whole turns so that it starts inside the picture; the selected last.
    std::vector<std::size_t> order(flights.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !flights[i].Selected; });
    for (std::size_t i : order) {
        const places::GeoPoint first = HasTrack(flights[i]) ? flights[i].Track->front() : arcs[i].front();
        const double start = Project(picture, first).X / scale.PerDegreeX + picture.West;
        const double shift = start - first.longitude;
        MapPolyline line;
        if (HasTrack(flights[i])) {
            // Only the points a pixel apart, chosen before they are placed.
            const std::size_t last = flights[i].Track->size() - 1;
            std::size_t at = 0;
            places::GeoPoint kept{};
            ForEachPoint(flights[i], arcs[i], [&](const places::GeoPoint& p) {
                const double dx = (p.longitude - kept.longitude) * scale.PerDegreeX;
                const double dy = (p.latitude - kept.latitude) * scale.PerDegreeY;
                if (at == 0 || at == last || dx * dx + dy * dy >= kLeastStep * kLeastStep) {
                    line.Points.push_back(pixel(p.longitude + shift, p.latitude));
                    kept = p;
                }
                ++at;
            });
        } else {
            line.Points.reserve(arcs[i].size());
            for (const places::GeoPoint& p : arcs[i])
                line.Points.push_back(pixel(p.longitude + shift, p.latitude));
        }
        if (flights[i].Selected) {
            line.Colour = MapInk::Selected;
            line.Width = 2.5;
        }
        // On a map of the whole world an arc may run past its east or west edge: its copy a turn
        // away shows the rest of it at the other edge.
        const auto [low, high] =
            std::minmax_element(line.Points.begin(), line.Points.end(),
                                [](const MapPoint& a, const MapPoint& b) { return a.X < b.X; });
        const double turn = 360 * scale.PerDegreeX;
        for (const double offset : {low->X < 0 ? turn : 0.0, high->X > picture.Width ? -turn : 0.0}) {
            if (offset == 0)
                continue;
            MapPolyline copy = line;
            for (MapPoint& p : copy.Points)
                p.X += offset;
            routes.push_back(std::move(copy));
        }
        routes.push_back(std::move(line));
    }

    // Airports: a dot each; idents where they fit, the selected flight's first, then the busiest.
    struct Place {
        MapAirport Airport;
        std::size_t Visits = 0;
        bool Selected = false;
        MapPoint At;
    };
    std::map<std::string, Place> places;
    for (const MapFlight& flight : flights) {
        for (const MapAirport* airport : {&flight.From, &flight.To}) {
            Place& place = places[airport->Ident];
            place.Airport = *airport;
            ++place.Visits;
            place.Selected = place.Selected || flight.Selected;
        }
    }
    std::vector<Place*> ranked;
    for (auto& [ident, place] : places) {
        place.At = Project(picture, place.Airport.Position);
        ranked.push_back(&place);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Place* a, const Place* b) {
        if (a->Selected != b->Selected) {
            return a->Selected;
        }
        return a->Visits > b->Visits;
    });
    for (const Place* place : ranked) {
        dots.push_back({place->At, kDotRadius, place->Selected ? MapInk::Selected : MapInk::Airport});
    }
    const double lineHeight = font.LineHeight();
    for (const Place* place : ranked) {
        const double textWidth = font.Width(place->Airport.Ident);
        for (const double left :
             {place->At.X + kDotRadius + kLabelGap, place->At.X - kDotRadius - kLabelGap - textWidth}) {
            MapText text{left,
                         place->At.Y - lineHeight / 2,
                         textWidth,
                         lineHeight,
                         place->Airport.Ident,
                         place->Selected ? MapInk::Selected : MapInk::Airport};
            if (text.Left < 0 || text.Top < 0 || text.Left + text.Width > picture.Width ||
                text.Top + text.Height > picture.Height) {
                continue;
            }
            const bool crowded = std::any_of(texts.begin(), texts.end(),
                                             [&](const MapText& other) { return Overlap(text, other); }) ||
                                 std::any_of(dots.begin(), dots.end(),
                                             [&](const MapDot& dot) { return Covers(text, dot.Centre); });
            if (!crowded) {
                texts.push_back(std::move(text));
                break;
            }
        }
    }

    std::vector<Shape>& shapes = picture.Drawing.Shapes;
    shapes.reserve(land.size() + routes.size() + dots.size() + texts.size());
    std::move(land.begin(), land.end(), std::back_inserter(shapes));
    std::move(routes.begin(), routes.end(), std::back_inserter(shapes));
    std::move(dots.begin(), dots.end(), std::back_inserter(shapes));
    std::move(texts.begin(), texts.end(), std::back_inserter(shapes));
    return picture;
}

} // namespace pimalorvesta::forms::flightmap
