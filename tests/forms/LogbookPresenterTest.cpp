#include "FolderNames.h"
#include "FormsFixture.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "forms/Logbook.h"
#include "logbook/FlightGpx.h"
#include "report/ReportLayout.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::LogbookButton;
using forms::LogbookControl;
using forms::LogbookEdit;
using forms::TForm2Control;
using Names = std::vector<std::string>;

// A flight recorded beside a report, out on 1 April 2024, through these positions.
void WriteRecordedTrack(const std::string& name, std::initializer_list<std::pair<double, double>> positions) {
    GpxFlight flown;
    flown.Summary.Out = 1711962000;
    for (const auto& [latitude, longitude] : positions) {
        GpxPoint point;
        point.LatitudeDeg = latitude;
        point.LongitudeDeg = longitude;
        flown.Track.push_back(point);
    }
    WriteFlightGpx(name, flown);
}

class ScriptedLogbookView : public testing::ScriptedFormView<forms::LogbookView, forms::LogbookForm> {
public:
    using ScriptedFormView::Listen;
    void Listen(forms::LogbookEvents& events) override { ScriptedFormView::Listen(events); }
    void ShowRows(const std::vector<const LogbookEntry*>& rows) override {
        Rows = rows;
        Selection.reset();
    }
    void ShowSortOrder(LogbookColumn column, bool ascending) override {
        SortColumn = column;
        Ascending = ascending;
    }
    std::optional<std::size_t> SelectedRow() const override { return Selection; }
    void SelectRow(std::size_t row) override { Selection = row; }
    void ShowChart(const std::vector<MonthBar>& bars) override { Bars = bars; }
    void ShowProfile(const forms::FlightProfile& profile) override { Profiles.push_back(profile); }
    void ShowMap(const std::vector<forms::flightmap::MapFlight>& flights) override {
        MapOpen = true;
        Maps.push_back(flights);
    }
    bool MapShown() const override { return MapOpen; }
    std::string MapPicturePng() const override {
        return "\x89PNG\r\n\x1a\n picture " + std::to_string(Maps.size());
    }
    bool MapOpen = false;
    std::vector<std::vector<forms::flightmap::MapFlight>> Maps;
    void ShowReportText(const Utf8Text& title, const Utf8Text& text) override {
        Shown.push_back(title.Utf8 + "\n" + text.Utf8);
    }
    void StartTicking(int) override { Ticking = true; }
    void StopTicking() override { Ticking = false; }
    forms::LogbookWindowSize WindowSize() const override { return Size; }
    void ResizeWindow(const forms::LogbookWindowSize& size) override {
        Size = size;
        Resizes.push_back(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    }

    // The file names of the rows shown, in the table's order.
    Names RowNames() const {
        Names names;
        for (const LogbookEntry* row : Rows)
            names.push_back(row->FileName());
        return names;
    }

    std::vector<const LogbookEntry*> Rows;
    std::optional<std::size_t> Selection;
    LogbookColumn SortColumn = LogbookColumn::ReportNumber;
    bool Ascending = true;
    std::vector<MonthBar> Bars;
    std::vector<forms::FlightProfile> Profiles; // each shown, in turn
    std::vector<std::string> Shown;
    bool Ticking = false;
    forms::LogbookWindowSize Size{forms::LogbookForm::kWindow.ClientWidth,
                                  forms::LogbookForm::kWindow.ClientHeight};
    Names Resizes;
};

const PilotProfile kPilot{"Jane Doe", "KMA042", "4711", "jane@example.org", "office@example.org"};

struct Flight {
    const char* file;
    CalendarDate date;
    const char* aircraft;
    const char* enrouteHours;
    const char* enrouteMinutes;
};

const Flight kFlights[] = {
    {"REP00001.QVA", {2024, 1, 15}, "Cessna", "01", "30"},
    {"REP00002.QVA", {2024, 3, 2}, "Dash 8-300", "02", "05"},
    {"old flight.txt", {2023, 11, 30}, "Cessna", "00", "45"},
};

ReportEntries FlightEntries(const Flight& flight) {
    ReportEntries entries;
    entries.Airline = "Kormira Island Airways";
    entries.FlightCode = "0050";
    entries.Aboard = "3";
    entries.Rules = FlightRules::Vfr;
    entries.Aircraft = flight.aircraft;
    entries.Departure = "Kormira Intl";
    entries.Destination = "Port Elvan";
    entries.DepartureHours = "08";
    entries.DepartureMinutes = "15";
    entries.EnrouteHours = flight.enrouteHours;
    entries.EnrouteMinutes = flight.enrouteMinutes;
    entries.Fuel = "12";
    entries.RouteLines = {"KMA VOR"};
    entries.Speed = "120";
    entries.Altitude = "4500";
    entries.RemarkLines = {"smooth", "caf\xe9"};
    entries.PilotName = "Jane Doe";
    return entries;
}

std::string FileBytes(const ReportEntries& entries, const std::string& name, const CalendarDate& date) {
    return JoinTextLines(
        RenderReport(entries, kPilot, name, ReportLayout::FileLayout, [date] { return date; }));
}

// Holds the reading thread in a file until the test lets it go on; lets every other file through.
class Gate {
public:
    WhileFileIsOpen Hook(int holdAt) {
        return [this, holdAt](const std::string&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (++m_files != holdAt)
                return;
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        };
    }
    void WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_files = 0;
    bool m_held = false;
    bool m_open = false;
};

class LogbookPresenterTest : public testing::PresenterTest {
protected:
    void SetUp() override {
        PresenterTest::SetUp();
        WriteBytes("pilot.dat", testing::kPilotFile);
        for (const Flight& flight : kFlights)
            WriteBytes(flight.file, FileBytes(FlightEntries(flight), flight.file, flight.date));
    }

    void TearDown() override {
        m_gate.Open();
        m_logbook.reset();
        PresenterTest::TearDown();
    }

    // The program as it starts, with the logbook window beside the other two.
    void StartWithLogbook(std::chrono::milliseconds quietReading = std::chrono::seconds(60), int holdAt = 0) {
        StartProgram();
        m_logbook = std::make_unique<forms::LogbookPresenter>(
            m_logbookView, m_windows, m_desktop, ".",
            [] {
                return CalendarDate{2024, 3, 9};
            },
            quietReading, holdAt > 0 ? m_gate.Hook(holdAt) : WhileFileIsOpen());
        m_logbookView.Listen(*m_logbook);
        m_windows.LogbookWindow = m_logbook.get();
        m_logbook->Start();
    }

