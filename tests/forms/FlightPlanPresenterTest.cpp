// The report window filled from a flight plan: by the "Flight plan..." button or a dropped file, every
// field the plan has, the arrow controls with the times, the line that says what came from where, and
// nothing at all from a file that is not a usable plan.
#include "FormsFixture.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "plan/PlanFill.h"
#include "report/ReportNaming.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::TForm2Button;
using forms::TForm2Control;
using forms::TForm2ScrollBar;
using Lines = std::vector<std::string>;

std::string PlanFixture(const std::string& name) {
    return std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name;
}

constexpr const char* kChooserEvent =
    "open file: Fill the report from a flight plan | Flight plans (SimBrief .xml, X-Plane .fms) *.xml *.fms";

// The chooser as it opens before any plan came, and in the folder the last plan came from.
const std::string kFirstChooserEvent = kChooserEvent + std::string(" | in the desktop's choice");
std::string ChooserIn(const std::string& folder) {
    return kChooserEvent + std::string(" | in ") + AbsoluteName(folder);
}

class FlightPlanPresenterTest : public testing::PresenterTest {
protected:
    std::string Shown(TForm2Control control) const { return m_reportView.Of(control).Text; }
    int Position(TForm2Control control) const { return m_reportView.Of(control).Position; }

    // Every control's text and arrow position, to show that a refused plan changes nothing.
    std::vector<std::pair<std::string, int>> Snapshot() const {
        std::vector<std::pair<std::string, int>> controls;
        for (std::size_t index = 0; index < std::size(forms::TForm2Form::kControls); ++index) {
            const auto control = static_cast<TForm2Control>(index);
            controls.emplace_back(Shown(control), Position(control));
        }
        return controls;
    }

    // A report the pilot has typed in part: what a plan lacks must stay as it is.
    void TypeSomeEntries() {
        m_reportView.Type(TForm2Control::Edit1, "0050");
        m_reportView.Type(TForm2Control::AircraftBox, "Boeing 737-800");
        m_reportView.Type(TForm2Control::Edit4, "Port Ilsa");
        m_reportView.Type(TForm2Control::Memo1, "KMC DCT PIL");
        m_reportView.Type(TForm2Control::Edit5, "450");
        m_reportView.Type(TForm2Control::Edit7, "1200");
        m_reportView.StepArrow(TForm2ScrollBar::DThour_Scrollbar, true, 10);
        m_reportView.StepArrow(TForm2ScrollBar::TZ_scrollbar, true, 2);
    }
};

TEST_F(FlightPlanPresenterTest, ButtonFillsEveryFieldOfAFullPlanAndSavesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    AppendTextLine("airline.dat", "KorMira Island Airways (KMA)");
    m_reportView.StepArrow(TForm2ScrollBar::TZ_scrollbar, true, 3);
    m_desktop.QueueFileToOpen(PlanFixture("ofp-kgs.xml"));

    m_reportView.Click(TForm2Button::FlightPlanButton);

    EXPECT_EQ(Events(), Lines{kFirstChooserEvent});
    EXPECT_EQ(Shown(TForm2Control::Airlinebox), "KorMira Island Airways (KMA)");
    EXPECT_EQ(Shown(TForm2Control::Edit1), "KMA412");
    EXPECT_EQ(Shown(TForm2Control::Edit2), "148");
    EXPECT_EQ(Position(TForm2Control::NO_Scrollbar), 501 - 148);
    EXPECT_EQ(Shown(TForm2Control::AircraftBox), "AIRBUS A320");
    EXPECT_EQ(Shown(TForm2Control::Edit3), "EDDF FRANKFURT/MAIN");
    EXPECT_EQ(Shown(TForm2Control::Edit4), "LSZH ZURICH");
    EXPECT_EQ(Shown(TForm2Control::Memo1), "SOBRA4G SOBRA Y163 NATOR N850 ABNED DCT TRA");
    EXPECT_EQ(Shown(TForm2Control::Edit5), "447");
    EXPECT_EQ(Shown(TForm2Control::Edit6), "34000");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "860");
    // 08:05 to 09:15 UTC, no zone change: the arrow controls stand where the pilot would have put them.
    EXPECT_EQ(Shown(TForm2Control::Edit8), "08");
    EXPECT_EQ(Shown(TForm2Control::Edit9), "05");
    EXPECT_EQ(Shown(TForm2Control::Edit12), "09");
    EXPECT_EQ(Shown(TForm2Control::Edit13), "15");
    EXPECT_EQ(Shown(TForm2Control::Edit14), "0");
    EXPECT_EQ(Position(TForm2Control::DThour_Scrollbar), 23 - 8);
    EXPECT_EQ(Position(TForm2Control::DTmin_Scrollbar), 59 - 5);
    EXPECT_EQ(Position(TForm2Control::AThour_ScrollBar), 23 - 9);
    EXPECT_EQ(Position(TForm2Control::ATmin_ScrollBar), 59 - 15);
    EXPECT_EQ(Position(TForm2Control::TZ_scrollbar), 0);
    EXPECT_EQ(Shown(TForm2Control::Edit10), "01");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "10");
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote),
              "From ofp-kgs.xml:\n"
              "Fuel used: 2615 kg of jet fuel = 860 US gal at 3.04 kg per US gal.\n"
              "Filled: airline, flight, no. aboard, aircraft, departure, destination, route, cruise speed, "
              "altitude, fuel in US gal, times in UTC.");
    EXPECT_TRUE(m_reportView.Of(TForm2Control::FlightPlanNote).Shown);

    // The report is what the window shows; nothing was written, the caption still has no name.
    const ReportEntries entries = m_report->Entries();
    EXPECT_EQ(entries.FlightCode, "KMA412");
    EXPECT_EQ(entries.DepartureHours + ":" + entries.DepartureMinutes, "08:05");
    EXPECT_EQ(m_report->ReportName(), "Pimalorvesta");
    EXPECT_EQ(DirectoryNames(), (Lines{"airline.dat", "pilot.dat", "planes.dat"}));
}

