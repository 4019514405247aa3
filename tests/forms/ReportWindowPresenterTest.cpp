#include "ArrowControlCases.h"
#include "FormsFixture.h"
#include "TypedReport.h"
#include "common/TextFile.h"
#include "times/FlightTimes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::TForm2Button;
using forms::TForm2Control;
using forms::TForm2ScrollBar;
using testing::ExpectedTypedReport;
using testing::kSavedMessage;
using testing::kSavePrompt;
using Lines = std::vector<std::string>;

class ReportWindowPresenterTest : public testing::PresenterTest {
protected:
    // Fills every entry as the pilot would, through the shared table of the typed report.
    void FillReport() {
        for (const testing::TypedText& typed : testing::TypedReportTexts()) {
            std::string text;
            for (const std::string& line : typed.lines)
                text += (text.empty() ? "" : "\n") + line;
            m_reportView.Type(InReport(typed.control), text);
        }
        for (const testing::ArrowClicks& arrows : testing::TypedReportArrows())
            m_reportView.StepArrow(ScrollBar(arrows.control), arrows.up, arrows.times);
        m_reportView.Check(InReport(testing::kTypedReportRulesButton));
        ASSERT_EQ(Shown(TForm2Control::Edit10), testing::kTypedReportEnrouteHours);
        ASSERT_EQ(Shown(TForm2Control::Edit11), testing::kTypedReportEnrouteMinutes);
    }

    static TForm2ScrollBar ScrollBar(const std::string& name) {
        return static_cast<TForm2ScrollBar>(InReport(name));
    }

    std::string Shown(TForm2Control control) const { return m_reportView.Of(control).Text; }
    int Position(TForm2Control control) const { return m_reportView.Of(control).Position; }
    // The caption as the pilot sees it: the last naming state shown.
    std::string Caption() const {
        return m_reportView.Captions.empty() ? "Pimalorvesta" : m_reportView.Captions.back();
    }
    void Press(TForm2Button button) { m_reportView.Click(button); }
};

TEST_F(ReportWindowPresenterTest, CreationSetsTheArrowControlsLabelsListsAndFocus) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    StartProgram();

    const struct {
        TForm2Control control;
        const ArrowControlSpec& kind;
    } arrows[] = {
        {TForm2Control::DThour_Scrollbar, kHourControl}, {TForm2Control::DTmin_Scrollbar, kMinuteControl},
        {TForm2Control::AThour_ScrollBar, kHourControl}, {TForm2Control::ATmin_ScrollBar, kMinuteControl},
        {TForm2Control::TZ_scrollbar, kTimeZoneControl}, {TForm2Control::NO_Scrollbar, kAboardControl},
    };
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(forms::TForm2Form::kControls[static_cast<int>(arrow.control)].Name);
        EXPECT_EQ(m_reportView.Of(arrow.control).Minimum, arrow.kind.Minimum);
        EXPECT_EQ(m_reportView.Of(arrow.control).Maximum, arrow.kind.Maximum);
        EXPECT_EQ(Position(arrow.control), arrow.kind.Start);
    }
    // The fields keep the start texts of the form, which go with those positions.
    for (TForm2Control field : {TForm2Control::Edit8, TForm2Control::Edit9, TForm2Control::Edit12,
                                TForm2Control::Edit13, TForm2Control::Edit10, TForm2Control::Edit11})
        EXPECT_EQ(Shown(field), "00");
    EXPECT_EQ(Shown(TForm2Control::Edit14), "0");
    EXPECT_EQ(Shown(TForm2Control::Edit2), "1");

    EXPECT_EQ(Shown(TForm2Control::Label3), "Jane Doe");
    EXPECT_EQ(Shown(TForm2Control::Label23), "4711");
    EXPECT_EQ(Shown(TForm2Control::Label5), "9|3|2024");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Image1).Picture, "built-in");
    EXPECT_EQ(m_reportView.Focused(), TForm2Control::Button1);
    EXPECT_FALSE(m_reportView.WindowShown());

    ASSERT_TRUE(m_reportView.Of(TForm2Control::AircraftBox).List.has_value());
    EXPECT_EQ(m_reportView.Of(TForm2Control::AircraftBox).List->Lines.Strings(), Lines{"Cessna"});
    EXPECT_EQ(Shown(TForm2Control::AircraftBox), "Cessna");
    EXPECT_EQ(Shown(TForm2Control::Airlinebox), "KorMira Island Airways");
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowPresenterTest, UnreadableListFileIsReportedAndEndsTheCreationSequence) {
    std::filesystem::create_directory("planes.dat");
    WriteBytes("pilot.dat", testing::kPilotFile);
    StartProgram();

    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("planes.dat"), std::string::npos) << Events()[0];
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    EXPECT_FALSE(m_reportView.Of(TForm2Control::AircraftBox).List.has_value());
    EXPECT_FALSE(m_reportView.Of(TForm2Control::Airlinebox).List.has_value());
    EXPECT_EQ(Shown(TForm2Control::Label23), "4711");
}

