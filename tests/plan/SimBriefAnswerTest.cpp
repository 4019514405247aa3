// SimBrief's answers to the fetch of a pilot's latest plan, hostile ones among them: each is a plan
// read as the file import reads it, or one sentence for the pilot, SimBrief's own reason in its words.
#include "plan/SimBriefAnswer.h"

#include "common/Errors.h"
#include "common/TextFile.h"
#include "plan/FlightPlan.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace pimalorvesta {
namespace {

std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name);
}

std::string MessageOf(long status, const std::string& body) {
    try {
        ReadSimBriefAnswer(status, body);
    } catch (const CoreError& error) {
        return error.what();
    }
    return "<a plan>";
}

std::string Utf16LittleEndian(const std::string& ascii) {
    std::string wide = "\xFF\xFE";
    for (const char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

TEST(SimBriefAnswerTest, APlanIsReadAsThePlanFileIs) {
    for (const char* name : {"ofp-kgs.xml", "ofp-lbs.xml"}) {
        SCOPED_TRACE(name);
        const FlightPlanFacts fetched = ReadSimBriefAnswer(200, Fixture(name));
        const FlightPlanFacts file = ParseFlightPlan(Fixture(name), name);
        EXPECT_EQ(fetched.FlightNumber, file.FlightNumber);
        EXPECT_EQ(fetched.Route, file.Route);
        EXPECT_EQ(fetched.EnrouteBurn, file.EnrouteBurn);
        EXPECT_EQ(fetched.WeightUnit, file.WeightUnit);
        EXPECT_EQ(fetched.ScheduledOut, file.ScheduledOut);
        EXPECT_TRUE(fetched.FlightNumber.has_value());
    }
}

TEST(SimBriefAnswerTest, HostileAndUnexpectedAnswersAreOneSentenceEach) {
    const std::string left = " The report was left as it was.";
    const std::string says = "SimBrief gave no flight plan. SimBrief says: ";
    const std::string none = "SimBrief's answer holds no flight plan: ";
    const std::string plan = Fixture("ofp-kgs.xml");
    const struct {
        const char* name;
        long status;
        std::string body;
        std::string message;
    } cases[] = {
        {"unknown user", 400,
         "<OFP><fetch><userid></userid><static_id></static_id><status>Error: Unknown UserID</status>"
         "<time>0.0009</time></fetch></OFP>",
         says + "Error: Unknown UserID\nThe report was left as it was."},
        {"reason over lines and blanks, one line shown", 400,
         "<OFP><fetch><status>\r\n  Error: No flight plan\r\n\ton file  </status></fetch></OFP>",
         says + "Error: No flight plan on file\nThe report was left as it was."},
        {"reason in CDATA", 400,
         "<OFP><fetch><status><![CDATA[Error: Unknown UserID]]></status></fetch></OFP>",
         says + "Error: Unknown UserID\nThe report was left as it was."},
        {"reason in UTF-16", 400,
         Utf16LittleEndian("<?xml version=\"1.0\" encoding=\"UTF-16\"?><OFP><fetch><status>Error: Unknown "
                           "UserID</status></fetch></OFP>"),
         says + "Error: Unknown UserID\nThe report was left as it was."},
        {"an error beside a whole plan: the error wins", 200,
         "<OFP><fetch><status>Error: Unknown UserID</status></fetch>" + plan.substr(plan.find("<params>")),
         says + "Error: Unknown UserID\nThe report was left as it was."},
        {"success said with the wrong status", 400, plan,
         none + "SimBrief answered with HTTP status 400." + left},
        {"empty", 200, "", none + "it is empty." + left},
        {"blanks only", 200, " \r\n\t", none + "it is empty." + left},
        {"plain text", 503, "Service Unavailable",
         none + "it is not XML (HTTP status 503); it begins \"Service Unavailable\"." + left},
        {"binary", 200, std::string("\x00\x01\x02\xFF\x89PNG", 8),
         none + "it is not XML; it begins \"PNG\"." + left},
        {"a plan cut in half", 200, plan.substr(0, plan.size() / 2),
         none + "it is not XML; it begins \"<?xml version=\"1.0\" encoding=\"UTF-8\"?> <...\"." + left},
        {"a web page", 200, "<!DOCTYPE html>\n<html><body>Down for maintenance</body></html>",
         none + "its root element is <html>, not SimBrief's <OFP>." + left},
        {"a namespaced root", 200, "<x:OFP xmlns:x=\"urn:x\"><general/></x:OFP>",
         none + "its root element is <x:OFP>, not SimBrief's <OFP>." + left},
        {"a document type with entities", 200,
         "<!DOCTYPE OFP [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<OFP><general><flight_number>&b;</flight_number></general></OFP>",
         none + "it declares a document type, which SimBrief never does." + left},
        {"an external entity", 200,
         "<!DOCTYPE OFP [<!ENTITY x SYSTEM "
         "\"file:///etc/passwd\">]><OFP><general><route>&x;</route></general></OFP>",
         none + "it declares a document type, which SimBrief never does." + left},
        {"an OFP that holds nothing", 200, "<OFP><fetch><status>Success</status></fetch></OFP>",
         none + "it holds nothing that a report could take from a flight plan." + left},
        {"a status that is no error", 400, "<OFP><fetch><status>error: lower case</status></fetch></OFP>",
         none + "SimBrief answered with HTTP status 400." + left},
        {"over 20 MB", 200, "<OFP>" + std::string(20u * 1024u * 1024u, ' ') + "</OFP>",
         none + "it is larger than 20 MB." + left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.status, c.body), c.message);
    }
}

TEST(SimBriefAnswerTest, DeepNestingIsReadWithoutRecursionAndHoldsNothing) {
    std::string body = "<OFP>";
    for (int i = 0; i < 200000; ++i)
        body += "<a>";
    for (int i = 0; i < 200000; ++i)
        body += "</a>";
    body += "</OFP>";
    EXPECT_EQ(MessageOf(200, body),
              "SimBrief's answer holds no flight plan: it holds nothing that a report could "
              "take from a flight plan. The report was left as it was.");
}

} // namespace
} // namespace pimalorvesta
