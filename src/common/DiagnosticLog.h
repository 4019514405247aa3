#pragma once

#include <cstdint>
#include <string>

namespace pimalorvesta {

// The program's own small log, for what no window keeps: the simulator link's events and internal
// errors. It lives in ProgramStateFolder(), never among the reports, and is bounded: once a line would
// take the file past its limit, the file becomes the older one (replacing the older one before it)
// and a new file begins. A log that cannot be written is passed by: it never fails an action.

inline constexpr const char* kLogFileName = "pimalorvesta.log";
inline constexpr const char* kOlderLogFileName = "pimalorvesta.old.log";
inline constexpr std::uint64_t kLogLimitBytes = 256 * 1024;

// A longer text is cut, so that one line can never fill the log.
inline constexpr std::size_t kLogLineLimit = 2000;

// A log file in a folder of its own.
class LogFile {
public:
    explicit LogFile(std::string folder, std::uint64_t limitBytes = kLogLimitBytes);

    // Adds one line: the UTC time and text, with any line break in it turned into a blank. Makes the
    // folder when it is missing. False when the line could not be written; never throws.
    bool Write(const std::string& text) const noexcept;

    std::string Path() const;
    std::string OlderPath() const;

private:
    std::string m_folder;
    std::uint64_t m_limit;
};

// The program's log file: in ProgramStateFolder(), or where a test has put it. Empty when the system
// names no place for it.
std::string ProgramLogPath();

// Adds one line to the program's log; false when it could not. Lines from any thread are kept whole.
bool WriteProgramLog(const std::string& text) noexcept;

// Writes an internal error (what) to the program's log and tells it in one line for a place with no
// error box of its own (a status line fed by a worker thread): a fault of the program, with where the
// log is. ShowInternalError is the same for an action with a desktop.
std::string InternalErrorLine(const std::string& what);

// A seam for the tests: the program's log goes to folder for as long as this lives.
class ScopedProgramLogFolder {
public:
    explicit ScopedProgramLogFolder(std::string folder);
    ~ScopedProgramLogFolder();
    ScopedProgramLogFolder(const ScopedProgramLogFolder&) = delete;
    ScopedProgramLogFolder& operator=(const ScopedProgramLogFolder&) = delete;

private:
    std::string m_previous;
    bool m_hadPrevious;
};

} // namespace pimalorvesta