    // The window's timer, until the reading is over.
    void TickUntilRead() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_logbook->Reading() && std::chrono::steady_clock::now() < deadline) {
            m_logbook->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(m_logbook->Reading()) << "the reading did not end within a minute";
        EXPECT_FALSE(m_logbookView.Ticking);
    }

    void OpenAndRead() {
        m_mainView.Click(forms::TForm1Button::Button5);
        TickUntilRead();
    }

    void Select(const std::string& file) {
        const Names names = m_logbookView.RowNames();
        const auto found = std::find(names.begin(), names.end(), file);
        ASSERT_NE(found, names.end()) << file << " is not shown";
        m_logbookView.SelectRow(static_cast<std::size_t>(found - names.begin()));
        m_logbook->SelectionChanged();
    }

    bool Enabled(LogbookControl control) const { return m_logbookView.Of(control).Enabled; }

    ScriptedLogbookView m_logbookView;
    std::unique_ptr<forms::LogbookPresenter> m_logbook;
    Gate m_gate;
};

TEST_F(LogbookPresenterTest, TheLogbookButtonOpensTheWindowWithEveryFlightNewestFirstAndTheirTotals) {
    StartWithLogbook();
    m_logbookView.Type(LogbookControl::FilterEdit, "");
    EXPECT_FALSE(m_logbookView.WindowShown());
    WriteBytes("notes.txt", "not a report\r\n");

    OpenAndRead();
    EXPECT_TRUE(m_logbookView.WindowShown());
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"REP00002.QVA", "REP00001.QVA", "old flight.txt"}));
    EXPECT_EQ(m_logbookView.SortColumn, LogbookColumn::Date);
    EXPECT_FALSE(m_logbookView.Ascending);
    EXPECT_EQ(m_logbookView.Of(LogbookControl::TotalsMemo).Text,
              "All 3 flights, 4:20 h en route\n"
              "Distance: 0 nm great circle in 0 flights\n"
              "Airports visited: 0 in 0 countries\n"
              "  (6 departures and destinations not recognised as an airport)\n"
              "By aircraft\n"
              "  Cessna: 2 flights, 2:15 h\n"
              "  Dash 8-300: 1 flight, 2:05 h\n"
              "By airline\n"
              "  Kormira Island Airways: 3 flights, 4:20 h\n"
              "By year\n"
              "  2024: 2 flights, 3:35 h\n"
              "  2023: 1 flight, 0:45 h\n"
              "By month\n"
              "  March 2024: 1 flight, 2:05 h\n"
              "  January 2024: 1 flight, 1:30 h\n"
              "  November 2023: 1 flight, 0:45 h");
    ASSERT_EQ(m_logbookView.Bars.size(), 24u);
    EXPECT_EQ(MonthName(m_logbookView.Bars.back().Month), "March 2024");
    EXPECT_EQ(m_logbookView.Bars.back().Minutes, 125);
    EXPECT_EQ(m_logbookView.Of(LogbookControl::NotReportsLabel).Text, "1 file is not a report: notes.txt");
    EXPECT_EQ(m_logbookView.Of(LogbookControl::ProgressLabel).Text, "");

    // Nothing is selected yet: the actions on a flight wait, the exports do not.
    for (const LogbookControl action : {LogbookControl::ShowButton, LogbookControl::CopyButton,
                                        LogbookControl::SendButton, LogbookControl::LoadButton})
        EXPECT_FALSE(Enabled(action));
    EXPECT_TRUE(Enabled(LogbookControl::CsvButton));
    EXPECT_TRUE(Enabled(LogbookControl::NavmapButton));
    Select("REP00001.QVA");
    EXPECT_TRUE(Enabled(LogbookControl::LoadButton));
    EXPECT_TRUE(m_desktop.Events().empty()) << m_desktop.Events().front();
}

TEST_F(LogbookPresenterTest, SortingFilteringAndTheSelectionThatFollowsItsFlight) {
    StartWithLogbook();
    OpenAndRead();
    Select("REP00001.QVA");

    m_logbook->SortBy(LogbookColumn::TimeEnroute);
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"REP00002.QVA", "REP00001.QVA", "old flight.txt"}));
    EXPECT_EQ(m_logbookView.SortColumn, LogbookColumn::TimeEnroute);
    m_logbook->SortBy(LogbookColumn::TimeEnroute);
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"old flight.txt", "REP00001.QVA", "REP00002.QVA"}));
    EXPECT_TRUE(m_logbookView.Ascending);
    m_logbook->SortBy(LogbookColumn::ReportNumber);
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"old flight.txt", "REP00001.QVA", "REP00002.QVA"}))
        << "a file without its own report number goes by its file name";
    ASSERT_TRUE(m_logbookView.Selection);
    EXPECT_EQ(m_logbookView.Rows[*m_logbookView.Selection]->FileName(), "REP00001.QVA");

    m_logbookView.Type(LogbookControl::FilterEdit, "CESSNA 2024");
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"REP00001.QVA"}));
    EXPECT_EQ(m_logbookView.Of(LogbookControl::TotalsMemo).Text.substr(0, 43),
              "Shown: 1 flight, 1:30 h en route\nDistance: ");
    m_logbookView.Type(LogbookControl::FilterEdit, "nothing like this");
    EXPECT_TRUE(m_logbookView.RowNames().empty());
    EXPECT_FALSE(Enabled(LogbookControl::CsvButton));
    EXPECT_FALSE(Enabled(LogbookControl::LoadButton));
}

TEST_F(LogbookPresenterTest, RowsAndProgressShowWhileTheFolderIsStillBeingRead) {
    StartWithLogbook(std::chrono::milliseconds(0), 2);
    m_mainView.Click(forms::TForm1Button::Button5);
    m_gate.WaitUntilHeld();
    m_logbook->Tick();
    EXPECT_TRUE(m_logbook->Reading());
    EXPECT_TRUE(m_logbookView.Ticking);
    EXPECT_EQ(m_logbookView.RowNames().size(), 1u) << "the flight read so far is shown";
    EXPECT_EQ(m_logbookView.Of(LogbookControl::ProgressLabel).Text, "Reading 1 of 3 files...");
    m_gate.Open();
    TickUntilRead();
    EXPECT_EQ(m_logbookView.RowNames().size(), 3u);
    EXPECT_EQ(m_logbookView.Of(LogbookControl::ProgressLabel).Text, "");
}