TEST_F(FlightPlanPresenterTest, FieldsThePlanLacksAndAnUnknownAirlineStay) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    TypeSomeEntries();
    const std::string airline = Shown(TForm2Control::Airlinebox);

    m_report->FilesDropped({PlanFixture("xplane11.fms")});
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Shown(TForm2Control::Edit3), "KAUS");
    EXPECT_EQ(Shown(TForm2Control::Edit4), "KJFK");
    EXPECT_EQ(Shown(TForm2Control::Memo1), "BOWIE LFK SAWED SIE");
    EXPECT_EQ(Shown(TForm2Control::Edit6), "37000");
    // An .fms file has no flight, aircraft, speed, fuel or times.
    EXPECT_EQ(Shown(TForm2Control::Edit1), "0050");
    EXPECT_EQ(Shown(TForm2Control::AircraftBox), "Boeing 737-800");
    EXPECT_EQ(Shown(TForm2Control::Edit5), "450");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "1200");
    EXPECT_EQ(Shown(TForm2Control::Edit8), "10");
    EXPECT_EQ(Shown(TForm2Control::Edit14), "2");
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote),
              "Filled from xplane11.fms: departure, destination, route, altitude.");

    m_report->FilesDropped({PlanFixture("ofp-lbs.xml")});
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Shown(TForm2Control::Airlinebox), airline);
    EXPECT_EQ(Shown(TForm2Control::Edit1), "AAL2417");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "3799");
    EXPECT_EQ(Shown(TForm2Control::Edit14), "0");
    EXPECT_EQ(CharacterCount(Shown(TForm2Control::Memo1)), 122u);
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote),
              "From ofp-lbs.xml:\n"
              "The airline stayed, as AAL is not one of your airlines yet.\n"
              "The route was shortened to the field's 127 characters.\n"
              "Fuel used: 25453 lb of jet fuel = 3799 US gal at 6.7 lb per US gal.\n"
              "Filled: flight, no. aboard, aircraft, departure, destination, route, cruise speed, altitude, "
              "fuel in US gal, times in UTC.");
}

// A plan for one of the airline's own lines: the airline whose reports get ".QVA", the flight as the
// line's four digits, the route between the airports' IDs, IFR from the plan; the report is then
// named as such a report is.
TEST_F(FlightPlanPresenterTest, OwnLinePlanFillsWhatTheFormsHintsAskFor) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    AppendTextLine("airline.dat", "Kormira Island Airways");
    m_reportView.Check(TForm2Control::RadioButton1);
    ASSERT_TRUE(m_reportView.Of(TForm2Control::RadioButton1).Checked);

    m_report->FilesDropped({PlanFixture("ofp-short-haul-own-line-kgs.xml")});

    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Shown(TForm2Control::Airlinebox), "Kormira Island Airways");
    EXPECT_EQ(Shown(TForm2Control::Edit1), "0050");
    EXPECT_EQ(Shown(TForm2Control::Memo1),
              "LOWW LANUX1C LANUX UM984 MEDIX UL725 RUBKO L602 NOTGO UL602 SUVAS EGLL");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "2356");
    EXPECT_TRUE(m_reportView.Of(TForm2Control::RadioButton2).Checked);
    EXPECT_FALSE(m_reportView.Of(TForm2Control::RadioButton1).Checked);
    EXPECT_EQ(m_report->Entries().Rules, FlightRules::Ifr);
    EXPECT_EQ(SuffixForAirline(m_report->Entries().Airline), ".QVA");
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote),
              "From ofp-short-haul-own-line-kgs.xml:\n"
              "Fuel used: 7162 kg of jet fuel = 2356 US gal at 3.04 kg per US gal.\n"
              "Filled: airline, flight, no. aboard, IFR, aircraft, departure, destination, route, cruise "
              "speed, altitude, fuel in US gal, times in UTC.");
}

