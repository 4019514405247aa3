// The report window's flight plan, the same on every toolkit: the real button with the desktop's
// answers filling the window, and the note that tells what the fill did.
#include "ScenarioTest.h"
#include "ScriptedFetcher.h"
#include "forms/SimBriefFetch.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::In;
using testing::Window;
using Lines = std::vector<std::string>;
using Main = forms::TForm1Control;
using Report = forms::TForm2Control;

std::string PlanFixture(const std::string& name) {
    return std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name;
}

std::string PlanBytes(const std::string& name) {
    std::ifstream plan(PlanFixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(plan), std::istreambuf_iterator<char>());
}

class FlightPlanWindowScenario : public testing::ScenarioTest {
protected:
    using Report = forms::TForm2Control;

    void ExpectSimBriefFillsTheWindowFor(const std::string& pilot, const std::string& address);

    std::string Clock(Report hours, Report minutes) { return Read(In(hours)) + ":" + Read(In(minutes)); }
};

TEST_F(FlightPlanWindowScenario, ButtonAsksForAPlanAndFillsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    EXPECT_EQ(Read(In(Report::FlightPlanButton)), "Flight plan...");
    EXPECT_EQ(PlaceOf(In(Report::FlightPlanButton)), (testing::Place{600, 0, 129, 24}));
    // "From a file" beside "From SimBrief".
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-kgs.xml"));

    ClickOn(In(Report::FlightPlanButton));

    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].rfind("choice: Flight plan |", 0), 0u) << Events()[0];
    EXPECT_EQ(Events()[1].rfind("open file: Fill the report from a flight plan |", 0), 0u) << Events()[1];
    EXPECT_EQ(Read(In(Report::Edit1)), "KMA412");
    EXPECT_EQ(Read(In(Report::Edit2)), "148");
    EXPECT_EQ(PositionOf(In(Report::NO_Scrollbar)), 501 - 148);
    EXPECT_EQ(Read(In(Report::AircraftBox)), "AIRBUS A320");
    EXPECT_EQ(Read(In(Report::Memo1)), "SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA");
    EXPECT_EQ(Read(In(Report::Edit7)), "860");
    EXPECT_EQ(Clock(Report::Edit8, Report::Edit9), "08:05");
    EXPECT_EQ(PositionOf(In(Report::DThour_Scrollbar)), 23 - 8);
    EXPECT_EQ(Clock(Report::Edit12, Report::Edit13), "09:15");
    EXPECT_EQ(Clock(Report::Edit10, Report::Edit11), "01:10");
    // The airline of the plan is not in airline.dat: the box keeps its entry.
    EXPECT_EQ(Read(In(Report::Airlinebox)), "KorMira Island Airways");
    EXPECT_EQ(CaptionOf(Window::Report), "Pimalorvesta");
}

// "From SimBrief" through the real window: the name asked and kept, the fetch, the same fill and a
// note that names SimBrief.
void FlightPlanWindowScenario::ExpectSimBriefFillsTheWindowFor(const std::string& pilot,
                                                               const std::string& address) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    testing::ScriptedFetcher fetcher;
    FetchSimBriefPlansWith(fetcher);
    fetcher.QueueAnswer(testing::ScriptedFetcher::Answer(200, PlanBytes("ofp-kgs.xml")));
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromSimBrief);
    m_desktop.QueueAnswer(pilot);

    ClickOn(In(Report::FlightPlanButton));

    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1].rfind("ask: SimBrief |", 0), 0u) << Events()[1];
    EXPECT_EQ(Events()[2].rfind("wait: SimBrief |", 0), 0u) << Events()[2];
    EXPECT_EQ(fetcher.Addresses, Lines{address});
    EXPECT_EQ(ReadBytes("simbrief.dat"), pilot + "\r\n");
    EXPECT_EQ(Read(In(Report::Edit1)), "KMA412");
    EXPECT_EQ(Clock(Report::Edit8, Report::Edit9), "08:05");
    EXPECT_TRUE(IsShown(In(Report::FlightPlanNote)));
    EXPECT_EQ(Read(In(Report::FlightPlanNote)).rfind("From your latest SimBrief flight plan:\r\n", 0), 0u)
        << Read(In(Report::FlightPlanNote));
    EXPECT_EQ(CaptionOf(Window::Report), "Pimalorvesta");
}

