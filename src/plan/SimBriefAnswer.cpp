#include "plan/SimBriefAnswer.h"

#include "common/Errors.h"
#include "plan/SimBriefPlan.h"

#include <pugixml.hpp>

namespace pimalorvesta {

namespace {

// The name the plan's reader gives messages; SimBrief's answers have no file name.
constexpr const char* kAnswerName = "SimBrief's answer";

[[noreturn]] void Refuse(const std::string& reason) {
    throw CoreError("SimBrief's answer holds no flight plan: " + reason + ". The report was left as it was.");
}

std::string StatusPart(long httpStatus) {
    return httpStatus == 200 ? std::string() : " (HTTP status " + std::to_string(httpStatus) + ")";
}

// The beginning of an answer as a pilot may pass it on to support: printable ASCII, each run of
// anything else one blank; empty when the answer has nothing printable.
std::string Beginning(const std::string& body) {
    std::string printable;
    for (std::size_t i = 0; i < body.size() && i < 200; ++i)
        printable += body[i] >= ' ' && body[i] <= '~' ? body[i] : ' ';
    std::string shown = PlanText(printable).value_or("");
    if (shown.size() > 40)
        shown = shown.substr(0, 40) + "...";
    return shown;
}

} // namespace

FlightPlanFacts ReadSimBriefAnswer(long httpStatus, const std::string& body) {
    if (body.size() > kMaxPlanFileBytes)
        Refuse("it is larger than " + std::to_string(kMaxPlanFileBytes / (1024 * 1024)) + " MB");
    pugi::xml_document document;
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed =
        document.load_buffer(body.data(), body.size(), options, pugi::encoding_auto);
    if (!parsed || document.document_element().empty()) {
        const std::string beginning = Beginning(body);
        if (beginning.empty())
            Refuse("it is empty" + StatusPart(httpStatus));
        Refuse("it is not XML" + StatusPart(httpStatus) + "; it begins \"" + beginning + "\"");
    }
    // A web page (an outage notice, a proxy's login) comes as <html>, with or without its doctype.
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "OFP")
        Refuse(std::string("its root element is <") + root.name() + ">, not SimBrief's <OFP>" +
               StatusPart(httpStatus));
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_doctype)
            Refuse("it declares a document type, which SimBrief never does");
    }
    // SimBrief's reason, as SimBrief words it; blanks and line breaks in it made single blanks.
    if (const std::optional<std::string> status = PlanText(root.child("fetch").child("status").text().get());
        status && status->compare(0, 5, "Error") == 0)
        throw CoreError("SimBrief gave no flight plan. SimBrief says: " + *status +
                        "\nThe report was left as it was.");
    if (httpStatus != 200)
        Refuse("SimBrief answered with HTTP status " + std::to_string(httpStatus));

    try {
        return ParseFlightPlan(body, kAnswerName);
    } catch (const FileError&) {
        // Past the checks above, the reader refuses only a plan that holds nothing a report takes.
        Refuse("it holds nothing that a report could take from a flight plan");
    }
}

} // namespace pimalorvesta
