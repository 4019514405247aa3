#include "common/DiagnosticLog.h"

#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "common/UtcClock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace pimalorvesta {

namespace {

// One writer at a time, so that lines from two threads never mix and a rotation is not raced by this
// program's own lines. Another copy of the program may still write meanwhile: its lines are whole all
// the same, since each goes out in one append.
std::mutex g_logLock;
// Set by a test, under the lock.
std::optional<std::string> g_logFolder;

std::string UtcTimestamp() {
    const std::time_t now = static_cast<std::time_t>(ComputerUtcNow());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The line as written: one line whatever the text holds.
std::string LogLine(const std::string& text) {
    std::string line = UtcTimestamp() + "  ";
    const std::size_t kept = std::min(text.size(), kLogLineLimit);
    for (std::size_t i = 0; i < kept; ++i) {
        const char c = text[i];
        line += c == '\r' || c == '\n' || c == kEndOfText ? ' ' : c;
    }
    if (kept < text.size())
        line += " [...]";
    return line + kLineBreak;
}

std::string ProgramLogFolder() {
    return g_logFolder ? *g_logFolder : ProgramStateFolder();
}

} // namespace

LogFile::LogFile(std::string folder, std::uint64_t limitBytes)
    : m_folder(std::move(folder)), m_limit(limitBytes) {}

std::string LogFile::Path() const {
    return PathInFolder(m_folder, kLogFileName);
}

std::string LogFile::OlderPath() const {
    return PathInFolder(m_folder, kOlderLogFileName);
}

bool LogFile::Write(const std::string& text) const noexcept {
    try {
        if (m_folder.empty() || CreateFolders(m_folder))
            return false;
        const std::string line = LogLine(text);
        const std::string path = Path();
        OsError sizeError;
        const std::uint64_t size = FileSize(path, sizeError);
        if (!sizeError && size > 0 && size + line.size() > m_limit) {
            // The older file goes; a rotation that fails leaves the log to grow past its limit only
            // as long as the folder refuses.
            if (MoveReplacing(path, OlderPath()))
                return false;
        }
        OsError error;
        NativeFile file = NativeFile::Open(path, NativeFile::Mode::Append, error);
        if (error)
            return false;
        if (file.Write(line))
            return false;
        return !file.Close();
    } catch (...) {
        // Out of memory for a line, at worst: the log is passed by.
        return false;
    }
}

std::string ProgramLogPath() {
    std::lock_guard<std::mutex> guard(g_logLock);
    const std::string folder = ProgramLogFolder();
    return folder.empty() ? std::string() : LogFile(folder).Path();
}

bool WriteProgramLog(const std::string& text) noexcept {
    try {
        std::lock_guard<std::mutex> guard(g_logLock);
        return LogFile(ProgramLogFolder()).Write(text);
    } catch (...) {
        return false;
    }
}

std::string InternalErrorLine(const std::string& what) {
    const bool logged = WriteProgramLog("internal error: " + what);
    const std::string log = ProgramLogPath();
    std::string line = "an internal error of the program stopped it: " + what + ".";
    if (logged)
        line += " It is recorded in " + log + ".";
    else if (!log.empty())
        line += " It could not be recorded in " + log + ".";
    return line;
}

ScopedProgramLogFolder::ScopedProgramLogFolder(std::string folder) {
    std::lock_guard<std::mutex> guard(g_logLock);
    m_hadPrevious = g_logFolder.has_value();
    m_previous = g_logFolder.value_or(std::string());
    g_logFolder = std::move(folder);
}

ScopedProgramLogFolder::~ScopedProgramLogFolder() {
    std::lock_guard<std::mutex> guard(g_logLock);
    if (m_hadPrevious)
        g_logFolder = m_previous;
    else
        g_logFolder.reset();
}

} // namespace pimalorvesta