TEST_F(LogbookPresenterTest, AReadingAgainKeepsTheRowsShownUntilItIsThrough) {
    // The first reading opens the three reports; the second opens the two new ones and is held in the
    // second of them.
    StartWithLogbook(std::chrono::milliseconds(0), 5);
    OpenAndRead();
    Select("REP00001.QVA");
    WriteBytes("REP00010.QVA", FileBytes(FlightEntries(kFlights[0]), "REP00010.QVA", {2024, 2, 1}));
    WriteBytes("REP00011.QVA", FileBytes(FlightEntries(kFlights[0]), "REP00011.QVA", {2024, 2, 2}));
    m_logbook->Activated();
    m_gate.WaitUntilHeld();
    m_logbook->Tick();
    EXPECT_TRUE(m_logbook->Reading());
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"REP00002.QVA", "REP00001.QVA", "old flight.txt"}));
    m_gate.Open();
    TickUntilRead();
    EXPECT_EQ(m_logbookView.RowNames(),
              (Names{"REP00002.QVA", "REP00011.QVA", "REP00010.QVA", "REP00001.QVA", "old flight.txt"}));
    ASSERT_TRUE(m_logbookView.Selection);
    EXPECT_EQ(m_logbookView.Rows[*m_logbookView.Selection]->FileName(), "REP00001.QVA");
}

TEST_F(LogbookPresenterTest, ShowCopyAndSendWorkOnTheSelectedFlight) {
    StartWithLogbook();
    OpenAndRead();
    Select("old flight.txt");

    m_logbookView.Click(LogbookButton::ShowButton);
    ASSERT_EQ(m_logbookView.Shown.size(), 1u);
    EXPECT_EQ(m_logbookView.Shown[0].substr(0, 16), "old flight.txt\n-");
    EXPECT_NE(m_logbookView.Shown[0].find("Remark 2: caf\xc3\xa9\n"), std::string::npos) << "shown decoded";

    m_logbookView.Click(LogbookButton::SendButton);
    std::string expected = JoinTextLines(
        RenderReport(FlightEntries(kFlights[2]), kPilot, "old flight.txt", ReportLayout::ClipboardLayout, [] {
            return CalendarDate{2023, 11, 30};
        }));
    EXPECT_EQ(m_desktop.Clipboard(), expected);
    EXPECT_EQ(m_desktop.Events(),
              (Names{"clipboard", "message: Goto Body and press CTRL-V !",
                     "open: mailto:office@example.org?Subject=Flight%20Report%20old%20flight.txt"
                     "&body="}));
}

TEST_F(LogbookPresenterTest, ALoadedReportIsCorrectedAndSavedOverItsOwnFileAfterAYesWithItsOwnDate) {
    StartWithLogbook();
    OpenAndRead();
    Select("REP00001.QVA");
    // The pilot corrected the fuel in an editor after the logbook read the file: Load takes that.
    ReportEntries edited = FlightEntries(kFlights[0]);
    edited.Fuel = "13";
    WriteBytes("REP00001.QVA", FileBytes(edited, "REP00001.QVA", {2024, 1, 15}));
    m_logbookView.Click(LogbookButton::LoadButton);

    EXPECT_TRUE(m_reportView.WindowShown());
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit7).Text, "13");
    EXPECT_FALSE(m_mainView.WindowShown());
    ASSERT_FALSE(m_reportView.Captions.empty());
    EXPECT_EQ(m_reportView.Captions.back(), "REP00001.QVA");
    EXPECT_EQ(m_report->Entries().Aircraft, "Cessna");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit8).Text, "08");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit12).Text, "09")
        << "arrival: departure plus the time en route";
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit13).Text, "45");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit10).Text, "01");
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit11).Text, "30");
    EXPECT_TRUE(m_reportView.Of(TForm2Control::RadioButton1).Checked);
    EXPECT_FALSE(m_reportView.Of(TForm2Control::RadioButton2).Checked);
    EXPECT_EQ(m_reportView.Of(TForm2Control::Label5).Text, "15|1|2024") << "the report's own date";
    EXPECT_EQ(m_report->Entries().RouteLines, (Names{"KMA VOR"}));
    EXPECT_EQ(m_report->Entries().RemarkLines, (Names{"smooth", "caf\xe9"}));

    // The pilot corrects the fuel and saves: the same file, after a question that names it.
    m_reportView.Type(TForm2Control::Edit7, "14");
    m_desktop.QueueYesNo(true);
    m_reportView.Click(forms::TForm2Button::Button1);
    const Names& events = m_desktop.Events();
    ASSERT_EQ(events.size(), 3u) << events.front();
    EXPECT_EQ(events[0], "ask: Save Report |  | REP00001.QVA");
    EXPECT_EQ(events[1].rfind("question: Save Report | \"", 0), 0u) << events[1];
    EXPECT_NE(events[1].find((Dir() / "REP00001.QVA").string()), std::string::npos) << events[1];
    EXPECT_EQ(events[2], "message: Report saved as REP00001.QVA");
    ReportEntries corrected = FlightEntries(kFlights[0]);
    corrected.Fuel = "14";
    EXPECT_EQ(ReadBytes("REP00001.QVA"), FileBytes(corrected, "REP00001.QVA", {2024, 1, 15}));

    // Back in the logbook, the flight shows what the file holds now.
    m_logbook->Activated();
    TickUntilRead();
    const auto corrected_row =
        std::find_if(m_logbookView.Rows.begin(), m_logbookView.Rows.end(),
                     [](const LogbookEntry* row) { return row->FileName() == "REP00001.QVA"; });
    ASSERT_NE(corrected_row, m_logbookView.Rows.end());
    EXPECT_EQ((*corrected_row)->Text(LogbookField::Fuel), "14");

    // A new report after it is dated today again.
    m_mainView.Click(forms::TForm1Button::Button1);
    EXPECT_EQ(m_reportView.Of(TForm2Control::Label5).Text, "9|3|2024");
}

TEST_F(LogbookPresenterTest, ALoadedReportIsNotReplacedWhenThePilotSaysNo) {
    StartWithLogbook();
    OpenAndRead();
    Select("REP00002.QVA");
    m_logbookView.Click(LogbookButton::LoadButton);
    const std::string before = ReadBytes("REP00002.QVA");
    m_reportView.Type(TForm2Control::Edit7, "99");
    m_reportView.Click(forms::TForm2Button::Button1);
    EXPECT_EQ(ReadBytes("REP00002.QVA"), before);
    ASSERT_EQ(m_desktop.Events().size(), 2u);
    EXPECT_EQ(m_desktop.Events()[1].rfind("question: Save Report", 0), 0u);
}