// A pilot's number asks for the plan by number, a name by name.
TEST_F(FlightPlanWindowScenario, ButtonOffersSimBriefAndFillsTheWindowFromItByPilotNumber) {
    ExpectSimBriefFillsTheWindowFor("481516", "https://www.simbrief.com/api/xml.fetcher.php?userid=481516");
}

TEST_F(FlightPlanWindowScenario, ButtonOffersSimBriefAndFillsTheWindowFromItByPilotName) {
    ExpectSimBriefFillsTheWindowFor("jdoe", "https://www.simbrief.com/api/xml.fetcher.php?username=jdoe");
}

// The note tells what the fill did, in a box of its own with no hint to read it in; New Report puts
// it away.
TEST_F(FlightPlanWindowScenario, NoteTellsWhatTheFillDidAndGoesWithNewReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const testing::Control note = In(Report::FlightPlanNote);
    EXPECT_FALSE(IsShown(note));
    m_desktop.QueueChoice(forms::SimBriefFetch::kFromFile);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-lbs.xml"));
    ClickOn(In(Report::FlightPlanButton));
    ASSERT_EQ(Events().size(), 2u);

    EXPECT_TRUE(IsShown(note));
    EXPECT_EQ(Read(note), "From ofp-lbs.xml:\r\n"
                          "The airline stayed, as AAL is not one of your airlines yet.\r\n"
                          "The route was shortened to the field's 127 characters.\r\n"
                          "Fuel used: 25453 lb of jet fuel = 3799 US gal at 6.7 lb per US gal.\r\n"
                          "Filled: flight, no. aboard, aircraft, departure, destination, route, cruise "
                          "speed, altitude, fuel in US gal, times in UTC.");
    EXPECT_EQ(HintOf(note), std::nullopt);
    EXPECT_EQ(PlaceOf(note), (testing::Place{224, 28, 216, 64}));

    // Exit, then the main window's New Report, as the pilot starts the next report.
    ClickOn(In(Report::Button2));
    ClickOn(In(Main::Button1));
    ASSERT_TRUE(IsShown(Window::Report));
    EXPECT_FALSE(IsShown(note));
    EXPECT_EQ(Read(note), "");
}

// Plans dragged from a file manager: dropped on the window they fill the report; dropped on the
// remarks box, whose own drops type text, or on a field, they fill it all the same; two at once, or a
// file that is no plan, are refused with the report left as it was.
TEST_F(FlightPlanWindowScenario, PlanDroppedOnTheWindowOrOnAFieldFillsTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_TRUE(DropFilesOn(Window::Report, {PlanFixture("xplane11.fms")}));
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Read(In(Report::Edit3)), "KAUS");
    EXPECT_EQ(Read(In(Report::Edit4)), "KJFK");
    EXPECT_EQ(Read(In(Report::Edit6)), "37000");
    EXPECT_EQ(Read(In(Report::Memo1)), "BOWIE LFK SAWED SIE");
    EXPECT_EQ(Read(In(Report::FlightPlanNote)),
              "Filled from xplane11.fms: departure, destination, route, altitude.");

    TypeInto(In(Report::Memo2), "Smooth flight");
    ASSERT_TRUE(DropFilesOn(In(Report::Memo2), {PlanFixture("ofp-lbs.xml")}));
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Read(In(Report::Memo2)), "Smooth flight") << "the remarks type no file names";
    EXPECT_EQ(Read(In(Report::Edit1)), "AAL2417");
    EXPECT_EQ(Read(In(Report::Edit3)), "KAUS AUSTIN-BERGSTROM INTL");

    ASSERT_TRUE(DropFilesOn(In(Report::Edit1), {PlanFixture("ofp-kgs.xml"), PlanFixture("xplane11.fms")}));
    EXPECT_EQ(Events(),
              Lines{"error: Drop one flight plan at a time: 2 files were dropped, and the report was "
                    "left as it was."});
    EXPECT_EQ(Read(In(Report::Edit1)), "AAL2417");
    EXPECT_EQ(Read(In(Report::Edit3)), "KAUS AUSTIN-BERGSTROM INTL");

    ASSERT_TRUE(DropFilesOn(Window::Report, {PlanFixture("malformed.xml")}));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_NE(Events()[1].find("malformed.xml\": it is not well-formed XML"), std::string::npos)
        << Events()[1];
    EXPECT_EQ(Read(In(Report::Edit1)), "AAL2417");
    EXPECT_EQ(Read(In(Report::Edit3)), "KAUS AUSTIN-BERGSTROM INTL");
}

} // namespace
} // namespace pimalorvesta
