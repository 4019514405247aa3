// The program's own log, and the action's edge that tells internal errors from the pilot's.
#include "common/DiagnosticLog.h"

#include "ScriptedDesktop.h"
#include "TempWorkingDir.h"
#include "common/Desktop.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pimalorvesta {
namespace {

namespace fs = std::filesystem;

// The tests run in a temporary working folder, so relative names such as "state" or "a-file" land
// there. Paths are taken as UTF-8 on both platforms. SizeOf throws when the file is missing, while
// Exists just answers false.
class DiagnosticLogTest : public testing::TempWorkingDirTest {
protected:
    static std::uint64_t SizeOf(const std::string& path) { return fs::file_size(fs::u8path(path)); }
    static bool Exists(const std::string& path) { return fs::exists(fs::u8path(path)); }
};

// "2027-01-01 18:54:03 UTC  text", CR LF ended.
bool IsLogLine(const std::string& line) {
    // The stamp is 25 characters: 10 for the date, a blank, 8 for the time, then " UTC  " from
    // index 19 to 24. The text therefore starts at index 25, which is why the tests below cut with
    // substr(25). The size test comes first so that the indexing stays in range, and it also
    // refuses a stamp with no text after it.
    return line.size() > 25 && line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ':' &&
           line.compare(19, 6, " UTC  ") == 0;
}

TEST_F(DiagnosticLogTest, EachTextIsOneStampedLineInAFolderMadeForIt) {
    // None of the three nested folders exists yet, so the first Write has to make the whole chain.
    const std::string folder = PathInFolder(PathInFolder("state", "deeper"), "pimalorvesta");
    const LogFile log(folder);
    EXPECT_TRUE(log.Write("link: listening to FlightGear at 127.0.0.1:5401"));
    // CR, LF and the end-of-text mark each turn into one blank, so the CR LF pair leaves two. Left
    // in, the breaks would forge extra lines, and the mark would hide everything after it from a
    // reader that stops there.
    EXPECT_TRUE(log.Write("two\r\nlines\nin one\x1A"));
    // Fifty characters too many: the text is cut at the limit, and " [...]" is added after the
    // cut, so the stored text is a little longer than the limit itself.
    EXPECT_TRUE(log.Write(std::string(kLogLineLimit + 50, 'x')));
    const std::string bytes = ReadBytes(log.Path());
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = SplitTextLines(bytes);
    // Three writes give exactly three lines, although the second text held two line breaks of its
    // own. The count is asserted because lines[0] to lines[2] are read next.
    ASSERT_EQ(lines.size(), 3u) << bytes;
    for (const std::string& line : lines)
        EXPECT_TRUE(IsLogLine(line)) << line;
    EXPECT_EQ(lines[0].substr(25), "link: listening to FlightGear at 127.0.0.1:5401");
    EXPECT_EQ(lines[1].substr(25), "two  lines in one ");
    EXPECT_EQ(lines[2].substr(25), std::string(kLogLineLimit, 'x') + " [...]");
    EXPECT_FALSE(Exists(log.OlderPath()));
    // Nothing but the top folder of the chain shows in the working folder, so no temporary or
    // stray file was left beside it.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"state"});
}

// The log never holds more than its limit: the line that would pass it starts a new file, and the
// full one becomes the older file, replacing the one before.
TEST_F(DiagnosticLogTest, TheLogStaysWithinItsLimitAndKeepsOneOlderFile) {
    struct Case {
        const char* name;
        std::uint64_t limit;
    };
    for (const Case& c : {Case{"a small limit", 1000}, Case{"the program's own", kLogLimitBytes}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("log-") + std::to_string(c.limit);
        const LogFile log(folder, c.limit);
        std::uint64_t written = 0;
        int line = 0;
        // What the older file held when it was first seen, kept to prove later that a second
        // rotation replaced it.
        std::optional<std::string> firstOlder;
        // Three files' worth: two rotations at the least.
        while (written < 3 * c.limit) {
            const std::string text = "line " + std::to_string(++line) + " of the test";
            ASSERT_TRUE(log.Write(text));
            // The bytes of one line as stored: the stamp, the text and CR LF. The sum runs over
            // rotations, so it counts what was written in total and not what is still on disk.
            written += 25 + text.size() + 2;
            EXPECT_LE(SizeOf(log.Path()), c.limit);
            // Taken once, right after the write that caused the first rotation. Later rotations
            // must not overwrite this copy, or the comparison below would prove nothing.
            if (!firstOlder && Exists(log.OlderPath()))
                firstOlder = ReadBytes(log.OlderPath());
        }
        ASSERT_TRUE(firstOlder);
        const std::string current = ReadBytes(log.Path());
        const std::string older = ReadBytes(log.OlderPath());
        EXPECT_NE(older, *firstOlder) << "the older file was replaced at the second rotation";
        // The lower bound that follows allows 25 bytes for the stamp and 30 for the text with its
        // CR LF, enough for a line number of up to 11 digits. In the small case 957 + 55 = 1012,
        // which is over 1000.
        EXPECT_LE(older.size(), c.limit);
        // Full when it was moved: the next line did not fit.
        EXPECT_GT(older.size() + 25 + 30, c.limit);
        // The newest line is the current file's last; the older file's last line came just before the
        // current file's first.
        const std::vector<std::string> currentLines = SplitTextLines(current);
        const std::vector<std::string> olderLines = SplitTextLines(older);
        ASSERT_FALSE(currentLines.empty());
        ASSERT_FALSE(olderLines.empty());
        EXPECT_EQ(currentLines.back().substr(25), "line " + std::to_string(line) + " of the test");
        // Index 30 is past the 25 characters of the stamp and the 5 of "line ", and stoi stops at
        // the blank after the number: "22 of the test" gives 22.
        const int firstCurrent = std::stoi(currentLines.front().substr(30));
        // Consecutive numbers across the two files show that the rotation neither lost a line nor
        // wrote one twice.
        EXPECT_EQ(olderLines.back().substr(25), "line " + std::to_string(firstCurrent - 1) + " of the test");
        for (const std::string& text : olderLines)
            EXPECT_TRUE(IsLogLine(text)) << text;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
            names.push_back(entry.path().filename().u8string());
        // A directory iterator gives names in no set order, so they are sorted before the
        // comparison.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{kLogFileName, kOlderLogFileName}));
    }
}

// A log that cannot be written is passed by: false, no exception, nothing left behind.
TEST_F(DiagnosticLogTest, ALogThatCannotBeWrittenIsPassedBy) {
    // A plain file stands where a folder is needed, so the log's folder cannot be made beneath it.
    // This fails for any user, root included, unlike a test built on permissions.
    WriteBytes("a-file", "not a folder\r\n");
    EXPECT_FALSE(LogFile(PathInFolder("a-file", "log")).Write("under a file"));
    EXPECT_FALSE(LogFile("").Write("nowhere"));
    // Every call of the file layer refused, as a full disk or a failing device would.
    struct RefuseAll : FileFaultPlan {
        std::optional<InjectedFault> Before(FileCall, const std::string&) override {
            return InjectedFault{OsError::NoSpace(), 0};
        }
    } refuse;
    {
        // The plan is in force for this block alone, and it is declared outside so that it
        // outlives the scope that uses it.
        const ScopedFileFaults faults(refuse);
        EXPECT_FALSE(LogFile("refused").Write("a disk that is full"));
    }
    EXPECT_FALSE(Exists(PathInFolder("refused", kLogFileName)));
    // The folder "refused" is there although its log file is not: making the folder is not among
    // the calls the plan refuses. The empty folder name left no trace.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"a-file", "refused"}));
}

// The action's edge: what the pilot can act on shows as it stands; anything else is an internal error,
// logged and shown as one with where the log is.
TEST_F(DiagnosticLogTest, TheActionsEdgeTellsInternalErrorsFromThePilots) {
    // The closing words shared by the three internal errors. The path is asked for at run time
    // because it depends on where the program's log is kept.
    const std::string internal =
        "\n\nThis is a fault of the program, not of your files or your input; the action "
        "was stopped. The error is recorded in " +
        ProgramLogPath() + ".";
    struct Case {
        const char* name;
        void (*action)();
        // Empty when the exact words depend on the system and the working folder; then just the
        // opening "error: Cannot " is checked.
        std::string box;
        std::string logged; // empty: nothing logged
    };
    const Case cases[] = {
        {"a file error", [] { throw FileError("REP12345.TXT", "write", "No space left on device"); },
         std::string("error: ") + FileError("REP12345.TXT", "write", "No space left on device").what(), ""},
        {"a file that is not there", [] { ReadTextLines("missing.dat"); }, "", ""},
        {"another failure of the pilot's world", [] { throw CoreError("No free report name is left."); },
         "error: No free report name is left.", ""},
        {"a fault of the program", [] { throw std::logic_error("no density for this kind of fuel"); },
         "error: Internal error: no density for this kind of fuel" + internal,
         "internal error: no density for this kind of fuel"},
        {"out of memory", [] { throw std::bad_alloc(); },
         std::string("error: Internal error: ") + std::bad_alloc().what() + internal,
         std::string("internal error: ") + std::bad_alloc().what()},
        {"something that is no exception", [] { throw 42; },
         "error: Internal error: an exception of no known type" + internal,
         "internal error: an exception of no known type"},
    };
    // The cases share one log, so this counts the lines expected so far: 0 through the first three
    // cases, then 1, 2 and 3. It relies on the log being empty when the test starts.
    std::size_t lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedDesktop desktop;
        // Nothing may escape the edge, not even the thrown int, which a handler for std::exception
        // would miss.
        EXPECT_NO_THROW(RunGuarded(desktop, c.action));
        ASSERT_EQ(desktop.Events().size(), 1u);
        if (c.box.empty())
            EXPECT_EQ(desktop.Events()[0].rfind("error: Cannot ", 0), 0u) << desktop.Events()[0];
        else
            EXPECT_EQ(desktop.Events()[0], c.box);
        const std::vector<std::string> log = SplitTextLines(LogText());
        if (!c.logged.empty()) {
            // The increment sits in the assertion and happens once per logged case; the check
            // after this block then compares with the new count.
            ASSERT_EQ(log.size(), ++lines);
            EXPECT_EQ(log.back().substr(25), c.logged);
        }
        EXPECT_EQ(log.size(), lines) << "nothing logged for the pilot's own failures";
    }
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{}) << "the log is never in the reports' folder";
}