TEST_F(LogbookPresenterTest, ExportsWriteTheFlightsShownWhereThePilotSays) {
    StartWithLogbook();
    OpenAndRead();
    m_logbookView.Type(LogbookControl::FilterEdit, "cessna");

    m_logbookView.Click(LogbookButton::CsvButton);
    EXPECT_EQ(m_desktop.Events(), (Names{"ask file: Export 2 flights as a spreadsheet | logbook.csv | "
                                         "CSV files (*.csv) | in " +
                                         AbsoluteName(".")}));
    EXPECT_FALSE(std::filesystem::exists("logbook.csv")) << "cancelled";

    m_desktop.QueueAnswer("cessna.csv");
    m_logbookView.Click(LogbookButton::CsvButton);
    const std::string written = ReadBytes("cessna.csv");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = written.find("\r\n", start);
        lines.push_back(written.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u) << "a header and two records";
    EXPECT_EQ(lines[1].substr(0, 24), "2024-01-15,REP00001.QVA,");
    EXPECT_EQ(m_desktop.Events().back(), "message: 2 flights exported to cessna.csv.");

    m_desktop.QueueAnswer("cessna.csv");
    m_logbookView.Click(LogbookButton::NavmapButton);
    EXPECT_EQ(m_desktop.Events().back(), "question: Export Logbook | \"" + AbsoluteName("cessna.csv") +
                                             "\" already exists.\nReplace it with this export?")
        << "asks before replacing, naming the file";
    EXPECT_EQ(ReadBytes("cessna.csv"), written) << "No keeps the file";

    const std::size_t before = m_desktop.Events().size();
    m_desktop.QueueAnswer("cessna.csv");
    m_desktop.QueueYesNo(true);
    m_logbookView.Click(LogbookButton::NavmapButton);
    ASSERT_EQ(m_desktop.Events().size(), before + 3) << "the file name, the question, the message";
    EXPECT_EQ(m_desktop.Events()[before + 1].rfind("question: Export Logbook | \"", 0), 0u);
    EXPECT_EQ(m_desktop.Events().back(), "message: 2 flights exported to cessna.csv.");
    EXPECT_EQ(ReadBytes("cessna.csv").rfind("Aircraft Name,", 0), 0u) << "Yes replaces it";
}

TEST_F(LogbookPresenterTest, AnExportOntoAFolderIsOneErrorBoxNotAQuestion) {
    StartWithLogbook();
    OpenAndRead();
    std::filesystem::create_directory("taken.csv");
    m_desktop.QueueAnswer("taken.csv");
    m_logbookView.Click(LogbookButton::CsvButton);
    ASSERT_EQ(m_desktop.Events().size(), 2u);
    EXPECT_EQ(m_desktop.Events()[1].rfind("error: ", 0), 0u) << m_desktop.Events()[1];
    EXPECT_TRUE(std::filesystem::is_directory("taken.csv"));
}

TEST_F(LogbookPresenterTest, MapExportsAndTotalsTakeTheFlightsWhoseAirportsAreKnown) {
    StartWithLogbook();
    ReportEntries hop = FlightEntries(kFlights[0]);
    hop.Departure = "EDDF Frankfurt/Main";
    hop.Destination = "Z\xFCrich";
    WriteBytes("REP00003.QVA", FileBytes(hop, "REP00003", {2024, 4, 1}));
    OpenAndRead();
    const std::string totals = m_logbookView.Of(LogbookControl::TotalsMemo).Text;
    EXPECT_NE(totals.find("\nDistance: 155 nm great circle in 1 flight\nAirports visited: 2 in 2 countries\n"
                          "Longest flight: REP00003, EDDF-LSZH, 155 nm\n"
                          "  (6 departures and destinations not recognised as an airport)\n"),
              std::string::npos)
        << totals;

    for (const bool kml : {false, true}) {
        const std::string name = kml ? "flights.kml" : "flights.gpx";
        m_desktop.QueueAnswer(name);
        m_logbookView.Click(kml ? LogbookButton::KmlButton : LogbookButton::GpxButton);
        EXPECT_EQ(m_desktop.Events().back(), "message: 1 flight exported to " + name +
                                                 ".\n3 flights whose departure or destination is not a "
                                                 "known airport, and not recorded, were left out.");
        const std::string written = ReadBytes(name);
        EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << written;
        EXPECT_NE(written.find("EDDF"), std::string::npos);
        EXPECT_NE(written.find("LSZH"), std::string::npos);
        EXPECT_EQ(written.find("\r\n\r\n"), std::string::npos) << "one line break per line";
        EXPECT_EQ(written.find("\n\r"), std::string::npos);
    }
    m_logbookView.Type(LogbookControl::FilterEdit, "nothing like this");
    EXPECT_FALSE(Enabled(LogbookControl::GpxButton));
    EXPECT_FALSE(Enabled(LogbookControl::KmlButton));
}

TEST_F(LogbookPresenterTest, TheMapFollowsTheFilterAndTheSelectionAndSavesAsAPicture) {
    StartWithLogbook();
    ReportEntries hop = FlightEntries(kFlights[0]);
    hop.Departure = "EDDF";
    hop.Destination = "LSZH";
    WriteBytes("REP00003.QVA", FileBytes(hop, "REP00003", {2024, 4, 1}));
    hop.Departure = "NZAA";
    hop.Destination = "PHNL";
    hop.Aircraft = "Boeing 787";
    WriteBytes("REP00004.QVA", FileBytes(hop, "REP00004", {2024, 4, 2}));
    OpenAndRead();
    EXPECT_TRUE(m_logbookView.Maps.empty()) << "no map until the pilot asks";

    m_logbookView.Click(LogbookButton::MapButton);
    ASSERT_EQ(m_logbookView.Maps.size(), 1u);
    ASSERT_EQ(m_logbookView.Maps.back().size(), 2u) << "only the flights whose airports are known";
    // Newest first, as the table shows them.
    EXPECT_EQ(m_logbookView.Maps.back()[0].From.Ident, "NZAA");
    EXPECT_EQ(m_logbookView.Maps.back()[0].To.Ident, "PHNL");
    EXPECT_NEAR(m_logbookView.Maps.back()[0].To.Position.longitude, -157.92, 0.01);
    EXPECT_FALSE(m_logbookView.Maps.back()[0].Selected);

    Select("REP00003.QVA");
    ASSERT_EQ(m_logbookView.Maps.back().size(), 2u);
    EXPECT_FALSE(m_logbookView.Maps.back()[0].Selected);
    EXPECT_TRUE(m_logbookView.Maps.back()[1].Selected);

    m_logbookView.Type(LogbookControl::FilterEdit, "boeing");
    ASSERT_EQ(m_logbookView.Maps.back().size(), 1u) << "the filter applies";
    EXPECT_EQ(m_logbookView.Maps.back()[0].From.Ident, "NZAA");

    m_desktop.QueueAnswer(std::nullopt);
    m_logbook->SaveMapPicture();
    EXPECT_EQ(m_desktop.Events().back(),
              "ask file: Save map as picture | logbook-map.png | PNG pictures (*.png) | in " +
                  AbsoluteName("."));
    EXPECT_FALSE(std::filesystem::exists("logbook-map.png")) << "cancelled";

    m_desktop.QueueAnswer("map.png");
    m_logbook->SaveMapPicture();
    const std::string first = m_logbookView.MapPicturePng();
    EXPECT_EQ(ReadBytes("map.png"), first) << "the picture's bytes as they are, no line breaks added";

    m_logbookView.Click(LogbookButton::MapButton);
    m_desktop.QueueAnswer("map.png");
    m_logbook->SaveMapPicture();
    EXPECT_EQ(m_desktop.Events().back(), "question: Save map as picture | \"" + AbsoluteName("map.png") +
                                             "\" already exists.\nReplace it with this picture?");
    EXPECT_EQ(ReadBytes("map.png"), first) << "No keeps the file";
    m_desktop.QueueAnswer("map.png");
    m_desktop.QueueYesNo(true);
    m_logbook->SaveMapPicture();
    EXPECT_EQ(ReadBytes("map.png"), m_logbookView.MapPicturePng());
    EXPECT_NE(ReadBytes("map.png"), first);
}

