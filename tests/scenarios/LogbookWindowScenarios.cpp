// The logbook window's scenarios, the same on every toolkit: the flights of a folder read, sorted,
// filtered, shown, copied, sent, loaded, corrected and exported through the real window.
#include "LogbookFlights.h"
#include "LogbookWindowScenario.h"
#include "common/FileSystem.h"
#include "forms/FlightMap.h"
#include "forms/Logbook.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "report/ReportLayout.h"

#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::In;
using testing::Key;
using testing::LogbookFileBytes;
using testing::LogbookFlight;
using testing::LogbookWindowScenario;
using testing::Place;
using testing::Window;
using testing::WindowSize;
using Names = std::vector<std::string>;
using Logbook = forms::LogbookControl;
using Report = forms::TForm2Control;

TEST_F(LogbookWindowScenario,
       TheLogbookButtonOpensTheFlightsNewestFirstWithTotalsChartAndTheFilesThatAreNoReports) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(CellsOf(LogbookColumn::Date), (Names{"2024-03-02", "2024-01-15", "2023-11-30"}));
    EXPECT_EQ(CellsOf(LogbookColumn::TimeEnroute), (Names{"02:30", "01:30", "00:30"}));
    EXPECT_EQ(TotalsHeadline(), "All 3 flights, 4:30 h en route");
    EXPECT_EQ(Read(In(Logbook::NotReportsLabel)), "1 file is not a report: REP00004.TXT");
    const std::vector<MonthBar> bars = ChartBars();
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(bars.back().Minutes, 150);
    EXPECT_FALSE(IsEnabled(In(Logbook::CopyButton))) << "no flight is selected yet";
    EXPECT_TRUE(Events().empty());
}

// The table's header: the columns' titles, and the column and order it sorts by, which a click on a
// header changes. (The rows that follow are in the scenarios around.)
TEST_F(LogbookWindowScenario, TheHeaderTitlesTheColumnsAndShowsTheSortColumnAndOrder) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const Names titles = HeaderTitles();
    ASSERT_EQ(titles.size(), kLogbookColumnCount);
    EXPECT_EQ(titles[0], "Date");
    EXPECT_EQ(titles[static_cast<std::size_t>(LogbookColumn::TimeEnroute)], "En route");
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
        EXPECT_EQ(titles[column], ColumnTitle(static_cast<LogbookColumn>(column)));
    EXPECT_EQ(SortMarkOfTheHeader(), (SortMark{LogbookColumn::Date, false})) << "newest first";
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(SortMarkOfTheHeader(), (SortMark{LogbookColumn::Aircraft, true}));
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(SortMarkOfTheHeader(), (SortMark{LogbookColumn::Aircraft, false}));
}

TEST_F(LogbookWindowScenario, AClickOnAColumnHeaderSortsByItAndTheFilterBoxNarrowsTheRows) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(CellsOf(LogbookColumn::Aircraft), (Names{"Cessna", "Cessna", "Dash 8-300"}));
    ClickHeaderOf(LogbookColumn::Aircraft);
    EXPECT_EQ(CellsOf(LogbookColumn::Aircraft), (Names{"Dash 8-300", "Cessna", "Cessna"}));

    TypeInto(In(Logbook::FilterEdit), "cessna 2024");
    EXPECT_EQ(CellsOf(LogbookColumn::ReportNumber), (Names{"REP00001.TXT"}));
    EXPECT_EQ(TotalsHeadline(), "Shown: 1 flight, 1:30 h en route");
    TypeInto(In(Logbook::FilterEdit), "");
    EXPECT_EQ(CellsOf(LogbookColumn::ReportNumber).size(), 3u);
}

TEST_F(LogbookWindowScenario, CopyAndSendAgainReachTheClipboardAndTheMailAsTheReportWindowDid) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(1); // 2024-01-15, REP00001.TXT
    ASSERT_TRUE(IsEnabled(In(Logbook::SendButton)));
    ClickOn(In(Logbook::SendButton));
    EXPECT_EQ(m_desktop.Clipboard(), LogbookFileBytes(LogbookFlight("Cessna", "01"), "REP00001.TXT",
                                                      {2024, 1, 15}, ReportLayout::ClipboardLayout));
    EXPECT_EQ(Events(),
              (Names{"clipboard", "message: Goto Body and press CTRL-V !",
                     "open: mailto:office@example.org?Subject=Flight%20Report%20REP00001.TXT&body="}));
}

