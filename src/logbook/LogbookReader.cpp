#include "logbook/LogbookReader.h"

#include "common/AsciiCase.h"
#include "common/DiagnosticLog.h"
#include "common/Digits.h"
#include "common/Errors.h"
#include "common/TextEncoding.h"
#include "common/TextFile.h"
#include "logbook/StoredReport.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace pimalorvesta {

namespace {

// The program's own files share the folder with the reports and are never reports themselves.
constexpr const char* kOwnFiles[] = {"pilot.dat", "planes.dat", "airline.dat", "background.bmp"};
constexpr const char* kReportSuffixes[] = {".txt", ".qva", ".qve", ".qvp"};
constexpr std::size_t kNamesInLine = 5;

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "." + file name + "." + six hexadecimal digits + ".tmp": a save under way, or one that was killed.
bool IsSaveTemporary(const std::string& name) {
    constexpr std::size_t kTail = 11; // ".xxxxxx.tmp"
    if (name.size() < 1 + 1 + kTail || name.front() != '.' || !EndsWith(name, ".tmp"))
        return false;
    const std::size_t dot = name.size() - kTail;
    if (name[dot] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end() - 4,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsFlightName(const std::string& name) {
    return EndsWith(AsciiLowered(name), ".gpx");
}

bool IsOwnFile(const std::string& name) {
    const std::string lowered = AsciiLowered(name);
    return std::any_of(std::begin(kOwnFiles), std::end(kOwnFiles),
                       [&lowered](const char* own) { return lowered == own; }) ||
           IsSaveTemporary(name);
}

} // namespace

bool NamedLikeReport(const std::string& name) {
    const std::string lowered = AsciiLowered(name);
    if (std::any_of(std::begin(kReportSuffixes), std::end(kReportSuffixes),
                    [&lowered](const char* suffix) { return EndsWith(lowered, suffix); }))
        return true;
    return lowered.size() > 3 && lowered.compare(0, 3, "rep") == 0 && IsAsciiDigit(lowered[3]);
}

std::string NotReportsLine(const std::vector<NotAReport>& notReports) {
    if (notReports.empty())
        return std::string();
    std::string line = notReports.size() == 1
                           ? "1 file is not a report: "
                           : std::to_string(notReports.size()) + " files are not reports: ";
    const std::size_t named = std::min(notReports.size(), kNamesInLine);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            line += ", ";
        line += DecodeToUtf8(notReports[i].Name);
        if (!notReports[i].Why.empty())
            line += " (" + notReports[i].Why + ")";
    }
    if (named < notReports.size())
        line += " and " + std::to_string(notReports.size() - named) + " more";
    return line;
}

LogbookReader::LogbookReader(std::string folder, WhileFileIsOpen whileOpen)
    : m_folder(std::move(folder)), m_whileOpen(std::move(whileOpen)) {}

LogbookReader::~LogbookReader() {
    Cancel();
}

void LogbookReader::Start() {
    Cancel();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = LogbookProgress();
        m_pending.Restarted = true;
        m_reading = true;
    }
    m_cancel = false;
    m_thread = std::thread([this] { Read(); });
}

void LogbookReader::Cancel() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_reading = false;
}

bool LogbookReader::Reading() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_reading;
}

LogbookProgress LogbookReader::Take() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    LogbookProgress taken = std::move(m_pending);
    m_pending = LogbookProgress();
    m_pending.FilesDone = taken.FilesDone;
    m_pending.FilesTotal = taken.FilesTotal;
    return taken;
}

void LogbookReader::Publish(const LogbookEntryPointer& entry) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (entry)
        m_pending.Rows.push_back(entry);
    ++m_pending.FilesDone;
}

void LogbookReader::Finish(std::vector<NotAReport> notReports, std::size_t otherFiles, std::string error) {
    std::sort(notReports.begin(), notReports.end(),
              [](const NotAReport& a, const NotAReport& b) { return a.Name < b.Name; });
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.Finished = true;
    m_pending.NotReports = std::move(notReports);
    m_pending.OtherFiles = otherFiles;
    m_pending.Error = std::move(error);
    m_reading = false;
}

std::shared_ptr<const GpxSummary> LogbookReader::FlightOf(const std::string& reportName,
                                                          const FlightFiles& files, Flights& known) {
    const std::string name = GpxNameFor(reportName);
    const auto file = files.find(name);
    if (file == files.end())
        return nullptr;
    const FolderItem& item = *file->second;
    if (item.Kind == FolderItemKind::Folder || item.Kind == FolderItemKind::Other)
        return nullptr;
    // "x.TXT" and "x.QVA" share "x.gpx": it is read once.
    if (const auto seen = known.find(name); seen != known.end())
        return seen->second.Summary;
    const auto earlier = m_flights.find(name);
    if (item.Kind == FolderItemKind::File && earlier != m_flights.end() &&
        earlier->second.Stamp == item.Stamp)
        return (known[name] = std::move(earlier->second)).Summary;
    std::shared_ptr<const GpxSummary> summary;
    try {
        if (std::optional<GpxSummary> read = ReadFlightGpxSummary(PathInFolder(m_folder, name)))
            summary = std::make_shared<const GpxSummary>(std::move(*read));
    } catch (const CoreError&) {
        // Unreadable now: the report shows without its flight, and the file is tried again next time.
        return nullptr;
    }
    // A file that changes after the listing is read again next time: its stamp is the listing's.
    if (item.Kind == FolderItemKind::File)
        known[name] = KnownFlight{item.Stamp, summary};
    return summary;
}

