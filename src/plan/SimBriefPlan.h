#pragma once

#include "plan/FlightPlan.h"

#include <string>

namespace pimalorvesta {

// The operational flight plan (OFP) that SimBrief offers as an XML file: a root element <OFP> with
// sections such as <general>, <origin>, <destination>, <aircraft>, <fuel>, <weights>, <times> and
// <params>, each holding its items as elements with text.
//
// The XML parser expands no entity and reads no document type declaration; a document that has one is
// refused, as SimBrief never writes one and its entities would otherwise stand unexpanded in the texts.
// Throws FileError naming fileName, with the line of the fault where the parser knows it.
FlightPlanFacts ParseSimBriefPlan(const std::string& content, const std::string& fileName);

} // namespace pimalorvesta
