/*
 * Turns distances and logbook totals into the English text shown to the pilot. Miles are rounded
 * first and then pass through the same comma grouping as the counts, so large numbers look alike
 * in each line. The totals leave out the longest flight when there is none, and the unrecognised
 * texts when their count is zero.
 */
#include "forms/PlaceText.h"

#include "common/TextEncoding.h"
#include "places/GreatCircle.h"

#include <cmath>

namespace pimalorvesta::forms {

namespace {

std::string Grouped(long long whole) {
    std::string digits = std::to_string(whole);
    // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. A minus sign would count as a digit.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return Grouped(static_cast<long long>(count)) + " " + (count == 1 ? one : many);
}

} // namespace

std::string NauticalMilesText(double nm) {
    return Grouped(std::llround(nm)) + " nm";
}

std::string DistanceText(const places::Airport& from, const places::Airport& to) {
    const double nm = places::GreatCircleNm({from.latitude, from.longitude}, {to.latitude, to.longitude});
    return std::string("Great circle ") + from.ident + "-" + to.ident + ": " + NauticalMilesText(nm);
}

std::string PlaceTotalsText(const PlaceTotals& totals) {
    std::string text = "\nDistance: " + NauticalMilesText(totals.DistanceNm) + " great circle in " +
                       Count(totals.FlightsWithDistance, "flight", "flights") +
                       "\nAirports visited: " + Grouped(static_cast<long long>(totals.AirportsVisited)) +
                       " in " + Count(totals.Countries, "country", "countries");
    if (totals.Longest != nullptr) {
        // Both airports are used unchecked below, so Longest must be a flight whose two ends
        // RouteOf recognises.
        const FlightRoute route = RouteOf(*totals.Longest);
        text += "\nLongest flight: " + DecodeToUtf8(std::string(totals.Longest->ReportNumber())) + ", " +
                route.From.airport->ident + "-" + route.To.airport->ident + ", " +
                NauticalMilesText(totals.LongestNm);
    }
    if (totals.UnrecognisedTexts > 0) {
        text += "\n  (" +
                Count(totals.UnrecognisedTexts, "departure or destination", "departures and destinations") +
                " not recognised as an airport)";
    }
    return text;
}

} // namespace pimalorvesta::forms
