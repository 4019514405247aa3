#include "places/Recognition.h"

#include "common/AsciiCase.h"
#include "common/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pimalorvesta::places {

namespace {

// The base letter of each character U+00C0..U+00FF, or nothing for the multiplication and division
// signs; "ß", "æ", "ø" and "þ" fold to what they are written as in English.
const std::array<const char*, 64> kLatin1Letters = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", "th", "y",
};

std::uint32_t DecodeAt(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1   ? lead
                         : length == 2 ? lead & 0x1Fu
                         : length == 3 ? lead & 0x0Fu
                                       : lead & 0x07u;
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    at += length;
    return code;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Words an airport's name ends in that pilots leave out: "Frankfurt" for "Frankfurt Airport".
std::string CoreName(std::string folded) {
    static const std::array<std::string_view, 8> kTails = {
        " international airport", " intl airport", " regional airport", " airport",
        " international",         " airfield",     " aerodrome",        " air base"};
    bool cut = true;
    while (cut) {
        cut = false;
        for (std::string_view tail : kTails) {
            if (folded.size() > tail.size() &&
                std::string_view(folded).substr(folded.size() - tail.size()) == tail) {
                folded.resize(folded.size() - tail.size());
                cut = true;
            }
        }
    }
    return folded;
}

struct Named {
    const Airport* airport;
};

// Each folded core name and town, and the airports that go by it; built once, on first use.
const std::unordered_map<std::string, std::vector<Named>>& NameIndex() {
    static const auto index = [] {
        std::unordered_map<std::string, std::vector<Named>> names;
        const auto add = [&](const std::string& key, const Airport* a) {
            if (key.empty()) {
                return;
            }
            auto& list = names[key];
            if (list.empty() || list.back().airport != a) {
                list.push_back({a});
            }
        };
        for (const Airport* a = AirportsBegin(); a != AirportsEnd(); ++a) {
            add(CoreName(FoldPlaceText(a->name)), a);
            add(FoldPlaceText(a->town), a);
        }
        return names;
    }();
    return index;
}

// The one airport the codes of the text name (idents first, then IATA codes), or why there is none.
RecognisedPlace ByCodes(std::string_view text, std::size_t length, const Airport* (*find)(std::string_view)) {
    const Airport* found = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && IsAsciiLetterOrDigit(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(start, end - start);
        bool capitals = word.size() == length;
        for (char c : word) {
            capitals = capitals && c >= 'A' && c <= 'Z';
        }
        if (capitals) {
            if (const Airport* a = find(word)) {
                if (found != nullptr && found != a) {
                    return {PlaceMatch::Ambiguous, nullptr};
                }
                found = a;
            }
        }
        start = end == start ? end + 1 : end;
    }
    return found != nullptr ? RecognisedPlace{PlaceMatch::Airport, found}
                            : RecognisedPlace{PlaceMatch::Unknown, nullptr};
}

RecognisedPlace ByName(const std::string& folded) {
    const auto& index = NameIndex();
    const auto found = index.find(CoreName(folded));
    if (found == index.end()) {
        return {PlaceMatch::Unknown, nullptr};
    }
    const std::vector<Named>& named = found->second;
    if (named.size() == 1) {
        return {PlaceMatch::Airport, named.front().airport};
    }
    // A town's one large airport is what a pilot means by the town ("Honolulu", "Zurich"); where a
    // town has two ("Paris", "Portland") the text says too little.
    const Airport* large = nullptr;
    for (const Named& n : named) {
        if (n.airport->large) {
            if (large != nullptr) {
                return {PlaceMatch::Ambiguous, nullptr};
            }
            large = n.airport;
        }
    }
    return large != nullptr ? RecognisedPlace{PlaceMatch::Airport, large}
                            : RecognisedPlace{PlaceMatch::Ambiguous, nullptr};
}

} // namespace

std::string FoldPlaceText(std::string_view text) {
    const std::string utf8 =
        IsValidUtf8(std::string(text)) ? std::string(text) : Windows1252ToUtf8(std::string(text));
    std::string folded;
    bool blank = false;
    const auto put = [&](std::string_view piece) {
        if (piece == " ") {
            blank = !folded.empty();
            return;
        }
        if (blank) {
            folded += ' ';
            blank = false;
        }
        folded += piece;
    };
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        const std::uint32_t code = DecodeAt(utf8, at);
        if (code < 0x80) {
            const char c = static_cast<char>(code);
            put(IsAsciiLetterOrDigit(c) ? std::string(1, AsciiLower(c)) : std::string(" "));
        } else if (code >= 0xC0 && code <= 0xFF) {
            put(kLatin1Letters[code - 0xC0]);
        } else if (code < 0xC0) {
            put(" "); // the Latin-1 signs and the no-break space
        } else {
            put(std::string_view(utf8).substr(start, at - start));
        }
    }
    return folded;
}

RecognisedPlace RecognisePlace(std::string_view text) {
    // The table's own ident typed alone, blanks aside, whatever its shape ("5A8", "IQ-0017").
    std::string_view trimmed = text;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    if (const Airport* a = AirportByIdent(trimmed))
        return {PlaceMatch::Airport, a};
    RecognisedPlace place = ByCodes(text, 4, &AirportByIdent);
    if (place.match != PlaceMatch::Unknown) {
        return place;
    }
    place = ByCodes(text, 3, &AirportByIata);
    if (place.match != PlaceMatch::Unknown) {
        return place;
    }
    const std::string folded = FoldPlaceText(text);
    if (folded.empty()) {
        return {PlaceMatch::Empty, nullptr};
    }
    place = ByName(folded);
    if (place.match != PlaceMatch::Unknown) {
        return place;
    }
    // A code typed in small letters, and nothing else.
    const std::string upper = AsciiUppered(folded);
    if (const Airport* a = upper.size() == 4   ? AirportByIdent(upper)
                           : upper.size() == 3 ? AirportByIata(upper)
                                               : nullptr) {
        return {PlaceMatch::Airport, a};
    }
    return {PlaceMatch::Unknown, nullptr};
}

const Airport* AirportNear(GeoPoint point, double withinNm) {
    // The airports by latitude, so that only those of a narrow band are measured.
    static const std::vector<const Airport*> byLatitude = [] {
        std::vector<const Airport*> airports;
        for (const Airport* a = AirportsBegin(); a != AirportsEnd(); ++a)
            airports.push_back(a);
        std::sort(airports.begin(), airports.end(),
                  [](const Airport* a, const Airport* b) { return a->latitude < b->latitude; });
        return airports;
    }();
    if (!(withinNm >= 0) || !std::isfinite(point.latitude) || !std::isfinite(point.longitude))
        return nullptr;
    // A degree of latitude is 60 nm everywhere; a little more allows for the sphere's rounding.
    const double band = withinNm / 60 + 1e-6;
    const auto first =
        std::lower_bound(byLatitude.begin(), byLatitude.end(), point.latitude - band,
                         [](const Airport* a, double latitude) { return a->latitude < latitude; });
    const Airport* nearest = nullptr;
    double nearestNm = withinNm;
    for (auto it = first; it != byLatitude.end() && (*it)->latitude <= point.latitude + band; ++it) {
        const double nm = GreatCircleNm(point, {(*it)->latitude, (*it)->longitude});
        if (nm <= nearestNm) {
            nearest = *it;
            nearestNm = nm;
        }
    }
    return nearest;
}

} // namespace pimalorvesta::places