TEST_F(LogbookWindowScenario, ShowReportAndADoubleClickShowTheFileAsWritten) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    ClickOn(In(Logbook::ShowButton));
    std::optional<ShownReport> shown = ShownReportWindow();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->caption, "REP00002.TXT");
    EXPECT_NE(shown->text.find("Aircraft: Dash 8-300\r\n"), std::string::npos) << shown->text;
    ASSERT_NO_FATAL_FAILURE(CloseShownReportWindow());

    DoubleClickRow(2);
    shown = ShownReportWindow();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->caption, "REP00003.TXT");
}

TEST_F(LogbookWindowScenario, ALoadedReportIsCorrectedInTheReportWindowAndSavedOverItsFile) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(1);
    ClickOn(In(Logbook::LoadButton));
    ASSERT_TRUE(IsShown(Window::Report));
    EXPECT_EQ(CaptionOf(Window::Report), "REP00001.TXT");
    EXPECT_EQ(Read(In(Report::AircraftBox)), "Cessna");
    EXPECT_EQ(Read(In(Report::Edit10)), "01");
    EXPECT_EQ(Read(In(Report::Edit11)), "30");
    EXPECT_EQ(Read(In(Report::Memo2)), "smooth");

    TypeInto(In(Report::Edit7), "14");
    m_desktop.QueueYesNo(true);
    ClickOn(In(Report::Button1));
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0], "ask: Save Report |  | REP00001.TXT");
    EXPECT_EQ(Events()[1].rfind("question: Save Report | \"", 0), 0u);
    ReportEntries corrected = LogbookFlight("Cessna", "01");
    corrected.Fuel = "14";
    EXPECT_EQ(ReadBytes("REP00001.TXT"), LogbookFileBytes(corrected, "REP00001.TXT", {2024, 1, 15}));

    // The logbook, active again, shows what the file holds now.
    ASSERT_NO_FATAL_FAILURE(ActivateLogbook());
    EXPECT_EQ(CellsOf(LogbookColumn::Fuel), (Names{"12", "14", "12"}));
}

TEST_F(LogbookWindowScenario, ExportCsvWritesTheRowsShownWhereThePilotSaysAndCloseHidesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    m_desktop.QueueAnswer("flights.csv");
    ClickOn(In(Logbook::CsvButton));
    EXPECT_EQ(Events().front(),
              "ask file: Export 3 flights as a spreadsheet | logbook.csv | CSV files (*.csv) | in " +
                  AbsoluteName("."));
    EXPECT_EQ(Events().back(), "message: 3 flights exported to flights.csv.");
    EXPECT_EQ(ReadBytes("flights.csv").substr(0, 8), "\xEF\xBB\xBF"
                                                     "Date,");

    ClickOn(In(Logbook::CloseButton));
    EXPECT_FALSE(IsShown(Window::Logbook));
    EXPECT_TRUE(IsShown(Window::Main));
}

// Enter, on the main keyboard or on the number pad, presses the button that has the focus.
TEST_F(LogbookWindowScenario, EnterOnAFocusedButtonPressesIt) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    Press(In(Logbook::ShowButton), Key::Enter);
    const std::optional<ShownReport> shown = ShownReportWindow();
    ASSERT_TRUE(shown.has_value()) << "Enter on Show report showed none";
    EXPECT_EQ(shown->caption, "REP00002.TXT");
    ASSERT_NO_FATAL_FAILURE(CloseShownReportWindow());

    Press(In(Logbook::CloseButton), Key::KeypadEnter);
    EXPECT_FALSE(IsShown(Window::Logbook)) << "Enter on Close closed the logbook";
    EXPECT_TRUE(IsShown(Window::Main));
}

