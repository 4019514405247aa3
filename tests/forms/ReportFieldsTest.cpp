// The report window's table of fields, and the one rule for a value longer than its field, whether it
// comes from a flight plan or from a flight the simulator recorded.
#include "FormsFixture.h"
#include "forms/ReportWindowFields.h"
#include "logbook/ReportParser.h"
#include "sim/FlightRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::FieldHolding;
using forms::ReportField;
using forms::TForm2Control;
using Lines = std::vector<std::string>;

TEST(ReportFieldTableTest, EveryFieldHasControlsOfItsOwnOfTheRightKind) {
    std::set<TForm2Control> used;
    for (const forms::ReportFieldRow& row : forms::kReportFields) {
        SCOPED_TRACE(row.Named);
        const auto family = [](TForm2Control control) {
            return forms::TForm2Form::kControls[static_cast<std::size_t>(control)].Family;
        };
        EXPECT_TRUE(used.insert(row.Control).second) << "control used twice";
        switch (row.Holding) {
        case FieldHolding::Text:
            EXPECT_NE(row.Text, nullptr);
            EXPECT_TRUE(family(row.Control) == forms::ControlFamily::Edit ||
                        family(row.Control) == forms::ControlFamily::ComboBox ||
                        family(row.Control) == forms::ControlFamily::Label);
            EXPECT_EQ(row.Partner, row.Control);
            break;
        case FieldHolding::Lines:
            EXPECT_NE(row.Lines, nullptr);
            EXPECT_EQ(family(row.Control), forms::ControlFamily::Memo);
            break;
        case FieldHolding::RulesChoice:
            EXPECT_EQ(family(row.Control), forms::ControlFamily::RadioButton);
            EXPECT_EQ(family(row.Partner), forms::ControlFamily::RadioButton);
            EXPECT_TRUE(used.insert(row.Partner).second);
            break;
        case FieldHolding::TimePair:
            EXPECT_NE(row.Text, nullptr);
            EXPECT_NE(row.Minutes, nullptr);
            EXPECT_EQ(family(row.Partner), forms::ControlFamily::Edit);
            EXPECT_TRUE(used.insert(row.Partner).second);
            break;
        }
    }
}

// The limits a plan is filled for are the form's, as the pilot's typing meets them.
TEST(ReportFieldTableTest, PlanLimitsAreTheFormsMaxLengths) {
    const ReportFieldLimits limits = forms::PlanFieldLimits();
    EXPECT_EQ(limits.FlightCode, 8u);
    EXPECT_EQ(limits.Aboard, 3u);
    EXPECT_EQ(limits.Aircraft, 40u);
    EXPECT_EQ(limits.Departure, 60u);
    EXPECT_EQ(limits.Destination, 60u);
    EXPECT_EQ(limits.Route, 127u);
    EXPECT_EQ(limits.Speed, 4u);
    EXPECT_EQ(limits.Altitude, 5u);
    EXPECT_EQ(limits.Fuel, 5u);
    EXPECT_EQ(limits.MostAboard, 500);
    EXPECT_EQ(forms::LimitOf(ReportField::Airline), 0u);
    EXPECT_EQ(forms::LimitOf(ReportField::Remarks), 0u);
}

class ReportFieldsTest : public testing::PresenterTest {
protected:
    std::string Shown(TForm2Control control) const { return m_reportView.Of(control).Text; }
};

