#include "plan/SimBriefPlan.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace pimalorvesta {

namespace {

// The text of an element: its text and CDATA children joined, so a comment or a CDATA section inside
// an item does not cut it short. An element inside an item (SimBrief writes none) parts the texts
// around it, as a blank would.
std::optional<std::string> ItemText(const pugi::xml_node& item) {
    std::string text;
    for (const pugi::xml_node& child : item.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            text += ' ';
    }
    return PlanText(text);
}

// Where each item of the plan stands: the section, then the item's element in it.
struct ItemPlace {
    const char* Section;
    const char* Name;
    std::optional<std::string> FlightPlanFacts::*Item;
};

constexpr ItemPlace kItemPlaces[] = {
    {"general", "icao_airline", &FlightPlanFacts::AirlineCode},
    {"general", "flight_number", &FlightPlanFacts::FlightNumber},
    {"general", "route", &FlightPlanFacts::Route},
    {"general", "initial_altitude", &FlightPlanFacts::CruiseAltitude},
    {"general", "cruise_tas", &FlightPlanFacts::CruiseSpeed},
    {"aircraft", "name", &FlightPlanFacts::AircraftName},
    {"aircraft", "icaocode", &FlightPlanFacts::AircraftType},
    {"origin", "icao_code", &FlightPlanFacts::DepartureCode},
    {"origin", "name", &FlightPlanFacts::DepartureName},
    {"destination", "icao_code", &FlightPlanFacts::DestinationCode},
    {"destination", "name", &FlightPlanFacts::DestinationName},
    {"fuel", "enroute_burn", &FlightPlanFacts::EnrouteBurn},
    {"fuel", "taxi", &FlightPlanFacts::TaxiFuel},
    {"params", "units", &FlightPlanFacts::WeightUnit},
    {"weights", "pax_count", &FlightPlanFacts::PassengerCount},
    {"times", "sched_out", &FlightPlanFacts::ScheduledOut},
    {"times", "sched_in", &FlightPlanFacts::ScheduledIn},
    // The whole ICAO message, narrowed to its flight rules once read.
    {"atc", "flightplan_text", &FlightPlanFacts::FlightRules},
};

bool Named(const pugi::xml_node& node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

// The first element of each wanted name wins. Each level is walked once, so a file of millions of
// elements costs one pass, not one per item.
void ReadItems(const pugi::xml_node& root, FlightPlanFacts& facts) {
    std::vector<const char*> sectionsSeen;
    for (const pugi::xml_node& section : root.children()) {
        if (section.type() != pugi::node_element ||
            std::any_of(sectionsSeen.begin(), sectionsSeen.end(),
                        [&](const char* seen) { return Named(section, seen); }))
            continue;
        std::vector<const ItemPlace*> wanted;
        for (const ItemPlace& place : kItemPlaces) {
            if (Named(section, place.Section))
                wanted.push_back(&place);
        }
        if (wanted.empty())
            continue;
        sectionsSeen.push_back(wanted.front()->Section);
        std::vector<const ItemPlace*> found;
        for (const pugi::xml_node& element : section.children()) {
            for (const ItemPlace* place : wanted) {
                if (Named(element, place->Name) &&
                    std::find(found.begin(), found.end(), place) == found.end()) {
                    found.push_back(place);
                    facts.*(place->Item) = ItemText(element);
                }
            }
            if (found.size() == wanted.size())
                break;
        }
    }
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

// The flight rules of the ICAO flight plan message that the OFP carries, "(FPL-KMA412-IS -A320/M-...":
// the letter after the aircraft identification; nothing for a text of another shape.
std::optional<std::string> FlightRulesOf(const std::optional<std::string>& message) {
    if (!message)
        return std::nullopt;
    const std::size_t start = message->find("(FPL-");
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t dash = message->find('-', start + 5);
    if (dash == std::string::npos || dash + 1 >= message->size())
        return std::nullopt;
    const char rules = (*message)[dash + 1];
    if (std::strchr("IVYZ", rules) == nullptr || rules == '\0')
        return std::nullopt;
    return std::string(1, rules);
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
    if (const std::optional<std::string> status = ItemText(root.child("fetch").child("status"));
        status && status->compare(0, 5, "Error") == 0)
        ThrowUnusablePlan(fileName, "SimBrief made no flight plan: " + *status);

    FlightPlanFacts facts;
    facts.Format = PlanFormat::SimBrief;
    ReadItems(root, facts);
    facts.FlightRules = FlightRulesOf(facts.FlightRules);
    return facts;
}

} // namespace pimalorvesta