TEST_F(ReportWindowPresenterTest, NewReportShowsThisWindowInsteadOfTheMainWindowWithNoNameYet) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    EXPECT_TRUE(m_reportView.WindowShown());
    EXPECT_FALSE(m_mainView.WindowShown());
    EXPECT_EQ(m_reportView.Captions, Lines{"Pimalorvesta"});
    EXPECT_EQ(m_report->ReportName(), "Pimalorvesta");
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowPresenterTest, TheGreatCircleDistanceShowsWhenBothAirportsAreKnown) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    StartProgram();
    EXPECT_EQ(Shown(TForm2Control::DistanceLabel), "");
    const struct {
        const char* departure;
        const char* destination;
        const char* shown;
    } cases[] = {
        {"KJFK", "", ""},
        {"KJFK", "London Heathrow", "Great circle KJFK-EGLL: 2,991 nm"},
        {"EDDF Frankfurt/Main", "Z\xFCrich", "Great circle EDDF-LSZH: 155 nm"},
        {"EDDF", "Paris", ""}, // two large airports: not guessed
        {"Home strip", "LSZH", ""},
        {"NZAA", "PHNL", "Great circle NZAA-PHNL: 3,828 nm"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.departure) + " to " + c.destination);
        m_reportView.Type(TForm2Control::Edit3, c.departure);
        m_reportView.Type(TForm2Control::Edit4, c.destination);
        EXPECT_EQ(Shown(TForm2Control::DistanceLabel), c.shown);
    }
}

TEST_F(ReportWindowPresenterTest, ArrowControlsStepAndWrapOrStopAtBothEnds) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    for (const testing::ArrowControlCase& c : testing::ArrowControlCases()) {
        SCOPED_TRACE(c.control);
        for (const testing::ArrowStep& step : c.steps) {
            m_reportView.StepArrow(ScrollBar(c.control), step.up, step.times);
            EXPECT_EQ(Shown(InReport(c.field)), step.shown);
            EXPECT_EQ(Position(InReport(c.control)), step.position);
        }
    }
}

