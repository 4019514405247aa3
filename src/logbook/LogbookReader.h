#pragma once

#include "logbook/LogbookEntry.h"
#include "logbook/ReportFolder.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pimalorvesta {

// A file that was looked at for a report and holds none.
struct NotAReport {
    std::string Name;
    std::string Why; // empty when it was read and is simply no report, else as WhyNotRead says
};

// What the reading brought since the window last asked.
struct LogbookProgress {
    bool Restarted = false;                // a new reading began: the rows below replace all rows so far
    std::vector<LogbookEntryPointer> Rows; // the reports read since the last Take
    std::size_t FilesDone = 0;             // files looked at so far
    std::size_t FilesTotal = 0;            // files to look at; 0 until the folder is listed
    bool Finished = false;
    // With Finished: the files named like reports that hold none, by name, and how many files of
    // other names hold none (an export, a picture: nothing the pilot needs to hear about).
    std::vector<NotAReport> NotReports;
    std::size_t OtherFiles = 0;
    std::string Error; // with Finished: why the folder itself could not be read
};

// Reads every report of a folder on a thread of its own, so the window stays responsive, and hands
// the rows over in batches: the window asks with Take as often as it likes, and each call returns
// what was read since the last one. A reading started again looks only at files whose size, time or
// identity changed since they were read; the others come back from memory at once.
// A report's flight as flown, "<report name>.gpx" beside it (GpxNameFor), is read with it: only its
// summary, only when the listing holds it, and again only when it changed. Such a file is never a
// report itself, and one that cannot be read or holds no flight leaves its report without one.
class LogbookReader {
public:
    // whileOpen is the test seam of ReadFolderFile.
    explicit LogbookReader(std::string folder, WhileFileIsOpen whileOpen = {});
    ~LogbookReader();
    LogbookReader(const LogbookReader&) = delete;
    LogbookReader& operator=(const LogbookReader&) = delete;

    const std::string& Folder() const { return m_folder; }

    // Starts reading the folder, stopping a reading that is still under way first.
    void Start();
    // Stops the reading after the file it reads now; returns once it has stopped. A cancelled reading
    // never reports Finished; what it read is kept for the next one.
    void Cancel();
    bool Reading() const;
    LogbookProgress Take();

private:
    struct Known {
        FileStamp Stamp;
        LogbookEntryPointer Entry; // null when the file holds no report
        std::string Why;
    };
    struct KnownFlight {
        FileStamp Stamp;
        std::shared_ptr<const GpxSummary> Summary; // null when the file holds no flight
    };
    using Flights = std::unordered_map<std::string, KnownFlight>;
    using FlightFiles = std::unordered_map<std::string, const FolderItem*>;

    // The summary of the report's .gpx when the listing holds one, kept in known for the next reading.
    std::shared_ptr<const GpxSummary> FlightOf(const std::string& reportName, const FlightFiles& files,
                                               Flights& known);
    LogbookEntryPointer WithItsFlight(const LogbookEntryPointer& entry, const FlightFiles& files,
                                      Flights& known);

    void Read();
    void Publish(const LogbookEntryPointer& entry);
    void Finish(std::vector<NotAReport> notReports, std::size_t otherFiles, std::string error);

    std::string m_folder;
    WhileFileIsOpen m_whileOpen;
    // Touched only by the reading thread while it runs, and by Start once it has stopped.
    std::unordered_map<std::string, Known> m_known;
    Flights m_flights;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};

    mutable std::mutex m_mutex;
    LogbookProgress m_pending;
    bool m_reading = false;
};

// True for the names the program gives reports, "REP" + digits + a suffix, and for any name with a
// report's suffix: .TXT, .QVA, .QVE or .QVP, in any letter case.
bool NamedLikeReport(const std::string& name);

// The one line the window shows about them: "2 files are not reports: REP00001.TXT, REP00002.TXT
// (it is a folder)", in UTF-8, naming at most a handful; empty when there are none.
std::string NotReportsLine(const std::vector<NotAReport>& notReports);

} // namespace pimalorvesta