LogbookEntryPointer LogbookReader::WithItsFlight(const LogbookEntryPointer& entry, const FlightFiles& files,
                                                 Flights& known) {
    if (!entry)
        return entry;
    std::shared_ptr<const GpxSummary> flight = FlightOf(entry->FileName(), files, known);
    // Most reports have no flight, and most flights are unchanged: the entry stays as it is.
    if (flight == entry->SharedFlight())
        return entry;
    return entry->WithFlight(std::move(flight));
}

void LogbookReader::Read() {
    std::vector<NotAReport> notReports;
    std::size_t otherFiles = 0;
    // Nothing may leave the thread: whatever goes wrong ends this reading with its reason.
    try {
        std::vector<FolderItem> items = ListReportFolder(m_folder);
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const FolderItem& item) { return IsOwnFile(item.Name); }),
                    items.end());
        // The flights beside reports are read with their reports, never as reports of their own.
        std::vector<FolderItem> flightItems;
        {
            std::unordered_map<std::string, std::size_t> gpxNames;
            for (std::size_t i = 0; i < items.size(); ++i)
                if (IsFlightName(items[i].Name))
                    gpxNames.emplace(items[i].Name, i);
            std::vector<bool> isFlight(items.size(), false);
            if (!gpxNames.empty()) {
                for (const FolderItem& item : items) {
                    const auto flight = gpxNames.find(GpxNameFor(item.Name));
                    if (flight != gpxNames.end())
                        isFlight[flight->second] = true;
                }
            }
            std::vector<FolderItem> reports;
            reports.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                (isFlight[i] ? flightItems : reports).push_back(std::move(items[i]));
            items = std::move(reports);
        }
        FlightFiles flightFiles;
        flightFiles.reserve(flightItems.size());
        for (const FolderItem& item : flightItems)
            flightFiles.emplace(item.Name, &item);
        Flights knownFlights;
        knownFlights.reserve(flightItems.size());
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending.FilesTotal = items.size();
        }
        std::unordered_map<std::string, Known> known;
        known.reserve(items.size());
        auto holdsNone = [&](const std::string& name, const std::string& why) {
            // A flight whose report is gone is no report the pilot misses.
            if (NamedLikeReport(name) && !IsFlightName(name))
                notReports.push_back(NotAReport{name, why});
            else
                ++otherFiles;
        };
        for (FolderItem& item : items) {
            if (m_cancel)
                break;
            if (item.Kind == FolderItemKind::Folder || item.Kind == FolderItemKind::Other) {
                FolderFileRead kind;
                kind.Result =
                    item.Kind == FolderItemKind::Folder ? FileReadResult::Folder : FileReadResult::NotAFile;
                holdsNone(item.Name, WhyNotRead(kind));
                Publish(nullptr);
                continue;
            }
            const auto earlier = m_known.find(item.Name);
            if (item.Kind == FolderItemKind::File && earlier != m_known.end() &&
                earlier->second.Stamp == item.Stamp) {
                Known& kept = known[item.Name] = std::move(earlier->second);
                if (!kept.Entry)
                    holdsNone(item.Name, kept.Why);
                kept.Entry = WithItsFlight(kept.Entry, flightFiles, knownFlights);
                Publish(kept.Entry);
                continue;
            }
            FolderFileRead read =
                ReadFolderFile(PathInFolder(m_folder, item.Name), kLargestReport, m_whileOpen);
            if (read.Result == FileReadResult::Vanished) {
                // Gone since the listing, or a link that never led anywhere: only the link is worth a word.
                if (item.Kind == FolderItemKind::Unknown && NameIsTaken(PathInFolder(m_folder, item.Name)))
                    holdsNone(item.Name, "it leads nowhere");
                Publish(nullptr);
                continue;
            }
            Known found;
            found.Stamp = read.Stamp;
            if (read.Result == FileReadResult::Read) {
                if (const std::optional<ParsedReport> report = ParseReport(read.Bytes))
                    found.Entry =
                        WithItsFlight(std::make_shared<const LogbookEntry>(item.Name, read.Stamp, *report),
                                      flightFiles, knownFlights);
            } else {
                found.Why = WhyNotRead(read);
            }
            if (!found.Entry)
                holdsNone(item.Name, found.Why);
            Publish(found.Entry);
            // A file that could not be read is tried again next time; one that was read is known.
            if (read.Result == FileReadResult::Read)
                known[item.Name] = std::move(found);
        }
        // A cancelled reading keeps what it read for the next one and reports no end; a finished one
        // forgets the names that went.
        if (m_cancel) {
            for (auto& [name, kept] : known)
                m_known[name] = std::move(kept);
            for (auto& [name, kept] : knownFlights)
                m_flights[name] = std::move(kept);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_reading = false;
            return;
        }
        m_known = std::move(known);
        m_flights = std::move(knownFlights);
        Finish(std::move(notReports), otherFiles, std::string());
    } catch (const CoreError& error) {
        Finish(std::move(notReports), otherFiles, error.what());
    } catch (const std::exception& error) {
        // Not the folder's fault: the pilot hears it is the program's, and the log keeps it.
        Finish(std::move(notReports), otherFiles, InternalErrorLine(error.what()));
    } catch (...) {
        Finish(std::move(notReports), otherFiles, InternalErrorLine("an exception of no known type"));
    }
}

} // namespace pimalorvesta