TEST_F(ReportWindowPresenterTest, EnrouteTimeFollowsEveryTimeChange) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // Departure 22:50, arrival 01:10.
    m_reportView.StepArrow(TForm2ScrollBar::DThour_Scrollbar, false, 2);
    m_reportView.StepArrow(TForm2ScrollBar::DTmin_Scrollbar, false, 10);
    m_reportView.StepArrow(TForm2ScrollBar::AThour_ScrollBar, true, 1);
    m_reportView.StepArrow(TForm2ScrollBar::ATmin_ScrollBar, true, 10);
    EXPECT_EQ(Shown(TForm2Control::Edit8), "22");
    EXPECT_EQ(Shown(TForm2Control::Edit9), "50");
    EXPECT_EQ(Shown(TForm2Control::Edit12), "01");
    EXPECT_EQ(Shown(TForm2Control::Edit13), "10");
    EXPECT_EQ(Shown(TForm2Control::Edit10), "02");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "20");

    // Two hours ahead at the destination.
    m_reportView.StepArrow(TForm2ScrollBar::TZ_scrollbar, true, 2);
    EXPECT_EQ(Shown(TForm2Control::Edit14), "2");
    EXPECT_EQ(Shown(TForm2Control::Edit10), "00");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "20");

    // The clock fields can be typed over: short texts are padded, and the next change recalculates.
    const struct {
        TForm2Control field;
        const char* typed;
        const char* shown;
    } typed[] = {
        {TForm2Control::Edit11, "7", "07"},
        {TForm2Control::Edit11, "", "00"},
        {TForm2Control::Edit10, "123", "123"},
    };
    for (const auto& t : typed) {
        m_reportView.Type(t.field, t.typed);
        EXPECT_EQ(Shown(t.field), t.shown) << t.typed;
    }
    m_reportView.StepArrow(TForm2ScrollBar::TZ_scrollbar, false, 2);
    EXPECT_EQ(Shown(TForm2Control::Edit10), "02");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "20");
    // A typed departure recalculates at once.
    m_reportView.Type(TForm2Control::Edit8, "3");
    EXPECT_EQ(Shown(TForm2Control::Edit8), "03");
    EXPECT_EQ(Shown(TForm2Control::Edit10), "21");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "20");

    // A flight from the simulator, 10:00 to 11:30 by the same clock, while the arrow still says +2.
    m_reportView.StepArrow(TForm2ScrollBar::TZ_scrollbar, true, 2);
    ASSERT_EQ(Shown(TForm2Control::Edit14), "2");
    FlightFormFill flight;
    flight.DepartureHours = "10";
    flight.DepartureMinutes = "00";
    flight.ArrivalHours = "11";
    flight.ArrivalMinutes = "30";
    flight.Fuel = "812";
    flight.Altitude = "36000";
    m_report->ApplyFlight(flight);
    EXPECT_EQ(Shown(TForm2Control::Edit14), "0");
    EXPECT_EQ(Shown(TForm2Control::Edit10), "01");
    EXPECT_EQ(Shown(TForm2Control::Edit11), "30");
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReportWindowPresenterTest, TypedCountMovesTheAboardControlWithoutRewritingIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const struct {
        const char* typed;
        int position; // where the control stands afterwards
    } cases[] = {
        {"499", 2},
        {"500", 1},
        {"012", 489},
        {"1", 500},
        // Text that is no count of 1 to 500 leaves the control where it was.
        {"x", 500},
        {"0", 500},
        {"501", 500},
        {"", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_reportView.Type(TForm2Control::Edit2, c.typed);
        EXPECT_EQ(Shown(TForm2Control::Edit2), c.typed);
        EXPECT_EQ(Position(TForm2Control::NO_Scrollbar), c.position);
    }
    m_reportView.Type(TForm2Control::Edit2, "012");
    // The next step replaces what was typed with the control's own count.
    m_reportView.StepArrow(TForm2ScrollBar::NO_Scrollbar, false);
    EXPECT_EQ(Shown(TForm2Control::Edit2), "11");
    EXPECT_EQ(Position(TForm2Control::NO_Scrollbar), 490);
}

TEST_F(ReportWindowPresenterTest, EntriesAreTheControlsAsTheyShowNow) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    const ReportEntries entries = m_report->Entries();
    EXPECT_EQ(entries.Airline, "Kormira Inland Post");
    EXPECT_EQ(entries.FlightCode, "0050");
    EXPECT_EQ(entries.Aboard, "3");
    EXPECT_EQ(entries.Rules, FlightRules::Vfr);
    EXPECT_EQ(entries.Aircraft, "Boeing 737");
    EXPECT_EQ(entries.Departure, "Frankfurt EDDF");
    EXPECT_EQ(entries.Destination, "Paris LFPG");
    EXPECT_EQ(entries.DepartureHours, "01");
    EXPECT_EQ(entries.DepartureMinutes, "00");
    EXPECT_EQ(entries.EnrouteHours, "02");
    EXPECT_EQ(entries.EnrouteMinutes, "05");
    EXPECT_EQ(entries.Fuel, "1200");
    EXPECT_EQ(entries.RouteLines, Lines{"EDDF DCT LFPG"});
    EXPECT_EQ(entries.Speed, "450");
    EXPECT_EQ(entries.Altitude, "35000");
    EXPECT_EQ(entries.RemarkLines, (Lines{"Smooth flight.", "Landed on 27R."}));
    EXPECT_EQ(entries.PilotName, "Jane Doe");

    m_reportView.Check(TForm2Control::RadioButton2);
    EXPECT_EQ(m_report->Entries().Rules, FlightRules::Ifr);
}

TEST_F(ReportWindowPresenterTest, RouteWrappedOverThreeLinesGoesIntoTwoReportLinesAsDisplayed) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // Soft wraps keep their blank at the end of a line.
    m_reportView.Wrap(TForm2Control::Memo1, {"EDDF SID MARUN DCT UNOKO UN869 ", "LUXEM UT10 VESAN DCT PAS ",
                                             "UN491 LUSAR DCT OKASI"});
    m_numbers.Add(7);
    Press(TForm2Button::Button1);

    const Lines file = ReadTextLines("REP00007.QVP");
    ASSERT_EQ(file.size(), ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP").size());
    EXPECT_EQ(file[19], "Route1  : EDDF SID MARUN DCT UNOKO UN869 ");
    EXPECT_EQ(file[20], "Route2  : LUXEM UT10 VESAN DCT PAS UN491 LUSAR DCT OKASI");
    EXPECT_EQ(file[21], "Speed   : 450");
}

