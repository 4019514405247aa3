#include "forms/Logbook.h"

#include "common/Desktop.h"
#include "common/FileSystem.h"
#include "common/Integer.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"
#include "forms/PlaceText.h"
#include "forms/Program.h"
#include "forms/ReportWindow.h"
#include "logbook/FlightGpx.h"
#include "logbook/LogbookPlaces.h"
#include "logbook/ReportFolder.h"
#include "logbook/StoredReport.h"

#include <algorithm>
#include <utility>

namespace pimalorvesta::forms {
namespace {

using C = LogbookControl;

// 12345 as "12,345": a logbook's counts run into thousands.
std::string Count(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string Flights(std::size_t number) {
    return Count(number) + (number == 1 ? " flight" : " flights");
}

std::string Hours(const FlightHours& hours) {
    return Flights(hours.Flights) + ", " + FormatHours(hours.Minutes) + " h";
}

std::string GroupName(const std::string& key, const char* unnamed) {
    return key.empty() ? unnamed : key;
}

// "2 files are copies of other reports and count once: REP61236 - Kopie.TXT (of REP61236.TXT), ...",
// naming a handful at most; empty for none.
std::string CopiesLine(const std::vector<ReportCopy>& copies) {
    if (copies.empty())
        return std::string();
    constexpr std::size_t kNamed = 4;
    std::string line = copies.size() == 1
                           ? "1 file is a copy of another report and counts once: "
                           : Count(copies.size()) + " files are copies of other reports and count once: ";
    for (std::size_t i = 0; i < copies.size() && i < kNamed; ++i) {
        line += (i == 0 ? "" : ", ") + DecodeToUtf8(copies[i].Copy->FileName()) + " (of " +
                DecodeToUtf8(copies[i].Original->FileName()) + ")";
    }
    if (copies.size() > kNamed)
        line += " and " + Count(copies.size() - kNamed) + " more";
    return line;
}

} // namespace

ControlStretch LogbookStretch(LogbookControl control) {
    switch (control) {
    case C::FilterLabel:
    case C::FilterEdit:
        return {};
    case C::ProgressLabel:
        return {false, false, true, false};
    case C::FlightTable:
        return {false, false, true, true};
    case C::NotReportsLabel:
    case C::CopiesLabel:
    case C::HoursChart:
        return {false, true, true, false};
    case C::CloseButton:
    case C::MapButton:
    // The flight's panel keeps to the right edge; the chart of hours takes the room beside it.
    case C::ProfileLabel:
    case C::FlightProfile:
        return {true, true, false, false};
    case C::ShowButton:
    case C::CopyButton:
    case C::SendButton:
    case C::LoadButton:
    case C::CsvButton:
    case C::NavmapButton:
    case C::GpxButton:
    case C::KmlButton:
    case C::TotalsLabel:
    case C::TotalsMemo:
    case C::ChartLabel:
        return {false, true, false, false};
    }
    return {};
}

ControlStretch MapWindowStretch(FlightMapControl control) {
    switch (control) {
    case FlightMapControl::Map:
        return {false, false, true, true};
    case FlightMapControl::SaveMapButton:
    case FlightMapControl::CloseButton:
        return {true, true, false, false};
    }
    return {};
}

ControlPlace StretchedPlace(const ControlPlace& formPlace, const ControlStretch& stretch, int grownX,
                            int grownY) {
    ControlPlace place = formPlace;
    if (stretch.MoveRight)
        place.X += grownX;
    if (stretch.MoveDown)
        place.Y += grownY;
    if (stretch.Widen)
        place.Width += grownX;
    if (stretch.Heighten)
        place.Height += grownY;
    return place;
}

LogbookPresenter::LogbookPresenter(LogbookView& view, OtherWindows& windows, Desktop& desktop,
                                   std::string folder, TodayFunction today,
                                   std::chrono::milliseconds quietReading, WhileFileIsOpen whileOpen)
    : m_view(view), m_windows(windows), m_desktop(desktop), m_folder(std::move(folder)),
      m_today(std::move(today)), m_quietReading(quietReading), m_reader(m_folder, std::move(whileOpen)) {}

void LogbookPresenter::Start() {
    m_view.ShowSortOrder(m_sortColumn, m_ascending);
    Refresh();
    m_view.Focus(C::FilterEdit);
    // A size file that cannot be read or makes no sense leaves the window at its form's size.
    RunGuarded(m_desktop, [this] {
        if (!FileIsPresent(kLogbookWindowFileName))
            return;
        const std::vector<std::string> lines = ReadTextLines(kLogbookWindowFileName);
        const int width = IntegerOrDefault(LineOrEmpty(lines, 0), 0);
        const int height = IntegerOrDefault(LineOrEmpty(lines, 1), 0);
        // Larger than any screen is a damaged file, not a pilot's choice.
        constexpr int kLargest = 20000;
        if (width >= LogbookForm::kWindow.ClientWidth && height >= LogbookForm::kWindow.ClientHeight &&
            width <= kLargest && height <= kLargest)
            m_view.ResizeWindow({width, height});
    });
}

void LogbookPresenter::Open() {
    RunGuarded(m_desktop, [this] {
        m_view.ShowWindow();
        m_shownOnce = true;
        StartReading();
    });
}

void LogbookPresenter::Activated() {
    RunGuarded(m_desktop, [this] {
        if (m_shownOnce)
            StartReading();
    });
}

void LogbookPresenter::StartReading() {
    if (m_reading)
        return;
    m_reader.Start();
    m_reading = true;
    m_readingSince = std::chrono::steady_clock::now();
    m_view.StartTicking(kTickMilliseconds);
}

void LogbookPresenter::Tick() {
    RunGuarded(m_desktop, [this] {
        TakeTracks();
        if (!m_reading)
            return;
        LogbookProgress progress = m_reader.Take();
        // The first reading shows its rows as they come. A reading again, which takes the unchanged
        // files from memory, keeps the rows shown until it is through, so the table does not empty and
        // fill again under the pilot's eyes.
        if (progress.Restarted) {
            m_incoming.clear();
            m_replacing = !m_rows.empty();
            if (!m_replacing)
                m_rows.clear();
        }
        std::vector<LogbookEntryPointer>& arriving = m_replacing ? m_incoming : m_rows;
        arriving.insert(arriving.end(), std::make_move_iterator(progress.Rows.begin()),
                        std::make_move_iterator(progress.Rows.end()));
        bool changed = !m_replacing && (progress.Restarted || !progress.Rows.empty());
        if (progress.Finished && m_replacing) {
            m_rows = std::move(m_incoming);
            m_incoming.clear();
            m_replacing = false;
            changed = true;
        }
        if (changed && !m_replacing)
            FindRowCopies();
        if (progress.Finished) {
            m_reading = false;
            if (!m_waitingForTracks)
                m_view.StopTicking();
            m_view.SetText(C::ProgressLabel, Utf8Text{});
            std::string line = NotReportsLine(progress.NotReports);
            if (!progress.Error.empty())
                line = "The folder cannot be read: " + DecodeToUtf8(progress.Error);
            m_readOnce = true;
            m_folderUnreadable = !progress.Error.empty();
            m_view.SetText(C::NotReportsLabel, Utf8Text{line});
            m_view.SetText(C::CopiesLabel, Utf8Text{m_copiesLine});
        } else if (std::chrono::steady_clock::now() - m_readingSince >= m_quietReading) {
            m_view.SetText(C::ProgressLabel, Utf8Text{progress.FilesTotal == 0
                                                          ? "Reading the folder..."
                                                          : "Reading " + Count(progress.FilesDone) + " of " +
                                                                Count(progress.FilesTotal) + " files..."});
        }
        if (changed || progress.Finished)
            Refresh();
    });
}

void LogbookPresenter::FindRowCopies() {
    std::vector<const LogbookEntry*> rows;
    rows.reserve(m_rows.size());
    for (const LogbookEntryPointer& row : m_rows)
        rows.push_back(row.get());
    const std::vector<ReportCopy> copies = FindCopies(rows);
    m_copies.clear();
    for (const ReportCopy& copy : copies)
        m_copies.insert(copy.Copy);
    m_copiesLine = CopiesLine(copies);
}

void LogbookPresenter::Refresh() {
    const LogbookFilter filter(m_view.Text(C::FilterEdit).Bytes);
    m_shown.clear();
    for (const LogbookEntryPointer& row : m_rows) {
        if (m_copies.count(row.get()) == 0 && filter.Matches(*row))
            m_shown.push_back(row.get());
    }
    SortRows(m_shown, m_sortColumn, m_ascending);
    m_view.ShowRows(m_shown);
    // The selection follows its flight wherever the new order puts it.
    if (!m_selectedFile.empty()) {
        const auto kept = std::find_if(m_shown.begin(), m_shown.end(), [this](const LogbookEntry* row) {
            return row->FileName() == m_selectedFile;
        });
        if (kept != m_shown.end())
            m_view.SelectRow(static_cast<std::size_t>(kept - m_shown.begin()));
    }
    UpdateProfile();
    // While the rows pour in, the totals and the chart follow a few times a second: worked out at every
    // tick over thousands of rows, they would hold the window up.
    const auto now = std::chrono::steady_clock::now();
    if (!m_reading || now - m_totalsShownAt >= kTotalsWhileReading) {
        ShowTotals();
        m_view.ShowChart(HoursPerMonth(m_shown, m_today()));
        UpdateMap();
        m_totalsShownAt = now;
    }
    EnableActions();
}

void LogbookPresenter::ShowTotals() {
    if (m_rows.empty() && m_readOnce && !m_folderUnreadable) {
        std::string folder = AbsoluteName(m_folder);
        // The folder itself, not "." in it; a drive's root keeps its separator.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
               folder[folder.size() - 2] != ':')
            folder.pop_back();
        m_view.SetText(C::TotalsMemo,
                       Utf8Text{"There are no reports in this folder yet.\nThe reports you save from "
                                "the report window will be here, in\n" +
                                DecodeToUtf8(folder)});
        return;
    }
    const LogbookTotals totals = ComputeTotals(m_shown);
    std::string text = (m_shown.size() == m_rows.size() - m_copies.size() ? "All " : "Shown: ") +
                       Hours(totals.All) + " en route";
    std::string missing;
    if (totals.All.FlightsWithoutTime > 0)
        missing = Flights(totals.All.FlightsWithoutTime) + " without a time en route";
    if (totals.FlightsWithoutDate > 0)
        missing += (missing.empty() ? "" : ", ") + Flights(totals.FlightsWithoutDate) + " without a date";
    if (!missing.empty())
        text += "\n  (" + missing + ")";
    // Only a logbook with flights recorded beside their reports has this line.
    if (const FlownTotals& flown = totals.Flown; flown.Flights > 0)
        text += "\nRecorded: " + Flights(flown.Flights) + ", air " + FormatSecondsAsHours(flown.AirSeconds) +
                " h, block " + FormatSecondsAsHours(flown.BlockSeconds) + " h, " +
                NauticalMilesText(flown.DistanceNm) + " flown";
    text += PlaceTotalsText(ComputePlaceTotals(m_shown));
    text += "\nBy aircraft";
    for (const auto& [aircraft, hours] : totals.ByAircraft)
        text += "\n  " + GroupName(aircraft, "(no aircraft)") + ": " + Hours(hours);
    text += "\nBy airline";
    for (const auto& [airline, hours] : totals.ByAirline)
        text += "\n  " + GroupName(airline, "(no airline)") + ": " + Hours(hours);
    // The latest first: the pilot looks for this year and this month.
    text += "\nBy year";
    for (auto year = totals.ByYear.rbegin(); year != totals.ByYear.rend(); ++year)
        text += "\n  " + std::to_string(year->first) + ": " + Hours(year->second);
    text += "\nBy month";
    for (auto month = totals.ByMonth.rbegin(); month != totals.ByMonth.rend(); ++month)
        text += "\n  " + MonthName(month->first) + ": " + Hours(month->second);
    m_view.SetText(C::TotalsMemo, Utf8Text{text});
}

void LogbookPresenter::EnableActions() {
    const bool selected = Selected() != nullptr;
    for (const C action : {C::ShowButton, C::CopyButton, C::SendButton, C::LoadButton})
        m_view.Enable(action, selected);
    for (const C action : {C::CsvButton, C::NavmapButton, C::GpxButton, C::KmlButton})
        m_view.Enable(action, !m_shown.empty());
}

const LogbookEntry* LogbookPresenter::Selected() const {
    const std::optional<std::size_t> row = m_view.SelectedRow();
    if (!row || *row >= m_shown.size())
        return nullptr;
    return m_shown[*row];
}

std::string LogbookPresenter::PathOf(const LogbookEntry& entry) const {
    return PathInFolder(m_folder, entry.FileName());
}

void LogbookPresenter::SortBy(LogbookColumn column) {
    RunGuarded(m_desktop, [&] {
        // A new column starts with its natural order: the latest dates and the longest times first.
        if (column == m_sortColumn)
            m_ascending = !m_ascending;
        else
            m_ascending = !ColumnFacts(column).LargestFirst;
        m_sortColumn = column;
        m_view.ShowSortOrder(m_sortColumn, m_ascending);
        Refresh();
    });
}

void LogbookPresenter::SelectionChanged() {
    const LogbookEntry* selected = Selected();
    m_selectedFile = selected == nullptr ? std::string() : selected->FileName();
    EnableActions();
    UpdateMap();
    UpdateProfile();
}

void LogbookPresenter::UpdateProfile() {
    const LogbookEntry* selected = Selected();
    const std::string file = selected == nullptr ? std::string() : selected->FileName();
    const std::shared_ptr<const GpxSummary> flight = selected == nullptr ? nullptr : selected->SharedFlight();
    // The track is read again only for another flight, or when its .gpx changed.
    if (m_profileShown && file == m_profiledFile && flight == m_profiledFlight)
        return;
    m_profileShown = true;
    m_profiledFile = file;
    m_profiledFlight = flight;
    m_view.ShowProfile(ProfileOfSelected());
}

FlightProfile LogbookPresenter::ProfileOfSelected() const {
    const LogbookEntry* selected = Selected();
    if (selected == nullptr)
        return ProfileMessage(kNoFlightSelected);
    const std::string file = DecodeToUtf8(selected->FileName());
    if (selected->Flight() == nullptr)
        return ProfileMessage(file + " has no flight recorded beside it.");
    // The whole track of this one flight, read as the selection comes to it; what goes wrong is said
    // here in the panel, since the rest of the logbook is as good as before.
    const std::string gpx = GpxNameFor(selected->FileName());
    const FolderFileRead read = ReadFolderFile(PathInFolder(m_folder, gpx), kLargestFlightFile);
    if (read.Result != FileReadResult::Read)
        return ProfileMessage("The flight " + DecodeToUtf8(gpx) + " cannot be read: " + WhyNotRead(read) +
                              ".");
    const std::optional<GpxFlight> flight = ParseFlightGpx(read.Bytes);
    if (!flight)
        return ProfileMessage("The flight " + DecodeToUtf8(gpx) + " is damaged: its track cannot be read.");
    return ProfileOf(*flight);
}

void LogbookPresenter::UpdateMap() {
    if (m_view.MapShown())
        ShowMap();
}

void LogbookPresenter::ShowMap() {
    m_view.ShowMap(MapFlights());
    m_mapShownAt = std::chrono::steady_clock::now();
    m_tracksArrived = false;
    // The tracks still being read come in on the window's timer.
    if (m_tracks.Busy() && !m_waitingForTracks) {
        m_waitingForTracks = true;
        if (!m_reading)
            m_view.StartTicking(kTickMilliseconds);
    }
}

void LogbookPresenter::TakeTracks() {
    if (!m_waitingForTracks)
        return;
    const bool busy = m_tracks.Busy();
    m_tracksArrived = m_tracks.Arrived() || m_tracksArrived;
    if (!busy) {
        m_waitingForTracks = false;
        if (!m_reading)
            m_view.StopTicking();
    }
    // Thousands of tracks come in over seconds: the map follows a few times a second, and once more
    // when the last is in.
    if (m_tracksArrived && (!busy || std::chrono::steady_clock::now() - m_mapShownAt >= kTotalsWhileReading))
        UpdateMap();
}

std::vector<flightmap::MapFlight> LogbookPresenter::MapFlights() const {
    const LogbookEntry* selected = Selected();
    std::vector<flightmap::MapFlight> flights;
    for (const LogbookEntry* row : m_shown) {
        const FlightRoute route = RouteOf(*row);
        if (!route.DistanceNm)
            continue;
        const places::Airport& from = *route.From.airport;
        const places::Airport& to = *route.To.airport;
        flights.push_back({{{from.latitude, from.longitude}, from.ident},
                           {{to.latitude, to.longitude}, to.ident},
                           row == selected,
                           // Only a flight whose .gpx the logbook found has a track to read.
                           row->Flight() != nullptr ? m_tracks.Find(PathOf(*row), *row->Flight()) : nullptr});
    }
    return flights;
}

void LogbookPresenter::SaveMapPicture() {
    RunGuarded(m_desktop, [this] {
        const std::optional<std::string> name = m_desktop.AskSaveFileName(
            "Save map as picture", "logbook-map.png", "PNG pictures (*.png)", AbsoluteName(m_folder));
        if (!name || name->empty())
            return;
        const std::string png = m_view.MapPicturePng();
        if (CreateFileBytesIfAbsent(*name, png))
            return;
        if (m_desktop.AskYesNo("Save map as picture",
                               "\"" + AbsoluteName(*name) +
                                   "\" already exists.\nReplace it with this picture?"))
            ReplaceFileBytes(*name, png);
    });
}

void LogbookPresenter::RowActivated() {
    RunGuarded(m_desktop, [this] { ShowReport(); });
}

void LogbookPresenter::Click(LogbookButton button) {
    RunGuarded(m_desktop, [&] {
        const LogbookEntry* selected = Selected();
        switch (button) {
        case LogbookButton::ShowButton:
            ShowReport();
            break;
        case LogbookButton::CopyButton:
            if (selected != nullptr)
                CopyStoredReport(PathOf(*selected), m_desktop);
            break;
        case LogbookButton::SendButton:
            if (selected != nullptr)
                SendStoredReport(PathOf(*selected), m_desktop);
            break;
        case LogbookButton::LoadButton:
            LoadIntoReportWindow();
            break;
        case LogbookButton::CsvButton:
            ExportShown(LogbookExportKind::Spreadsheet);
            break;
        case LogbookButton::NavmapButton:
            ExportShown(LogbookExportKind::LittleNavmap);
            break;
        case LogbookButton::GpxButton:
            ExportForMaps(false);
            break;
        case LogbookButton::KmlButton:
            ExportForMaps(true);
            break;
        case LogbookButton::MapButton:
            ShowMap();
            break;
        case LogbookButton::CloseButton:
            CloseRequested();
            break;
        }
    });
}

void LogbookPresenter::ShowReport() {
    if (const LogbookEntry* selected = Selected())
        m_view.ShowReportText(Utf8Text{DecodeToUtf8(selected->FileName())},
                              Utf8Text{StoredReportText(PathOf(*selected))});
}

void LogbookPresenter::LoadIntoReportWindow() {
    const LogbookEntry* selected = Selected();
    ReportWindowPresenter* report = m_windows.ReportWindow();
    if (selected == nullptr || report == nullptr)
        return;
    if (report->HoldsUnsavedChanges() &&
        !m_desktop.AskYesNo("Load into report window", "The report in the window is not saved. Replace it?"))
        return;
    // What the file holds now, not what it held when the logbook read it.
    report->LoadReport(ReadStoredReport(PathOf(*selected)), PathOf(*selected));
}

void LogbookPresenter::ExportShown(LogbookExportKind kind) {
    if (m_shown.empty())
        return;
    const bool littleNavmap = kind == LogbookExportKind::LittleNavmap;
    const std::string what = littleNavmap ? "for Little Navmap" : "as a spreadsheet";
    const std::optional<std::string> name =
        m_desktop.AskSaveFileName("Export " + Flights(m_shown.size()) + " " + what,
                                  littleNavmap ? "logbook-littlenavmap.csv" : "logbook.csv",
                                  "CSV files (*.csv)", AbsoluteName(m_folder));
    if (!name || name->empty())
        return;
    const LogbookExport exported = ExportRecords(kind, m_shown);
    if (CreateExportFile(*name, exported.Records) == ExportWrite::NameTaken) {
        const std::string question =
            "\"" + AbsoluteName(*name) + "\" already exists.\nReplace it with this export?";
        if (!m_desktop.AskYesNo("Export Logbook", question))
            return;
        ReplaceExportFile(*name, exported.Records);
    }
    std::string message = Flights(m_shown.size() - exported.LeftOut) + " exported to " + *name + ".";
    if (exported.LeftOut > 0)
        message += "\n" + Flights(exported.LeftOut) +
                   " without a departure or a destination were left out: Little Navmap takes no such flight.";
    m_desktop.ShowMessage(message);
}

void LogbookPresenter::ExportForMaps(bool kml) {
    if (m_shown.empty())
        return;
    const std::optional<std::string> name =
        m_desktop.AskSaveFileName("Export " + Flights(m_shown.size()) + (kml ? " as KML" : " as GPX"),
                                  kml ? "logbook.kml" : "logbook.gpx",
                                  kml ? "KML files (*.kml)" : "GPX files (*.gpx)", AbsoluteName(m_folder));
    if (!name || name->empty())
        return;
    // The tracks are read as the export is written, each beside its report.
    const RecordedFlightOf recorded = [this](const LogbookEntry& row) {
        return row.Flight() != nullptr ? ReadRecordedFlight(PathOf(row)) : std::nullopt;
    };
    const MapExport map = kml ? LogbookKmlRecords(m_shown, recorded) : LogbookGpxRecords(m_shown, recorded);
    if (CreateExportFile(*name, map.Records) == ExportWrite::NameTaken) {
        const std::string question =
            "\"" + AbsoluteName(*name) + "\" already exists.\nReplace it with this export?";
        if (!m_desktop.AskYesNo("Export Logbook", question))
            return;
        ReplaceExportFile(*name, map.Records);
    }
    std::string message = Flights(m_shown.size() - map.LeftOut) + " exported to " + *name + ".";
    if (map.Tracks > 0)
        message +=
            "\n" + Count(map.Tracks) +
            (map.Tracks == 1 ? " of them with its recorded track." : " of them with their recorded tracks.");
    if (map.LeftOut > 0)
        message += "\n" + Flights(map.LeftOut) +
                   " whose departure or destination is not a known airport, and not recorded, were left out.";
    m_desktop.ShowMessage(message);
}

void LogbookPresenter::TextChanged(LogbookEdit field) {
    RunGuarded(m_desktop, [&] {
        switch (field) {
        case LogbookEdit::FilterEdit:
            Refresh();
            break;
        }
    });
}

void LogbookPresenter::ArrowChanged(LogbookScrollBar control, int /*position*/) {
    switch (control) {} // the logbook has no arrow controls
}

void LogbookPresenter::CloseRequested() {
    RunGuarded(m_desktop, [this] {
        if (m_reading) {
            m_reader.Cancel();
            m_incoming.clear();
            m_replacing = false;
            m_reading = false;
            if (!m_waitingForTracks)
                m_view.StopTicking();
            m_view.SetText(C::ProgressLabel, Utf8Text{});
        }
        m_shownOnce = false;
        const LogbookWindowSize size = m_view.WindowSize();
        m_view.HideWindow();
        // The size the pilot gave the window, for the next run; an unchanged one is not written again.
        if (size.Width <= 0 || size.Height <= 0)
            return;
        const std::vector<std::string> lines{std::to_string(size.Width), std::to_string(size.Height)};
        // A pilot who never resized the window finds no file of it in the folder.
        const bool formSize = size.Width == LogbookForm::kWindow.ClientWidth &&
                              size.Height == LogbookForm::kWindow.ClientHeight;
        if (FileIsPresent(kLogbookWindowFileName) ? ReadTextLines(kLogbookWindowFileName) != lines
                                                  : !formSize)
            ReplaceTextFile(kLogbookWindowFileName, lines);
    });
}

} // namespace pimalorvesta::forms
