/*
 * Builds the limits for a flight plan's values: nine are the form's own limits read through
 * LimitOf, and the last is the aboard control's Base less its Minimum.
 */
#include "forms/ReportWindowFields.h"

#include "times/FlightTimes.h"

namespace pimalorvesta::forms {

ReportFieldLimits PlanFieldLimits() {
    return {LimitOf(ReportField::FlightCode),  LimitOf(ReportField::Aboard),
            LimitOf(ReportField::Aircraft),    LimitOf(ReportField::Departure),
            LimitOf(ReportField::Destination), LimitOf(ReportField::Route),
            LimitOf(ReportField::Speed),       LimitOf(ReportField::Altitude),
            LimitOf(ReportField::Fuel),        kAboardControl.Base - kAboardControl.Minimum};
}

} // namespace pimalorvesta::forms