TEST_F(ReportWindowPresenterTest, EachButtonRunsItsActionAndTheCaptionFollowsTheName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    // The office address is read from pilot.dat at the moment of sending.
    WriteBytes("pilot.dat", "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    m_numbers.Add(7);

    const std::string name = "REP00007.QVP";
    const struct {
        TForm2Button button;
        const char* what;
        Lines events; // the events the press adds
    } presses[] = {
        {TForm2Button::Button1, "save", {kSavePrompt + name, kSavedMessage + name}},
        {TForm2Button::Button3, "copy of a named report", {"clipboard"}},
        {TForm2Button::Button4,
         "send",
         {"clipboard", "message: Goto Body and press CTRL-V !",
          "open: mailto:desk@kormira.example?Subject=Flight%20Report%20REP00007.QVP&body="}},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        const std::size_t before = Events().size();
        Press(press.button);
        EXPECT_EQ(Lines(Events().begin() + static_cast<std::ptrdiff_t>(before), Events().end()),
                  press.events);
        EXPECT_EQ(Caption(), name);
        EXPECT_EQ(m_report->ReportName(), name);
    }
    EXPECT_EQ(ReadBytes(name), JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, name)));
    EXPECT_EQ(*m_desktop.Clipboard(),
              JoinTextLines(ExpectedTypedReport(ReportLayout::ClipboardLayout, name)));
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\nBoeing 737\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\nKormira Inland Post\r\n");
}

TEST_F(ReportWindowPresenterTest, FailedSaveIsReportedOnceAndTheWindowCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    m_desktop.QueueAnswer("missing/REP00007.QVP");
    Press(TForm2Button::Button3);

    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0], kSavePrompt + std::string("REP00007.QVP"));
    EXPECT_EQ(Events()[1].rfind("error: ", 0), 0u) << Events()[1];
    EXPECT_FALSE(m_desktop.Clipboard().has_value());
    EXPECT_TRUE(m_reportView.WindowShown());

    Press(TForm2Button::Button1);
    EXPECT_EQ(Lines(Events().begin() + 2, Events().end()), (Lines{
                                                               kSavePrompt + std::string("REP00007.QVP"),
                                                               kSavedMessage + std::string("REP00007.QVP"),
                                                           }));
    EXPECT_EQ(m_numbers.Draws(), 1u);
    EXPECT_EQ(ReadBytes("REP00007.QVP"),
              JoinTextLines(ExpectedTypedReport(ReportLayout::FileLayout, "REP00007.QVP")));
}

TEST_F(ReportWindowPresenterTest, ExitAndTheCloseBoxHandBackToTheMainWindow) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    StartProgram();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Exit", [this] { Press(TForm2Button::Button2); }},
        {"close box", [this] { m_reportView.Close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        m_mainView.Click(forms::TForm1Button::Button1);
        ASSERT_TRUE(m_reportView.WindowShown());
        ASSERT_FALSE(m_mainView.WindowShown());
        close();
        EXPECT_TRUE(m_mainView.WindowShown());
        EXPECT_FALSE(m_reportView.WindowShown());
        EXPECT_FALSE(m_mainView.Ended);
    }
}

TEST_F(ReportWindowPresenterTest, SecondNewReportKeepsTheEntriesAndStartsWithNoName) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ASSERT_NO_FATAL_FAILURE(FillReport());
    m_numbers.Add(7);
    Press(TForm2Button::Button1);
    ASSERT_EQ(Caption(), "REP00007.QVP");
    Press(TForm2Button::Button2);
    // The profile changed meanwhile: the new report shows the pilot's name of now.
    m_profile.Name = "Jane Roe";
    m_mainView.Click(forms::TForm1Button::Button1);

    EXPECT_EQ(Caption(), "Pimalorvesta");
    EXPECT_EQ(Shown(TForm2Control::Label3), "Jane Roe");
    EXPECT_EQ(Shown(TForm2Control::Edit1), "0050");
    EXPECT_EQ(Shown(TForm2Control::Edit8), "01");
    m_numbers.Add(7);
    m_numbers.Add(9);
    Press(TForm2Button::Button1);
    EXPECT_EQ(Caption(), "REP00009.QVP");
}

} // namespace
} // namespace pimalorvesta