// A report from the logbook goes into the controls and comes back out as the same entries, field for
// field: each field has its own value here, so a field read from or written to another's control shows.
TEST_F(ReportFieldsTest, EveryFieldGoesIntoItsControlAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ParsedReport stored;
    ReportEntries& e = stored.Entries;
    e.Airline = "Kormira Inland Post";
    e.FlightCode = "0050";
    e.Aboard = "42";
    e.Rules = FlightRules::Vfr;
    e.Aircraft = "Dash 8-300";
    e.Departure = "Kormira City";
    e.Destination = "Port Ilsa";
    e.RouteLines = {"KMC DCT PIL", "second line"};
    e.Speed = "270";
    e.Altitude = "17000";
    e.Fuel = "812";
    e.RemarkLines = {"first remark", "", "third remark"};
    e.DepartureHours = "07";
    e.DepartureMinutes = "45";
    e.EnrouteHours = "01";
    e.EnrouteMinutes = "20";
    e.PilotName = "Ana L\xf3pez";
    stored.Date = CalendarDate{2026, 3, 7};

    for (const FlightRules rules : {FlightRules::Vfr, FlightRules::Ifr}) {
        e.Rules = rules;
        m_report->LoadReport(stored, "REP00050.QVP");
        const ReportEntries back = m_report->Entries();
        EXPECT_EQ(back.Airline, e.Airline);
        EXPECT_EQ(back.FlightCode, e.FlightCode);
        EXPECT_EQ(back.Aboard, e.Aboard);
        EXPECT_EQ(back.Rules, e.Rules);
        EXPECT_EQ(back.Aircraft, e.Aircraft);
        EXPECT_EQ(back.Departure, e.Departure);
        EXPECT_EQ(back.Destination, e.Destination);
        EXPECT_EQ(back.RouteLines, e.RouteLines);
        EXPECT_EQ(back.Speed, e.Speed);
        EXPECT_EQ(back.Altitude, e.Altitude);
        EXPECT_EQ(back.Fuel, e.Fuel);
        EXPECT_EQ(back.RemarkLines, e.RemarkLines);
        EXPECT_EQ(back.DepartureHours, e.DepartureHours);
        EXPECT_EQ(back.DepartureMinutes, e.DepartureMinutes);
        EXPECT_EQ(back.EnrouteHours, e.EnrouteHours);
        EXPECT_EQ(back.EnrouteMinutes, e.EnrouteMinutes);
        EXPECT_EQ(back.PilotName, e.PilotName);
    }
    // The arrival follows from the departure and the time en route, with no zone change.
    EXPECT_EQ(Shown(TForm2Control::Edit12), "09");
    EXPECT_EQ(Shown(TForm2Control::Edit13), "05");
    EXPECT_EQ(Shown(TForm2Control::Edit14), "0");
    EXPECT_TRUE(Events().empty()) << Events().front();
}

// One rule for both sources: a value longer than its field is not cut; the field keeps what it showed
// and the note says why. The plan's altitude and the recorded flight's go to the same field.
TEST_F(ReportFieldsTest, AValueLongerThanItsFieldLeavesTheFieldAndSaysWhyFromEitherSource) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    m_reportView.Type(TForm2Control::Edit6, "9500");
    m_reportView.Type(TForm2Control::Edit7, "120");

    // A plan whose highest waypoint lies at 150,000 ft.
    WriteBytes("high.fms", "I\r\n1100 Version\r\nCYCLE 2406\r\nADEP KAUS\r\nADES KJFK\r\nNUMENR 3\r\n"
                           "1 KAUS ADEP 0.000000 30.194533 -97.669872\r\n"
                           "11 BOWIE DRCT 150000.000000 30.652000 -96.783000\r\n"
                           "1 KJFK ADES 0.000000 40.639751 -73.778925\r\n");
    m_report->FillFromPlanFile("high.fms");
    EXPECT_TRUE(Events().empty()) << Events().front();
    EXPECT_EQ(Shown(TForm2Control::Edit6), "9500");
    EXPECT_EQ(Shown(TForm2Control::Edit3), "KAUS");
    EXPECT_NE(Shown(TForm2Control::FlightPlanNote)
                  .find("Altitude \"150000\" is longer than the field's 5 characters."),
              std::string::npos)
        << Shown(TForm2Control::FlightPlanNote);

    // A flight recorded at 300,000 ft that burnt 169,250 gallons: neither figure fits.
    FlightFormFill flight;
    flight.DepartureHours = "10";
    flight.DepartureMinutes = "00";
    flight.ArrivalHours = "11";
    flight.ArrivalMinutes = "30";
    flight.Fuel = "169250";
    flight.Altitude = "300000";
    flight.Speed = "455";
    const Lines notes = m_report->ApplyFlight(flight);
    EXPECT_EQ(notes, (Lines{"fuel \"169250\" is longer than the field's 5 characters",
                            "altitude \"300000\" is longer than the field's 5 characters"}));
    EXPECT_EQ(Shown(TForm2Control::Edit6), "9500");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "120");
    // What fits is entered as always.
    EXPECT_EQ(Shown(TForm2Control::Edit5), "455");
    EXPECT_EQ(Shown(TForm2Control::Edit8), "10");
    EXPECT_EQ(Shown(TForm2Control::Edit13), "30");
    EXPECT_EQ(Shown(TForm2Control::Edit10), "01");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "30");

    // Figures that fit leave no note.
    flight.Fuel = "99999";
    flight.Altitude = "36000";
    EXPECT_TRUE(m_report->ApplyFlight(flight).empty());
    EXPECT_EQ(Shown(TForm2Control::Edit6), "36000");
    EXPECT_EQ(Shown(TForm2Control::Edit7), "99999");
    EXPECT_TRUE(Events().empty()) << Events().front();
}

} // namespace
} // namespace pimalorvesta