TEST_F(LogbookPresenterTest, TheMapTakesTheRecordedTracksAsTheyAreRead) {
    StartWithLogbook();
    ReportEntries hop = FlightEntries(kFlights[0]);
    hop.Departure = "EDDF";
    hop.Destination = "LSZH";
    WriteBytes("REP00003.QVA", FileBytes(hop, "REP00003", {2024, 4, 1}));
    hop.Departure = "NZAA";
    hop.Destination = "PHNL";
    WriteBytes("REP00004.QVA", FileBytes(hop, "REP00004", {2024, 4, 2}));
    // The hop to Zurich was recorded, by way of Strasbourg.
    WriteRecordedTrack("REP00003.gpx", {{50.03, 8.57}, {48.5, 7.5}, {47.46, 8.55}});
    OpenAndRead();

    m_logbookView.Click(LogbookButton::MapButton);
    ASSERT_EQ(m_logbookView.Maps.size(), 1u);
    EXPECT_TRUE(m_logbookView.Ticking) << "the tracks come in on the timer";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (m_logbookView.Ticking && std::chrono::steady_clock::now() < deadline) {
        m_logbook->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(m_logbookView.Ticking) << "the timer stops once every track is in";
    ASSERT_GE(m_logbookView.Maps.size(), 2u) << "drawn again with the track";
    const std::vector<forms::flightmap::MapFlight> map = m_logbookView.Maps.back();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].To.Ident, "PHNL");
    EXPECT_EQ(map[0].Track, nullptr) << "no .gpx beside it: the great circle";
    EXPECT_EQ(map[1].To.Ident, "LSZH");
    ASSERT_NE(map[1].Track, nullptr);
    ASSERT_EQ(map[1].Track->size(), 3u);
    EXPECT_DOUBLE_EQ((*map[1].Track)[1].latitude, 48.5);
    EXPECT_DOUBLE_EQ((*map[1].Track)[1].longitude, 7.5);

    // The selection draws the map again at once, the track already known.
    const std::size_t drawn = m_logbookView.Maps.size();
    Select("REP00003.QVA");
    ASSERT_EQ(m_logbookView.Maps.size(), drawn + 1);
    EXPECT_TRUE(m_logbookView.Maps.back()[1].Selected);
    EXPECT_EQ(m_logbookView.Maps.back()[1].Track, map[1].Track);
    EXPECT_FALSE(m_logbookView.Ticking);
}

TEST_F(LogbookPresenterTest, TheMapExportsCarryTheTracksRecordedBesideTheReports) {
    StartWithLogbook();
    ReportEntries hop = FlightEntries(kFlights[0]);
    hop.Departure = "EDDF";
    hop.Destination = "LSZH";
    WriteBytes("REP00003.QVA", FileBytes(hop, "REP00003", {2024, 4, 1}));
    GpxFlight flown;
    flown.Summary.Out = 1711962000;
    for (int i = 0; i < 4; ++i) {
        GpxPoint point;
        point.Utc = 1711962000 + i * 30;
        point.LatitudeDeg = 50.03 - i * 0.5;
        point.LongitudeDeg = 8.57;
        point.AltitudeFt = 1000.0 * i;
        flown.Track.push_back(point);
    }
    WriteFlightGpx("REP00003.gpx", flown);
    // Beside another report, a folder of that name: no track, no error.
    std::filesystem::create_directory(GpxNameFor(kFlights[1].file));
    OpenAndRead();
    for (const bool kml : {false, true}) {
        const std::string name = kml ? "flights.kml" : "flights.gpx";
        m_desktop.QueueAnswer(name);
        m_logbookView.Click(kml ? LogbookButton::KmlButton : LogbookButton::GpxButton);
        EXPECT_EQ(m_desktop.Events().back(), "message: 1 flight exported to " + name +
                                                 ".\n1 of them with its recorded track.\n3 flights whose "
                                                 "departure or destination is not a known airport, and not "
                                                 "recorded, were left out.");
        const std::string written = ReadBytes(name);
        EXPECT_NE(written.find(kml ? "<coordinates>8.570000,50.030000,0.0 8.570000,49.530000,304.8 "
                                   : "<time>2024-04-01T09:00:30Z</time>\r\n"),
                  std::string::npos)
            << written;
    }
}

TEST_F(LogbookPresenterTest, AFlightWhoseTextsNameNoAirportIsPlacedByItsTrack) {
    StartWithLogbook();
    // The fixture's flights go from "Kormira Intl" to "Port Elvan", which no table holds; this one was
    // recorded from a gate at Frankfurt to one at Zurich.
    WriteBytes("REP00003.QVA", FileBytes(FlightEntries(kFlights[0]), "REP00003", {2024, 4, 1}));
    WriteRecordedTrack("REP00003.gpx", {{50.045, 8.56}, {48.9, 8.0}, {47.45, 8.56}});
    OpenAndRead();
    const std::string totals = m_logbookView.Of(LogbookControl::TotalsMemo).Text;
    EXPECT_NE(totals.find("\nDistance: 155 nm great circle in 1 flight\nAirports visited: 2 in 2 countries\n"
                          "Longest flight: REP00003, EDDF-LSZH, 155 nm\n"
                          "  (6 departures and destinations not recognised as an airport)\n"),
              std::string::npos)
        << totals;
    m_logbookView.Click(LogbookButton::MapButton);
    ASSERT_EQ(m_logbookView.Maps.back().size(), 1u);
    EXPECT_EQ(m_logbookView.Maps.back()[0].From.Ident, "EDDF");
    EXPECT_EQ(m_logbookView.Maps.back()[0].To.Ident, "LSZH");
}