TEST_F(DiagnosticLogTest, AnInternalErrorThatCannotBeLoggedSaysSo) {
    WriteBytes("a-file", "not a folder\r\n");
    // Points the program's log beneath a plain file until the end of the test, so that recording
    // the error must fail.
    const ScopedProgramLogFolder unwritable(PathInFolder("a-file", "state"));
    testing::ScriptedDesktop desktop;
    RunGuarded(desktop, [] { throw std::runtime_error("a broken promise"); });
    // Comparing the whole list also proves that the failed logging raised no second box. The
    // wording changes from where the error is recorded to where it could not be.
    EXPECT_EQ(
        desktop.Events(),
        std::vector<std::string>{
            "error: Internal error: a broken promise\n\nThis is a fault of the program, not of your files "
            "or your input; the action was stopped. It could not be recorded in " +
            PathInFolder(PathInFolder("a-file", "state"), kLogFileName) + "."});
}

// Where the log lives, by the system's own rules.
#ifdef _WIN32
TEST(ProgramStateFolderTest, LocalAppDataHoldsTheProgramsFolder) {
    // The variable belongs to the whole process, so its value is kept and put back at the end. If
    // it was unset the length is 0 and the saved text is empty.
    const std::wstring saved = [] {
        wchar_t value[32768];
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value, 32768);
        return std::wstring(value, length);
    }();
    // The same five Cyrillic letters are given here as UTF-16 and expected below as UTF-8, so a
    // detour through the system's code page would show.
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA",
                                        L"C:\\Users\\\x041F\x0438\x043B\x043E\x0442\\AppData\\Local"));
    EXPECT_EQ(ProgramStateFolder(),
              "C:\\Users\\\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\\AppData\\Local\\Pimalorvesta");
    // A backslash already at the end must not be doubled.
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", L"D:\\Local\\"));
    EXPECT_EQ(ProgramStateFolder(), "D:\\Local\\Pimalorvesta");
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr));
    EXPECT_EQ(ProgramStateFolder(), "");
    SetEnvironmentVariableW(L"LOCALAPPDATA", saved.empty() ? nullptr : saved.c_str());
}
#else
TEST(ProgramStateFolderTest, TheXdgStateHomeOrTheHomesLocalState) {
    const char* const savedState = std::getenv("XDG_STATE_HOME");
    const char* const savedHome = std::getenv("HOME");
    // Copied at once, because the pointers from getenv may no longer be valid after the setenv and
    // unsetenv calls below.
    const std::optional<std::string> state =
        savedState ? std::optional<std::string>(savedState) : std::nullopt;
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    struct Case {
        const char* state; // nullptr: unset
        const char* home;
        std::string folder;
    };
    // An empty XDG_STATE_HOME counts as unset, and the slash at the end of "/home/pilot/" is not
    // doubled in the result.
    const Case cases[] = {
        {"/srv/state", "/home/pilot", "/srv/state/pimalorvesta"},
        {nullptr, "/home/pilot", "/home/pilot/.local/state/pimalorvesta"},
        {"", "/home/pilot/", "/home/pilot/.local/state/pimalorvesta"},
        // A relative XDG_STATE_HOME is to be ignored, by the XDG rules.
        {"state", "/home/pilot", "/home/pilot/.local/state/pimalorvesta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state ? c.state : "(unset)");
        if (c.state)
            setenv("XDG_STATE_HOME", c.state, 1);
        else
            unsetenv("XDG_STATE_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(ProgramStateFolder(), c.folder);
    }
    // Without HOME, the account's own home folder; never the working folder.
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    const std::string withoutHome = ProgramStateFolder();
    // Both answers are accepted because the account may have no home folder on record. A relative
    // path is not, since it would put the log in whatever folder the program runs in.
    EXPECT_TRUE(withoutHome.empty() || withoutHome.front() == '/') << withoutHome;
    // Restores the process's environment for the tests that follow; a variable that was unset
    // before goes back to being unset.
    if (state)
        setenv("XDG_STATE_HOME", state->c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (home)
        setenv("HOME", home->c_str(), 1);
}
#endif

} // namespace
} // namespace pimalorvesta
