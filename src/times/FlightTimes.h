#pragma once

#include <optional>
#include <string>

namespace pimalorvesta {

// An arrow control beside a field: the field shows Base - position, so the up arrow (which lowers
// the position) makes the shown value larger. Wrapping controls use the positions just outside the
// shown range (Base + 1 and -1) only to step round from one end to the other.
struct ArrowControlSpec {
    int Minimum;
    int Maximum;
    int Start;
    int Base;
    bool Wraps;
};

inline constexpr ArrowControlSpec kHourControl{-1, 24, 23, 23, true};
inline constexpr ArrowControlSpec kMinuteControl{-1, 60, 59, 59, true};
inline constexpr ArrowControlSpec kTimeZoneControl{-5, 5, 0, 0, false};
inline constexpr ArrowControlSpec kAboardControl{1, 500, 500, 501, false};

// The position a control takes after moving to position: a wrap position steps round to the other end.
int WrapSpinner(const ArrowControlSpec& control, int position);

// The field text for a control's position, without padding.
std::string ShownValue(const ArrowControlSpec& control, int position);

// Clock fields always show two characters: shorter texts get leading zeros, an empty one becomes "00".
std::string PadTwoDigits(std::string text);

struct EnrouteTime {
    std::string Hours;   // padded
    std::string Minutes; // padded
};

// From the field texts of departure, arrival and time-zone change (hours the destination is ahead).
// The result lies within a day: hours 0 to 23, minutes 0 to 59 for clock inputs.
EnrouteTime ComputeEnroute(const std::string& departureHours, const std::string& departureMinutes,
                           const std::string& arrivalHours, const std::string& arrivalMinutes,
                           const std::string& timeZoneChange);

// The aboard control's position for a typed count: 501 - count for whole numbers 1 to 500;
// nothing for any other text, which leaves the control where it is.
std::optional<int> AboardPositionForText(const std::string& text);

} // namespace pimalorvesta
