#pragma once

#include "forms/ReportWindowFields.h"
#include "plan/FlightPlan.h"
#include "plan/PlanFill.h"

#include <string>

namespace pimalorvesta::testing {

// One "name=value" line per item that is present, in a fixed order, so that a failing comparison
// shows exactly which items differ.
std::string Show(const FlightPlanFacts& facts);
std::string Show(const PlanFill& fill);

// The report window's limits, which every plan is filled for.
inline ReportFieldLimits WindowLimits() {
    return forms::PlanFieldLimits();
}

// A fixture plan file of tests/plan/fixtures, by absolute path.
std::string PlanFixture(const std::string& name);

} // namespace pimalorvesta::testing