// A folder without reports says so, and where the reports will be, by the folder's whole name.
TEST_F(LogbookWindowScenario, AnEmptyFolderSaysThereAreNoReportsYetAndWhere) {
    for (const char* file : {"REP00001.TXT", "REP00002.TXT", "REP00003.TXT", "REP00004.TXT"})
        ASSERT_TRUE(std::filesystem::remove(file)) << file;
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(Read(In(Logbook::TotalsMemo)), "There are no reports in this folder yet.\r\n"
                                             "The reports you save from the report window will be here, "
                                             "in\r\n" +
                                                 std::filesystem::current_path().u8string());
    EXPECT_TRUE(CellsOf(LogbookColumn::Date).empty());
    EXPECT_EQ(Read(In(Logbook::NotReportsLabel)), "");
}

// A report copied beside itself by a file manager ("REP00001 - Kopie.TXT") is one flight, not two, and
// the window names the copy and its original.
TEST_F(LogbookWindowScenario, ACopyMadeInAFileManagerCountsOnceAndIsNamed) {
    WriteBytes("REP00001 - Kopie.TXT", ReadBytes("REP00001.TXT"));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(Read(In(Logbook::CopiesLabel)),
              "1 file is a copy of another report and counts once: REP00001 - Kopie.TXT (of REP00001.TXT)");
    EXPECT_EQ(TotalsHeadline(), "All 3 flights, 4:30 h en route");
}

// Enter on a row shows its report in a window over the logbook, which its Close button closes, and
// Escape in its text or Enter on its Close button.
TEST_F(LogbookWindowScenario, EnterOnARowShowsTheReportOverTheLogbookClosedByItsButtonOrByAKey) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    ClickRow(0);
    PressOnTheTable(Key::Enter);
    const std::optional<ShownReport> shown = ShownReportWindow();
    ASSERT_TRUE(shown.has_value()) << "Enter on a row showed no report";
    EXPECT_EQ(shown->caption, "REP00002.TXT");
    EXPECT_TRUE(shown->overTheLogbook)
        << "the logbook's own window, in its middle, not in a corner of the screen";
    ASSERT_NO_FATAL_FAILURE(ClickCloseButtonOfShownReport());
    EXPECT_TRUE(ShownReportWindowIsClosed()) << "its Close button closes it";

    ClickOn(In(Logbook::ShowButton));
    ASSERT_TRUE(ShownReportWindow().has_value());
    ASSERT_NO_FATAL_FAILURE(PressInShownReport(ShownReportPart::Text, Key::Escape));
    EXPECT_TRUE(ShownReportWindowIsClosed()) << "Escape in the text closes it";

    ClickOn(In(Logbook::ShowButton));
    ASSERT_TRUE(ShownReportWindow().has_value());
    ASSERT_NO_FATAL_FAILURE(PressInShownReport(ShownReportPart::CloseButton, Key::Enter));
    EXPECT_TRUE(ShownReportWindowIsClosed()) << "Enter on its Close button closes it";
}

// The window grows as the pilot drags its border, the table taking the room and the buttons keeping to
// their edges; it is never smaller than its form, and the next run opens it at the size the pilot left.
TEST_F(LogbookWindowScenario, TheWindowGrowsAsThePilotResizesItTheTableTakingTheRoomAndOpensAtThatSizeAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const WindowSize form{forms::LogbookForm::kWindow.ClientWidth, forms::LogbookForm::kWindow.ClientHeight};
    EXPECT_EQ(ClientSizeOf(Window::Logbook), form);
    const Place table = PlaceOf(In(Logbook::FlightTable));
    const Place close = PlaceOf(In(Logbook::CloseButton));
    const Place show = PlaceOf(In(Logbook::ShowButton));
    const Place chart = PlaceOf(In(Logbook::HoursChart));
    EXPECT_EQ(PlaceOfTheTable(), table) << "the table fills its frame";

    ASSERT_NO_FATAL_FAILURE(ResizeTo(Window::Logbook, {form.width + 320, form.height + 240}));
    EXPECT_EQ(ClientSizeOf(Window::Logbook), (WindowSize{form.width + 320, form.height + 240}));
    EXPECT_EQ(PlaceOf(In(Logbook::FlightTable)),
              (Place{table.x, table.y, table.width + 320, table.height + 240}));
    EXPECT_EQ(PlaceOfTheTable(), PlaceOf(In(Logbook::FlightTable))) << "the table fills its frame";
    EXPECT_EQ(PlaceOf(In(Logbook::CloseButton)),
              (Place{close.x + 320, close.y + 240, close.width, close.height}));
    EXPECT_EQ(PlaceOf(In(Logbook::ShowButton)), (Place{show.x, show.y + 240, show.width, show.height}));
    EXPECT_EQ(PlaceOf(In(Logbook::HoursChart)),
              (Place{chart.x, chart.y + 240, chart.width + 320, chart.height}));

    ASSERT_NO_FATAL_FAILURE(ResizeTo(Window::Logbook, {300, 200}));
    EXPECT_EQ(ClientSizeOf(Window::Logbook), form) << "never smaller than its form";

    ASSERT_NO_FATAL_FAILURE(ResizeTo(Window::Logbook, {form.width + 60, form.height + 40}));
    ClickOn(In(Logbook::CloseButton));
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName),
              std::to_string(form.width + 60) + "\r\n" + std::to_string(form.height + 40) + "\r\n");
    EXPECT_EQ(ClientSizeOfTheNextRunsLogbook(), (WindowSize{form.width + 60, form.height + 40}));
}

