#pragma once

#include "forms/ControlFacts.h"
#include "forms/FlightMap.h"
#include "forms/FlightProfile.h"
#include "forms/FormView.h"
#include "forms/LogbookControls.h"
#include "logbook/LogbookExport.h"
#include "logbook/LogbookReader.h"
#include "logbook/LogbookTable.h"
#include "logbook/LogbookTotals.h"
#include "logbook/LogbookTracks.h"
#include "report/ReportLayout.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pimalorvesta {

class Desktop;

namespace forms {

class OtherWindows;

// What the selected flight's panel says while no flight is selected.
inline constexpr const char* kNoFlightSelected =
    "Select a flight to see its altitude profile and its landing.";
// A flight's .gpx is read whole for its profile up to this size; a 15-hour track is a few megabytes.
inline constexpr std::size_t kLargestFlightFile = 64 * 1024 * 1024;

// The logbook window's size in the units of its form (pixels at 96 dpi).
struct LogbookWindowSize {
    int Width = 0;
    int Height = 0;
};

// The logbook window's own settings file in the working folder, two lines: the width and the height
// the pilot last gave the window. The pilot's data and report files keep their names and contents.
inline constexpr const char* kLogbookWindowFileName = "logbookwindow.dat";

// How a control follows the window when the pilot makes it larger than its form: the table takes the
// room, what lies below it moves down, what ends at the right edge moves or grows with it.
struct ControlStretch {
    bool MoveRight = false;
    bool MoveDown = false;
    bool Widen = false;
    bool Heighten = false;
};
ControlStretch LogbookStretch(LogbookControl control);
// The place of a control of the form in a window grown by grownX and grownY over the form's size;
// every figure in the same units.
ControlPlace StretchedPlace(const ControlPlace& formPlace, const ControlStretch& stretch, int grownX,
                            int grownY);

// The pilot's actions in the logbook window: those on its form's controls, and those on the table, the
// map window and the window as a whole, which the form does not list.
class LogbookEvents : public FormEvents<LogbookForm> {
public:
    // The window became the active one.
    virtual void Activated() = 0;
    // The window's timer, as StartTicking set it going.
    virtual void Tick() = 0;
    // A click on a column's header.
    virtual void SortBy(LogbookColumn column) = 0;
    // The pilot selected another row, or none; not when the view changed the rows or the selection
    // itself.
    virtual void SelectionChanged() = 0;
    // A double click or Enter on a row.
    virtual void RowActivated() = 0;
    // The map window's "Save map as picture...".
    virtual void SaveMapPicture() = 0;
};

// The logbook window as its presenter sees it. The texts this presenter sets are made for showing and
// are UTF-8; the table, the chart and the report text window are the view's own controls.
class LogbookView : public FormView<LogbookControl> {
public:
    // Hands the pilot's actions in the window to events from now on.
    virtual void Listen(LogbookEvents& events) = 0;
    // The table shows these rows in this order; the view asks CellText of the cells it draws, and
    // forgets its selection. Its columns are the logbook's table of columns (ColumnSpec).
    virtual void ShowRows(const std::vector<const LogbookEntry*>& rows) = 0;
    // The column the table is sorted by, shown in its header.
    virtual void ShowSortOrder(LogbookColumn column, bool ascending) = 0;
    // The selected row's place in the rows last shown, or nothing.
    virtual std::optional<std::size_t> SelectedRow() const = 0;
    virtual void SelectRow(std::size_t row) = 0;
    // The chart of hours per month draws these bars, oldest first, as LayOutHoursChart lays them out
    // in its area.
    virtual void ShowChart(const std::vector<MonthBar>& bars) = 0;
    // The selected flight's panel draws this profile, as LayOutFlightProfile lays it out in its area.
    virtual void ShowProfile(const FlightProfile& profile) = 0;
    // The map of these flights in a window of its own, opened or brought up to date; the window lays
    // the map out (LayOutFlightMap) at its own size and has "Save map as picture...", which calls
    // SaveMapPicture.
    virtual void ShowMap(const std::vector<flightmap::MapFlight>& flights) = 0;
    virtual bool MapShown() const = 0;
    // The map as its window shows it now, as the bytes of a PNG picture.
    virtual std::string MapPicturePng() const = 0;
    // A report file's text as written, shown decoded, in a window of its own.
    virtual void ShowReportText(const Utf8Text& title, const Utf8Text& text) = 0;
    // Calls the listener's Tick about every interval milliseconds until StopTicking.
    virtual void StartTicking(int intervalMilliseconds) = 0;
    virtual void StopTicking() = 0;
    // The window's size as the pilot left it, and a size to give it; never smaller than its form.
    virtual LogbookWindowSize WindowSize() const = 0;
    virtual void ResizeWindow(const LogbookWindowSize& size) = 0;
};

// The logbook: every report file of the working folder as a flight, newest first, with a filter, the
// totals of the flights shown and a chart of their hours in the last 24 months. The folder is read on a
// thread of its own; the window takes the rows as they come. Opening the window again reads only the
// files that changed.
class LogbookPresenter : public LogbookEvents {
public:
    // How often the window takes what the reading brought, and how long a reading runs before the
    // window says how far it is.
    static constexpr int kTickMilliseconds = 40;
    static constexpr std::chrono::milliseconds kQuietReading{300};
    static constexpr std::chrono::milliseconds kTotalsWhileReading{500};

