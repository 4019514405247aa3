#include "sim/SimSample.h"

#include <cstdio>

namespace pimalorvesta {

bool NearGround(const SimSample& sample) {
    if (sample.OnGround)
        return sample.GroundSpeedKt > kRollingKt;
    return sample.HeightAglFt && *sample.HeightAglFt < kNearGroundFt;
}

std::string CleanAirportId(const std::string& text) {
    if (text.empty() || text.size() > 8)
        return {};
    for (const char c : text) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            return {};
    }
    return text;
}

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    // Howard Hinnant's days_from_civil: years begin in March, so the leap day ends a year.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string UtcClockText(std::int64_t utcSeconds) {
    std::int64_t ofDay = utcSeconds % 86400;
    if (ofDay < 0)
        ofDay += 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay % 3600 / 60));
    return text;
}

} // namespace pimalorvesta
