/*
 * Looks up airports and countries in the compiled-in tables by binary search, and cuts the land
 * points into rings. Ident and country searches run on the tables directly and rely on their
 * order; IATA searches go through a separate index of pointers, sorted on first use. Airports are
 * handed out as pointers into the table, so nothing is copied or freed.
 */
#include "places/Airports.h"

#include "places/PlacesData.h"

#include <algorithm>
#include <cstring>

namespace pimalorvesta::places {

namespace {

bool Before(const char* left, std::string_view right) {
    return std::string_view(left) < right;
}

// The airports in the order of their IATA codes, those without one left out; built once.
const std::vector<const Airport*>& ByIata() {
    static const std::vector<const Airport*> index = [] {
        std::vector<const Airport*> sorted;
        for (const Airport* a = AirportsBegin(); a != AirportsEnd(); ++a) {
            if (*a->iata != '\0') {
                sorted.push_back(a);
            }
        }
        // strcmp and string_view both compare bytes as unsigned, so this order matches the one
        // AirportByIata searches by.
        std::sort(sorted.begin(), sorted.end(),
                  [](const Airport* l, const Airport* r) { return std::strcmp(l->iata, r->iata) < 0; });
        return sorted;
    }();
    return index;
}

} // namespace

const Airport* AirportsBegin() {
    return kAirports;
}

const Airport* AirportsEnd() {
    return kAirports + kAirportCount;
}

std::size_t AirportCount() {
    return kAirportCount;
}

const Airport* AirportByIdent(std::string_view ident) {
    const Airport* found =
        std::lower_bound(AirportsBegin(), AirportsEnd(), ident,
                         [](const Airport& a, std::string_view i) { return Before(a.ident, i); });
    // lower_bound stops at the first ident not less than the one sought, which may be a different
    // one, hence the equality test.
    return found != AirportsEnd() && found->ident == ident ? found : nullptr;
}

const Airport* AirportByIata(std::string_view iata) {
    if (iata.empty()) {
        return nullptr;
    }
    const auto& index = ByIata();
    auto found = std::lower_bound(index.begin(), index.end(), iata,
                                  [](const Airport* a, std::string_view i) { return Before(a->iata, i); });
    return found != index.end() && (*found)->iata == iata ? *found : nullptr;
}

std::string_view CountryName(std::string_view code) {
    const Country* end = kCountries + kCountryCount;
    const Country* found = std::lower_bound(
        kCountries, end, code, [](const Country& c, std::string_view k) { return Before(c.code, k); });
    // For an unlisted code the result views the caller's own text and lives no longer than that.
    return found != end && found->code == code ? std::string_view(found->name) : code;
}

std::vector<LandRing> LandRings() {
    std::vector<LandRing> rings;
    std::size_t start = 0;
    for (std::size_t i = 0; i < kLandRingCount; ++i) {
        // Ends are exclusive: ends of 5 and 9 give points 0 to 4 and 5 to 8.
        rings.push_back({kLandPoints + start, kLandPoints + kLandRingEnds[i]});
        start = kLandRingEnds[i];
    }
    return rings;
}

} // namespace pimalorvesta::places