// The map window, made at the first click on Map, shows each flight's route and airports zoomed to the
// flights, the selected flight's route in its own ink and its idents first, saves what it shows as a
// PNG picture of its size where the pilot says, and closing it only hides it.
TEST_F(LogbookWindowScenario, TheMapShowsTheFlightsFollowsTheSelectionAndSavesAPicture) {
    WriteFlightsBetweenAirportsOfTheMap();
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_FALSE(MapWindowMade()) << "made at the first click on Map";
    ClickOn(In(Logbook::MapButton));
    ASSERT_TRUE(MapWindowIsShown());

    ClickRow(0); // the newest: NZAA to PHNL
    const forms::flightmap::MapPicture layout = MapLayout();
    ASSERT_EQ(layout.Routes().size(), 2u);
    ASSERT_EQ(layout.Dots().size(), 4u);
    EXPECT_EQ(layout.Routes().back().Colour, forms::flightmap::MapInk::Selected);
    EXPECT_LT(layout.LongitudeSpan, 360.0) << "zoomed to the flights";
    ClickRow(1);
    ASSERT_FALSE(MapLayout().Texts().empty());
    EXPECT_EQ(MapLayout().Texts().front().Text, "EDDF") << "the selected flight's idents first";

    m_desktop.QueueAnswer("map.png");
    ClickSaveOnTheMap();
    EXPECT_EQ(Events().back(),
              "ask file: Save map as picture | logbook-map.png | PNG pictures (*.png) | in " +
                  AbsoluteName("."));
    const std::string png = ReadBytes("map.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const auto bigEndian = [&png](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), layout.Width);
    EXPECT_EQ(bigEndian(20), layout.Height);

    ASSERT_NO_FATAL_FAILURE(CloseTheMapByTitleBar());
    EXPECT_FALSE(MapWindowIsShown());
    EXPECT_TRUE(MapWindowMade()) << "closing only hides it";
}

// The program's own logbook window is made by the main window at the first click on "Logbook", reads
// the folder, and is the one shown again after it was closed.
TEST_F(LogbookWindowScenario, TheMainWindowMakesTheLogbookWindowAtTheFirstOpeningAndKeepsIt) {
    // A program started afresh, without the logbook the fixture made.
    DestroyWindows();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_EQ(LogbookWindowMade(), nullptr) << "no logbook before the first click";
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    const void* const made = LogbookWindowMade();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CellsOf(LogbookColumn::Date).size(), 3u);

    ClickOn(In(Logbook::CloseButton));
    ASSERT_FALSE(IsShown(Window::Logbook));
    ASSERT_NO_FATAL_FAILURE(OpenLogbook());
    EXPECT_EQ(LogbookWindowMade(), made);
    EXPECT_EQ(CellsOf(LogbookColumn::Date).size(), 3u);
}

} // namespace
} // namespace pimalorvesta