    // whileOpen is the reading's test seam (ReadFolderFile).
    LogbookPresenter(LogbookView& view, OtherWindows& windows, Desktop& desktop, std::string folder = ".",
                     TodayFunction today = SystemToday,
                     std::chrono::milliseconds quietReading = kQuietReading, WhileFileIsOpen whileOpen = {});

    // The creation sequence: the sort order shown, the actions waiting for a flight, the window at the
    // size the pilot last gave it.
    void Start();

    // The main window's "Logbook": shows the window and reads the folder again.
    void Open();
    // The window became the active one again, perhaps after a report was saved meanwhile: reads the
    // folder again, which costs a look at each file and a read of the changed ones only.
    void Activated() override;

    // Takes what the reading brought since the last tick and shows it.
    void Tick() override;

    // A click on a column's header: sorts by it, the other way round when it sorts by it already.
    void SortBy(LogbookColumn column) override;
    void SelectionChanged() override;
    // The map window's "Save map as picture...": asks where, and writes the map as a PNG picture.
    void SaveMapPicture() override;
    // The flights shown whose airports are known, the selected one marked, as the map draws them, each
    // with its recorded track once that is read (off the window's thread: the map shows the arcs
    // first and the tracks as they come in).
    std::vector<flightmap::MapFlight> MapFlights() const;
    // A double click or Enter on a row: shows the report as written.
    void RowActivated() override;

    void Click(LogbookButton button) override;
    void TextChanged(LogbookEdit field) override;
    void ArrowChanged(LogbookScrollBar control, int position) override;
    // Close and the close box stop the reading, hide the window and keep its size for the next run.
    void CloseRequested() override;

    bool Reading() const { return m_reading; }

private:
    void StartReading();
    void FindRowCopies();
    void Refresh();
    void ShowTotals();
    const LogbookEntry* Selected() const;
    std::string PathOf(const LogbookEntry& entry) const;
    void ShowReport();
    void LoadIntoReportWindow();
    // Asks where to, writes the flights shown, and asks before it replaces a file.
    void ExportShown(LogbookExportKind kind);
    // The routes of the flights shown whose airports are known, as KML or GPX.
    void ExportForMaps(bool kml);
    void UpdateMap();
    void ShowMap();
    void TakeTracks();
    // The selected flight's profile, shown again only when the selection or its .gpx changed.
    void UpdateProfile();
    FlightProfile ProfileOfSelected() const;
    void EnableActions();

    LogbookView& m_view;
    OtherWindows& m_windows;
    Desktop& m_desktop;
    std::string m_folder;
    TodayFunction m_today;
    std::chrono::milliseconds m_quietReading;
    LogbookReader m_reader;
    std::vector<LogbookEntryPointer> m_rows;
    std::vector<LogbookEntryPointer> m_incoming; // a reading again, until it is through
    bool m_replacing = false;
    std::vector<const LogbookEntry*> m_shown;
    std::unordered_set<const LogbookEntry*> m_copies; // of m_rows
    std::string m_copiesLine;
    bool m_readOnce = false;
    bool m_folderUnreadable = false;
    LogbookColumn m_sortColumn = LogbookColumn::Date;
    bool m_ascending = false;
    std::string m_selectedFile;
    bool m_profileShown = false;
    std::string m_profiledFile;
    std::shared_ptr<const GpxSummary> m_profiledFlight;
    bool m_reading = false;
    bool m_shownOnce = false; // and not closed since
    std::chrono::steady_clock::time_point m_totalsShownAt;
    std::chrono::steady_clock::time_point m_readingSince;
    // What the map knows of the flights' tracks; looking one up is no change of the logbook's state.
    mutable RecordedTracks m_tracks;
    bool m_waitingForTracks = false; // the timer runs for tracks still being read
    bool m_tracksArrived = false;    // and some came in since the map was last drawn
    std::chrono::steady_clock::time_point m_mapShownAt;
};

} // namespace forms
} // namespace pimalorvesta
