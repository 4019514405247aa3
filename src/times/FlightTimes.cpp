#include "times/FlightTimes.h"

#include "common/Integer.h"

#include <algorithm>

namespace pimalorvesta {

int WrapSpinner(const ArrowControlSpec& control, int position) {
    if (!control.Wraps)
        return std::clamp(position, control.Minimum, control.Maximum);
    // Stepping past either end of the shown range lands on the opposite end.
    if (position == control.Minimum)
        return control.Base;
    if (position == control.Maximum)
        return 0;
    return position;
}

std::string ShownValue(const ArrowControlSpec& control, int position) {
    return std::to_string(control.Base - position);
}

std::string PadTwoDigits(std::string text) {
    while (text.size() < 2)
        text.insert(0, "0");
    return text;
}

EnrouteTime ComputeEnroute(const std::string& departureHours, const std::string& departureMinutes,
                           const std::string& arrivalHours, const std::string& arrivalMinutes,
                           const std::string& timeZoneChange) {
    const int departureH = IntegerOrDefault(departureHours, 0);
    const int departureM = IntegerOrDefault(departureMinutes, 0);
    const int arrivalH = IntegerOrDefault(arrivalHours, 0);
    const int arrivalM = IntegerOrDefault(arrivalMinutes, 0);
    const int zone = IntegerOrDefault(timeZoneChange, 5);

    // 64-bit so that field texts holding extreme numbers cannot overflow the differences.
    long long hours = static_cast<long long>(arrivalH) - departureH - zone;
    long long minutes = static_cast<long long>(arrivalM) - departureM;
    if (minutes < 0) {
        minutes += 60;
        hours -= 1;
    }
    // A flight lasts less than a day: a single day added back could still leave a negative time
    // or one of a day and more when the zone change is large.
    hours = ((hours % 24) + 24) % 24;
    return {PadTwoDigits(std::to_string(hours)), PadTwoDigits(std::to_string(minutes))};
}

std::optional<int> AboardPositionForText(const std::string& text) {
    const std::optional<std::int32_t> count = ParseInteger(text);
    // The counts the control covers: Base minus its positions.
    if (!count || *count < kAboardControl.Base - kAboardControl.Maximum ||
        *count > kAboardControl.Base - kAboardControl.Minimum)
        return std::nullopt;
    return kAboardControl.Base - *count;
}

} // namespace pimalorvesta