// Wherever the last flight plan came from, an export starts among the reports.
TEST_F(LogbookPresenterTest, ExportsStartInTheReportsFolderNotWhereThePlansAre) {
    StartWithLogbook();
    OpenAndRead();
    std::filesystem::create_directories("plans");
    WriteBytes("plans/not-a-plan.xml", "<html/>");
    m_report->FilesDropped({"plans/not-a-plan.xml"});
    m_desktop = testing::ScriptedDesktop();

    m_logbookView.Click(LogbookButton::NavmapButton);
    ASSERT_EQ(m_desktop.Events().size(), 1u);
    const std::string& asked = m_desktop.Events()[0];
    EXPECT_EQ(asked.substr(asked.rfind(" | in ")), " | in " + AbsoluteName(".")) << asked;
}

TEST_F(LogbookPresenterTest, AFolderThatCannotBeReadIsSaidInTheLineNotInABox) {
    StartProgram();
    m_logbook =
        std::make_unique<forms::LogbookPresenter>(m_logbookView, m_windows, m_desktop, "no such folder");
    m_logbookView.Listen(*m_logbook);
    m_logbook->Start();
    m_logbook->Open();
    TickUntilRead();
    EXPECT_EQ(m_logbookView.Of(LogbookControl::NotReportsLabel).Text.rfind("The folder cannot be read: ", 0),
              0u);
    EXPECT_TRUE(m_desktop.Events().empty());
    EXPECT_TRUE(m_logbookView.RowNames().empty());
}

TEST_F(LogbookPresenterTest, CloseStopsTheReadingAndHidesTheWindow) {
    StartWithLogbook(std::chrono::seconds(60), 2);
    m_logbook->Open();
    m_gate.WaitUntilHeld();
    std::thread close([this] { m_logbookView.Click(LogbookButton::CloseButton); });
    m_gate.Open();
    close.join();
    EXPECT_FALSE(m_logbook->Reading());
    EXPECT_FALSE(m_logbookView.Ticking);
    EXPECT_FALSE(m_logbookView.WindowShown());
}

// A pilot's folder of any name, as a user's documents folder is called on a Windows of any language:
// the program reads the pilot's file there at the start, keeps the profile, fills a report from a plan
// named like the folder, saves it, reads the logbook and exports where the pilot says.
class FolderNamesTest : public LogbookPresenterTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        LogbookPresenterTest::SetUp();
        const std::filesystem::path folder = Dir() / std::filesystem::u8path(GetParam());
        std::filesystem::create_directory(folder);
        for (const std::string& name : DirectoryNames()) {
            if (std::filesystem::u8path(name) != folder.filename())
                std::filesystem::rename(std::filesystem::u8path(name),
                                        folder / std::filesystem::u8path(name));
        }
        std::filesystem::current_path(folder);
    }
};

TEST_P(FolderNamesTest, APilotsDayWorksInAFolderOfThisName) {
    const std::string folder = AbsoluteName(".");
    ASSERT_EQ(FilePart(folder), GetParam());
    const std::string plan = PathInFolder(folder, std::string(GetParam()) + ".xml");
    std::filesystem::copy_file(std::string(PIMALORVESTA_PLAN_FIXTURES) + "/ofp-kgs.xml",
                               std::filesystem::u8path(plan));

    StartWithLogbook();
    EXPECT_FALSE(m_mainView.Of(forms::TForm1Control::NewPilotBox).Shown) << "pilot.dat was not seen";
    EXPECT_EQ(m_profile.Name, "Jane Doe");

    m_mainView.Click(forms::TForm1Button::Button1);
    m_desktop.QueueFileToOpen(plan);
    m_reportView.Click(forms::TForm2Button::FlightPlanButton);
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit1).Text, "KMA412");
    m_numbers.Add(7);
    m_reportView.Click(forms::TForm2Button::Button1);
    EXPECT_EQ(m_reportView.Of(TForm2Control::Edit1).Text, "KMA412");

    OpenAndRead();
    EXPECT_EQ(m_logbookView.RowNames().size(), std::size(kFlights) + 1) << "the report saved is one more";
    const std::string exported = PathInFolder(folder, std::string(GetParam()) + ".csv");
    m_desktop.QueueAnswer(exported);
    m_logbookView.Click(LogbookButton::CsvButton);
    EXPECT_EQ(m_desktop.Events().back(), "message: " + std::to_string(std::size(kFlights) + 1) +
                                             " flights exported to " + exported + ".");
    EXPECT_EQ(ReadBytes(exported).substr(0, 8), "\xEF\xBB\xBF"
                                                "Date,");
    for (const std::string& event : m_desktop.Events())
        EXPECT_NE(event.rfind("error: ", 0), 0u) << event;
}

