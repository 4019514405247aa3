#include "plan/SimBriefPlan.h"

#include <algorithm>
#include <cstddef>
#include <pugixml.hpp>

namespace pimalorvesta {

namespace {

// The text of an element: its text and CDATA children joined, so a comment or a CDATA section inside
// an item does not cut it short.
std::optional<std::string> ItemText(const pugi::xml_node& item) {
    std::string text;
    for (const pugi::xml_node& child : item.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return PlanText(text);
}

std::optional<std::string> Item(const pugi::xml_node& root, const char* section, const char* name) {
    return ItemText(root.child(section).child(name));
}

// pugixml reports where a fault is as an offset into the text it parsed, which is the file's own
// bytes only when the file was UTF-8 already; the line is then the count of line feeds before it.
std::string MalformedReason(const std::string& content, const pugi::xml_parse_result& result) {
    std::string reason = "it is not well-formed XML (";
    reason += result.description();
    reason += ")";
    if (result.encoding == pugi::encoding_utf8 && result.offset >= 0 &&
        static_cast<std::size_t>(result.offset) <= content.size()) {
        const auto end = content.begin() + result.offset;
        const auto lineFeeds = std::count(content.begin(), end, '\n');
        reason += " at line " + std::to_string(lineFeeds + 1);
    }
    return reason;
}

} // namespace

FlightPlanFacts ParseSimBriefPlan(const std::string& content, const std::string& fileName) {
    pugi::xml_document document;
    // The document type declaration is kept as a node only so that it can be found and refused.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document.load_buffer(content.data(), content.size(), options, pugi::encoding_auto);
    if (!result)
        ThrowUnusablePlan(fileName, MalformedReason(content, result));
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_doctype)
            ThrowUnusablePlan(fileName,
                              "it declares a document type, which a SimBrief flight plan never does");
    }

    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "OFP")
        ThrowUnusablePlan(fileName,
                          std::string("it is XML, but not a SimBrief flight plan: its root element is <") +
                              root.name() + ">, not <OFP>");
    // SimBrief answers a request it could not plan with an OFP that holds only the reason.
    if (const std::optional<std::string> status = Item(root, "fetch", "status");
        status && status->compare(0, 5, "Error") == 0)
        ThrowUnusablePlan(fileName, "SimBrief made no flight plan: " + *status);

    FlightPlanFacts facts;
    facts.Format = PlanFormat::SimBrief;
    facts.AirlineCode = Item(root, "general", "icao_airline");
    facts.FlightNumber = Item(root, "general", "flight_number");
    facts.Route = Item(root, "general", "route");
    facts.CruiseAltitude = Item(root, "general", "initial_altitude");
    facts.CruiseSpeed = Item(root, "general", "cruise_tas");
    facts.AircraftName = Item(root, "aircraft", "name");
    facts.AircraftType = Item(root, "aircraft", "icaocode");
    facts.DepartureCode = Item(root, "origin", "icao_code");
    facts.DepartureName = Item(root, "origin", "name");
    facts.DestinationCode = Item(root, "destination", "icao_code");
    facts.DestinationName = Item(root, "destination", "name");
    facts.EnrouteBurn = Item(root, "fuel", "enroute_burn");
    facts.TaxiFuel = Item(root, "fuel", "taxi");
    facts.WeightUnit = Item(root, "params", "units");
    facts.PassengerCount = Item(root, "weights", "pax_count");
    facts.ScheduledOut = Item(root, "times", "sched_out");
    facts.ScheduledIn = Item(root, "times", "sched_in");
    return facts;
}

} // namespace pimalorvesta
