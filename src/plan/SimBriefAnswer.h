#pragma once

#include "plan/FlightPlan.h"

#include <string>

namespace pimalorvesta {

// SimBrief's fetch of a pilot's latest plan answers with the same OFP document that the XML download
// holds, whose <fetch><status> says "Success"; a request it cannot serve gets HTTP status 400 and an
// OFP that holds only <fetch>, whose status gives SimBrief's reason ("Error: Unknown UserID", "Error:
// No flight plan on file for the specified user").
//
// The plan in an answer of HTTP status httpStatus with body, read by the SimBrief plan parser. Throws
// CoreError with a sentence for the pilot for any other answer: SimBrief's own reason in its own
// words, an answer that is not XML or not an OFP, an unexpected status, or a plan that holds nothing.
FlightPlanFacts ReadSimBriefAnswer(long httpStatus, const std::string& body);

} // namespace pimalorvesta