TEST_P(FolderNamesTest, ProfileIsSavedFromTheNewPilotPanel) {
    std::filesystem::remove("pilot.dat");
    StartWithLogbook();
    ASSERT_TRUE(m_mainView.Of(forms::TForm1Control::NewPilotBox).Shown);
    m_mainView.Type(forms::TForm1Control::NPEdit1, "Jane Doe");
    m_mainView.Type(forms::TForm1Control::NPEdit2, "KMA042");
    m_mainView.Type(forms::TForm1Control::NPEdit3, "4711");
    m_mainView.Type(forms::TForm1Control::NPEdit4, "jane@example.org");
    m_mainView.Type(forms::TForm1Control::NPEdit5, "desk@kormira.example");
    m_mainView.Click(forms::TForm1Button::Button3);
    EXPECT_EQ(m_desktop.Events(), Names{});
    EXPECT_EQ(ReadBytes("pilot.dat"),
              "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    EXPECT_FALSE(m_mainView.Of(forms::TForm1Control::NewPilotBox).Shown);
}

// A file that is not there is named whole in its error box, folder and all.
TEST_P(FolderNamesTest, AMissingPlanIsNamedWithItsFolder) {
    StartWithLogbook();
    m_mainView.Click(forms::TForm1Button::Button1);
    const std::string plan = PathInFolder(AbsoluteName("."), "gone.fms");
    m_report->FilesDropped({plan});
    ASSERT_EQ(m_desktop.Events().size(), 1u);
    EXPECT_NE(m_desktop.Events()[0].find(plan), std::string::npos) << m_desktop.Events()[0];
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNamesTest, ::testing::ValuesIn(testing::kUnicodeFolderNames),
                         testing::ScriptOfFolderName);

TEST_F(LogbookPresenterTest, ACopyOfAReportCountsOnceAndTheWindowNamesIt) {
    // What Windows names a copy made beside the file, and a second copy of it.
    WriteBytes("REP00001 - Kopie.QVA", ReadBytes("REP00001.QVA"));
    WriteBytes("REP00001 - Kopie (2).QVA", ReadBytes("REP00001.QVA"));
    StartWithLogbook();
    OpenAndRead();
    EXPECT_EQ(m_logbookView.RowNames(), (Names{"REP00002.QVA", "REP00001.QVA", "old flight.txt"}));
    EXPECT_EQ(
        m_logbookView.Of(LogbookControl::CopiesLabel).Text,
        "2 files are copies of other reports and count once: REP00001 - Kopie (2).QVA (of REP00001.QVA), "
        "REP00001 - Kopie.QVA (of REP00001.QVA)");
    const std::string totals = m_logbookView.Of(LogbookControl::TotalsMemo).Text;
    EXPECT_EQ(totals.substr(0, totals.find('\n')), "All 3 flights, 4:20 h en route");
    EXPECT_NE(totals.find("\n  Cessna: 2 flights, 2:15 h"), std::string::npos) << totals;

    // The filter narrows the flights, not the copies back in.
    m_logbookView.Type(LogbookControl::FilterEdit, "kopie");
    EXPECT_EQ(m_logbookView.RowNames(), Names{});
}

// The flights recorded beside their reports add a line of their own below the hours en route, for the
// flights shown; a logbook without any has no such line (see the totals above).
TEST_F(LogbookPresenterTest, TheTotalsAddTheRecordedFlightsAirAndBlockHoursAndDistanceForTheFlightsShown) {
    auto recorded = [](std::int64_t air, std::int64_t block, double north) {
        GpxFlight flight;
        flight.Summary.Out = 1704067200;
        flight.Summary.Off = *flight.Summary.Out + 300;
        flight.Summary.On = *flight.Summary.Off + air;
        flight.Summary.In = *flight.Summary.Out + block;
        // Two degrees of a meridian: 120.08 nm on the FAI sphere.
        flight.Track = {{*flight.Summary.Out, 10, 5, 0, 0, 0}, {*flight.Summary.In, 10 + north, 5, 0, 0, 0}};
        return flight;
    };
    WriteFlightGpx(GpxNameFor("REP00001.QVA"), recorded(6420, 7500, 2));
    WriteFlightGpx(GpxNameFor("REP00002.QVA"), recorded(3600, 4200, 1));
    StartWithLogbook();
    OpenAndRead();
    auto line = [this](std::size_t index) {
        const std::string totals = m_logbookView.Of(LogbookControl::TotalsMemo).Text;
        std::size_t start = 0;
        for (std::size_t i = 0; i < index; ++i)
            start = totals.find('\n', start) + 1;
        return totals.substr(start, totals.find('\n', start) - start);
    };
    EXPECT_EQ(line(0), "All 3 flights, 4:20 h en route");
    EXPECT_EQ(line(1), "Recorded: 2 flights, air 2:47 h, block 3:15 h, 180 nm flown");
    EXPECT_EQ(line(2).rfind("Distance: ", 0), 0u);

    m_logbookView.Type(LogbookControl::FilterEdit, "cessna");
    EXPECT_EQ(line(0), "Shown: 2 flights, 2:15 h en route");
    EXPECT_EQ(line(1), "Recorded: 1 flight, air 1:47 h, block 2:05 h, 120 nm flown");
    m_logbookView.Type(LogbookControl::FilterEdit, "2023");
    EXPECT_EQ(line(0), "Shown: 1 flight, 0:45 h en route");
    EXPECT_EQ(line(1).rfind("Distance: ", 0), 0u) << "no recorded flight among those shown";
}

// The selected flight's panel: its track read when the selection comes to it, what cannot be read said
// in the panel and nowhere else, a report without a .gpx as without the panel.
TEST_F(LogbookPresenterTest, TheSelectedFlightsProfileIsReadFromItsTrackAndItsTroublesShownInPlace) {
    GpxFlight flight;
    flight.Summary.Out = 1704067200;
    flight.Summary.Off = *flight.Summary.Out + 300;
    flight.Summary.On = *flight.Summary.Off + 6420;
    flight.Summary.In = *flight.Summary.Out + 7500;
    flight.Summary.Landing = GpxLanding{-142.4, 1.18, 3, 0, 120, 1};
    flight.Track = {{*flight.Summary.Out, 10, 5, 0, 0, 0},
                    {*flight.Summary.Out + 3000, 10.5, 5, 9000, 200, 0},
                    {*flight.Summary.In, 11, 5, 0, 0, 0}};
    WriteFlightGpx("REP00001.gpx", flight);
    WriteFlightGpx("REP00002.gpx", flight);
    StartWithLogbook();
    OpenAndRead();
    ASSERT_FALSE(m_logbookView.Profiles.empty());
    EXPECT_EQ(m_logbookView.Profiles.back().Message, forms::kNoFlightSelected);

    Select("REP00001.QVA");
    const forms::FlightProfile& shown = m_logbookView.Profiles.back();
    EXPECT_EQ(shown.Message, "");
    ASSERT_EQ(shown.Points.size(), 3u);
    EXPECT_EQ(shown.Points[1].AltitudeFt, 9000);
    EXPECT_EQ(shown.Landing, "Landed \xE2\x88\x92"
                             "142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05");
    // The same selection again reads nothing again.
    const std::size_t profiles = m_logbookView.Profiles.size();
    m_logbookView.Type(LogbookControl::FilterEdit, "2024");
    m_logbookView.Type(LogbookControl::FilterEdit, "");
    EXPECT_EQ(m_logbookView.Profiles.size(), profiles);

    Select("old flight.txt");
    EXPECT_EQ(m_logbookView.Profiles.back().Message, "old flight.txt has no flight recorded beside it.");

    // Damaged after the reading, or gone: said in the panel; no error box.
    WriteBytes("REP00002.gpx", FlightGpxText(flight).substr(0, FlightGpxText(flight).find("<trkpt") + 30));
    Select("REP00002.QVA");
    EXPECT_EQ(m_logbookView.Profiles.back().Message,
              "The flight REP00002.gpx is damaged: its track cannot be read.");
    std::filesystem::remove("REP00001.gpx");
    Select("REP00001.QVA");
    EXPECT_EQ(m_logbookView.Profiles.back().Message.rfind("The flight REP00001.gpx cannot be read: ", 0), 0u)
        << m_logbookView.Profiles.back().Message;
    EXPECT_TRUE(m_desktop.Events().empty()) << m_desktop.Events().front();

    // The next reading sees the .gpx gone, and the panel says so.
    m_logbook->Activated();
    TickUntilRead();
    EXPECT_EQ(m_logbookView.Profiles.back().Message, "REP00001.QVA has no flight recorded beside it.");
}

TEST_F(LogbookPresenterTest, AFolderWithoutReportsSaysSoAndWhereTheyWillBe) {
    for (const Flight& flight : kFlights)
        std::filesystem::remove(flight.file);
    StartWithLogbook();
    OpenAndRead();
    EXPECT_EQ(m_logbookView.Of(LogbookControl::TotalsMemo).Text,
              "There are no reports in this folder yet.\nThe reports you save from the report window will be "
              "here, in\n" +
                  std::filesystem::current_path().string());
    EXPECT_TRUE(m_logbookView.RowNames().empty());

    // The first report saved is a flight like any other.
    WriteBytes("REP00001.QVA", FileBytes(FlightEntries(kFlights[0]), "REP00001.QVA", kFlights[0].date));
    m_logbook->Activated();
    TickUntilRead();
    const std::string totals = m_logbookView.Of(LogbookControl::TotalsMemo).Text;
    EXPECT_EQ(totals.substr(0, totals.find('\n')), "All 1 flight, 1:30 h en route");
}

TEST_F(LogbookPresenterTest, LoadingAsksBeforeItReplacesAReportThatWasNeverSaved) {
    StartWithLogbook();
    OpenAndRead();
    m_mainView.Click(forms::TForm1Button::Button1);
    // Nothing typed since the window was made: loaded without a question.
    Select("REP00001.QVA");
    m_logbookView.Click(LogbookButton::LoadButton);
    EXPECT_EQ(m_desktop.Events(), Names{});
    EXPECT_EQ(m_report->Entries().Aircraft, "Cessna");

    // Typed into, the loaded report is the pilot's work: No keeps it, as typed.
    m_reportView.Type(TForm2Control::Edit7, "99");
    Select("REP00002.QVA");
    m_logbookView.Click(LogbookButton::LoadButton);
    EXPECT_EQ(
        m_desktop.Events(),
        (Names{"question: Load into report window | The report in the window is not saved. Replace it?"}));
    EXPECT_EQ(m_report->Entries().Aircraft, "Cessna");
    EXPECT_EQ(m_report->Entries().Fuel, "99");

    // Yes replaces it.
    m_desktop.QueueYesNo(true);
    m_logbookView.Click(LogbookButton::LoadButton);
    EXPECT_EQ(m_report->Entries().Aircraft, "Dash 8-300");
    EXPECT_EQ(m_desktop.Events().size(), 2u);

    // Saved, the typing is safe in its file: no question.
    m_reportView.Type(TForm2Control::Edit7, "77");
    m_desktop.QueueYesNo(true); // replace REP00002.QVA
    m_reportView.Click(forms::TForm2Button::Button1);
    const std::size_t asked = m_desktop.Events().size();
    Select("REP00001.QVA");
    m_logbookView.Click(LogbookButton::LoadButton);
    EXPECT_EQ(m_desktop.Events().size(), asked) << m_desktop.Events().back();
    EXPECT_EQ(m_report->Entries().Aircraft, "Cessna");
}

TEST_F(LogbookPresenterTest, ANewReportTypedAndCopiedIsSavedAndAskedAboutNoMore) {
    StartWithLogbook();
    OpenAndRead();
    m_mainView.Click(forms::TForm1Button::Button1);
    m_reportView.Type(TForm2Control::Edit7, "55");
    // Copy saves a report without a name first.
    m_numbers.Add(4242);
    m_reportView.Click(forms::TForm2Button::Button3);
    ASSERT_FALSE(m_reportView.Captions.empty());
    ASSERT_NE(ReadBytes(m_reportView.Captions.back()).find("55"), std::string::npos)
        << "saved with the typed fuel";
    const std::size_t asked = m_desktop.Events().size();
    Select("REP00001.QVA");
    m_logbookView.Click(LogbookButton::LoadButton);
    EXPECT_EQ(m_desktop.Events().size(), asked) << m_desktop.Events().back();
    EXPECT_EQ(m_report->Entries().Aircraft, "Cessna");
}

TEST_F(LogbookPresenterTest, TheWindowOpensAtTheSizeThePilotLastGaveIt) {
    StartWithLogbook();
    EXPECT_EQ(m_logbookView.Resizes, Names{}) << "the form's size at a first start";
    m_logbookView.Click(LogbookButton::CloseButton);
    EXPECT_FALSE(std::filesystem::exists(forms::kLogbookWindowFileName)) << "never resized, nothing to keep";
    m_logbookView.Size = {1400, 900};
    m_logbookView.Click(LogbookButton::CloseButton);
    EXPECT_EQ(ReadBytes(forms::kLogbookWindowFileName), "1400\r\n900\r\n");

    m_logbookView.Resizes.clear();
    m_logbook->Start();
    EXPECT_EQ(m_logbookView.Resizes, Names{"1400x900"});

    // A file that makes no sense leaves the window at its form's size.
    const std::string form = std::to_string(forms::LogbookForm::kWindow.ClientWidth);
    const struct {
        const char* bytes;
    } damaged[] = {{""},
                   {"1400\r\n"},
                   {"wide\r\ntall\r\n"},
                   {"200\r\n100\r\n"},
                   {"-1400\r\n900\r\n"},
                   {"99999999\r\n900\r\n"},
                   {"1400 \r\n900\r\n"}};
    for (const auto& file : damaged) {
        WriteBytes(forms::kLogbookWindowFileName, file.bytes);
        m_logbookView.Resizes.clear();
        m_logbook->Start();
        EXPECT_EQ(m_logbookView.Resizes, Names{}) << file.bytes;
    }
    EXPECT_EQ(m_desktop.Events(), Names{});
}

} // namespace
} // namespace pimalorvesta