// The note speaks of the plan just filled in: New Report and a report from the logbook put it away.
TEST_F(FlightPlanPresenterTest, NoteGoesWithNewReportAndWithAReportFromTheLogbook) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const auto noteShown = [this] { return m_reportView.Of(TForm2Control::FlightPlanNote).Shown; };
    m_report->FilesDropped({PlanFixture("ofp-lbs.xml")});
    ASSERT_TRUE(noteShown());
    ASSERT_FALSE(Shown(TForm2Control::FlightPlanNote).empty());

    m_mainView.Click(forms::TForm1Button::Button1); // "New Report"
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote), "");
    EXPECT_FALSE(noteShown());
    // The entries stay as the template of the new report, as they always do.
    EXPECT_EQ(Shown(TForm2Control::Edit1), "AAL2417");

    m_report->FilesDropped({PlanFixture("xplane11.fms")});
    ASSERT_TRUE(noteShown());
    ParsedReport stored;
    stored.Entries.Airline = "KorMira Island Airways";
    stored.Entries.FlightCode = "0050";
    stored.Date = CalendarDate{2024, 6, 20};
    m_report->LoadReport(stored, "REP00050.QVA");
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Shown(TForm2Control::Edit1), "0050");
    EXPECT_EQ(Shown(TForm2Control::FlightPlanNote), "");
    EXPECT_FALSE(noteShown());
}

// A plan that cannot be used, a cancelled chooser and a drop of several files change nothing.
TEST_F(FlightPlanPresenterTest, NothingChangesWithoutAUsablePlan) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    TypeSomeEntries();
    m_report->FilesDropped({PlanFixture("xplane12-no-altitude.fms")});
    const auto before = Snapshot();

    m_reportView.Click(TForm2Button::FlightPlanButton);
    EXPECT_EQ(Events(), Lines{ChooserIn(PIMALORVESTA_PLAN_FIXTURES)});
    EXPECT_EQ(Snapshot(), before);
    m_desktop = testing::ScriptedDesktop();

    for (const char* unusable : {"malformed.xml", "billion-laughs.xml", "not-a-plan.xml", "missing.xml"}) {
        SCOPED_TRACE(unusable);
        m_desktop.QueueFileToOpen(PlanFixture(unusable));
        m_reportView.Click(TForm2Button::FlightPlanButton);
        ASSERT_EQ(Events().size(), 2u);
        EXPECT_EQ(Events()[0], ChooserIn(PIMALORVESTA_PLAN_FIXTURES));
        EXPECT_EQ(Events()[1].rfind("error: ", 0), 0u) << Events()[1];
        EXPECT_NE(Events()[1].find(unusable), std::string::npos) << Events()[1];
        EXPECT_EQ(Snapshot(), before);
        m_desktop = testing::ScriptedDesktop();
    }

    m_report->FilesDropped({PlanFixture("ofp-kgs.xml"), PlanFixture("ofp-lbs.xml")});
    EXPECT_EQ(Events(), Lines{"error: Drop one flight plan at a time: 2 files were dropped, and the report "
                              "was left as it was."});
    EXPECT_EQ(Snapshot(), before);
}

// The chooser opens where the pilot's plans are: in the folder the last plan came from, chosen or
// dropped, usable or not; before any plan, where the desktop likes.
TEST_F(FlightPlanPresenterTest, ChooserOpensInTheFolderTheLastPlanCameFrom) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    std::filesystem::create_directories("plans/briefing");
    std::filesystem::create_directories("dropped");
    std::filesystem::copy_file(PlanFixture("ofp-kgs.xml"), "plans/briefing/ofp-kgs.xml");
    std::filesystem::copy_file(PlanFixture("xplane11.fms"), "dropped/xplane11.fms");
    WriteBytes("dropped/not-a-plan.xml", "<html/>");

    const struct {
        const char* comesFrom; // chosen in the chooser, else dropped
        const char* file;
        const char* nextChooserIn;
    } steps[] = {
        {"chooser", "plans/briefing/ofp-kgs.xml", "plans/briefing"},
        {"drop", "dropped/xplane11.fms", "dropped"},
        {"chooser", "plans/briefing/ofp-kgs.xml", "plans/briefing"},
        {"drop", "dropped/not-a-plan.xml", "dropped"},
    };
    std::string chooserIn = kFirstChooserEvent;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        m_desktop = testing::ScriptedDesktop();
        if (std::string(step.comesFrom) == "chooser") {
            m_desktop.QueueFileToOpen(AbsoluteName(step.file));
            m_reportView.Click(TForm2Button::FlightPlanButton);
            ASSERT_FALSE(Events().empty());
            EXPECT_EQ(Events()[0], chooserIn);
        } else {
            m_report->FilesDropped({step.file});
        }
        chooserIn = ChooserIn(step.nextChooserIn);
    }
    m_desktop = testing::ScriptedDesktop();
    m_reportView.Click(TForm2Button::FlightPlanButton);
    EXPECT_EQ(Events(), Lines{ChooserIn("dropped")});
}

} // namespace
} // namespace pimalorvesta
