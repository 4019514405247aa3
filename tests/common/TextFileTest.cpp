#include "common/TextFile.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <fcntl.h>
#include <seccomp.h>
#endif

namespace pimalorvesta {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing::TempWorkingDirTest;

// The operating system's own text for "no such file", the reason the messages must carry.
std::string FileNotFoundText() {
#ifdef _WIN32
    return DescribeOsError(OsError{ERROR_FILE_NOT_FOUND});
#else
    return "No such file or directory";
#endif
}

std::string PathNotFoundText() {
#ifdef _WIN32
    return DescribeOsError(OsError{ERROR_PATH_NOT_FOUND});
#else
    return "No such file or directory";
#endif
}

// name with the working folder in front, in the platform's own spelling.
std::string InWorkingFolder(const std::string& name) {
    return (fs::current_path() / fs::path(name)).make_preferred().string();
}

// Fails one call of the given kind, the first unless told otherwise, and lets every other call through.
class FailOne : public FileFaultPlan {
public:
    FailOne(FileCall call, InjectedFault fault, int occurrence = 1)
        : m_call(call), m_fault(fault), m_occurrence(occurrence) {}
    std::optional<InjectedFault> Before(FileCall call, const std::string&) override {
        if (call != m_call || ++m_seen != m_occurrence)
            return std::nullopt;
        return m_fault;
    }

private:
    FileCall m_call;
    InjectedFault m_fault;
    int m_occurrence;
    int m_seen = 0;
};

TEST(SplitTextLinesTest, FollowsTheLineRules) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb\r\n", {"ab"}},
        {"a\r\nb\r", {"a", "b"}},
        {"a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"a\x1a\r\nb", {"a"}},
        {"\x1a", {}},
        {"caf\xe9 \xc3\xa9\t\r\n", {"caf\xe9 \xc3\xa9\t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << "bytes: [" << c.bytes << "]";
}

TEST(LineOrEmptyTest, PastTheLastLineIsEmpty) {
    const Lines lines{"one", "two"};
    EXPECT_EQ(LineOrEmpty(lines, 1), "two");
    EXPECT_EQ(LineOrEmpty(lines, 2), "");
    EXPECT_EQ(LineOrEmpty({}, 0), "");
}

class TextFileTest : public TempWorkingDirTest {};

TEST_F(TextFileTest, WritesEveryLineWithCrLfAndReadsItBack) {
    ReplaceTextFile("out.txt", {"first", "", "caf\xe9", "last"});
    EXPECT_EQ(ReadBytes("out.txt"), "first\r\n\r\ncaf\xe9\r\nlast\r\n");
    EXPECT_EQ(ReadTextLines("out.txt"), (Lines{"first", "", "caf\xe9", "last"}));
}

TEST_F(TextFileTest, ReplaceLeavesNoTemporaryFileAndOverwritesWhole) {
    WriteBytes("out.txt", std::string(5000, 'x'));
    ReplaceTextFile("out.txt", {"short"});
    EXPECT_EQ(ReadBytes("out.txt"), "short\r\n");
    EXPECT_EQ(DirectoryNames(), Lines{"out.txt"});
}

TEST_F(TextFileTest, ReplaceIntoAMissingFolderFailsNamingTheFile) {
    try {
        ReplaceTextFile("nowhere/out.txt", {"x"});
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.FileName(), "nowhere/out.txt");
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create \"" + InWorkingFolder("nowhere/out.txt") + "\": " + PathNotFoundText());
    }
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(TextFileTest, ReplaceOverAFolderKeepsItAndLeavesNothingBehind) {
    std::filesystem::create_directory("REP00001.TXT");
    WriteBytes("REP00001.TXT/inside", "keep");
    EXPECT_THROW(ReplaceTextFile("REP00001.TXT", {"x"}), FileError);
    EXPECT_EQ(DirectoryNames(), Lines{"REP00001.TXT"});
    EXPECT_EQ(ReadBytes("REP00001.TXT/inside"), "keep");
}

// Files are read whole and byte for byte whatever their size says about the reads it takes: empty,
// around the sizes of the first read's room, and larger than any.
TEST_F(TextFileTest, ReadsEveryByteOfFilesOfAnySize) {
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(8191), std::size_t(8192),
                                   std::size_t(8193), std::size_t(16385), std::size_t(3 << 20)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        WriteBytes("any.bin", bytes);
        OsError error;
        NativeFile file = NativeFile::Open("any.bin", NativeFile::Mode::Read, error);
        ASSERT_FALSE(error);
        std::string read = "kept";
        EXPECT_FALSE(file.ReadAll(read));
        EXPECT_EQ(read, "kept" + bytes);
    }
}

TEST_F(TextFileTest, ReadingAMissingFileReportsIt) {
    try {
        ReadTextLines("absent.dat");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open \"" + InWorkingFolder("absent.dat") + "\": " + FileNotFoundText());
    }
}

TEST_F(TextFileTest, PresenceAndTakenNames) {
    WriteBytes("file.dat", "");
    std::filesystem::create_directory("folder");
    EXPECT_TRUE(FileIsPresent("file.dat"));
    EXPECT_FALSE(FileIsPresent(""));
    EXPECT_FALSE(FileIsPresent("absent.dat"));
    EXPECT_FALSE(FileIsPresent("folder"));

    EXPECT_TRUE(NameIsTaken("file.dat"));
    EXPECT_TRUE(NameIsTaken("folder"));
    EXPECT_FALSE(NameIsTaken("absent.dat"));
    EXPECT_FALSE(NameIsTaken("folder/absent.dat"));
}

TEST_F(TextFileTest, ADanglingLinkTakesItsName) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows data folders hold no symbolic links; making one needs a privilege";
#else
    fs::create_symlink("absent.dat", "dangling");
    EXPECT_TRUE(NameIsTaken("dangling"));
    EXPECT_FALSE(FileIsPresent("dangling"));
#endif
}

TEST_F(TextFileTest, HiddenAndReadOnlyFilesTakeTheirNames) {
#ifndef _WIN32
    GTEST_SKIP() << "hidden and read-only are Windows file attributes";
#else
    WriteBytes("hidden.dat", "h");
    WriteBytes("readonly.dat", "r");
    ASSERT_TRUE(SetFileAttributesA("hidden.dat", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA("readonly.dat", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(NameIsTaken("hidden.dat"));
    EXPECT_TRUE(NameIsTaken("readonly.dat"));
    EXPECT_FALSE(CreateTextFileIfAbsent("hidden.dat", {"x"}));
    EXPECT_FALSE(CreateTextFileIfAbsent("readonly.dat", {"x"}));
    EXPECT_EQ(ReadBytes("hidden.dat"), "h");
    EXPECT_EQ(ReadBytes("readonly.dat"), "r");
    SetFileAttributesA("readonly.dat", FILE_ATTRIBUTE_NORMAL);
#endif
}

TEST_F(TextFileTest, ReplaceOverAnExistingFileIsOneStep) {
    // The C library's rename refuses to replace on Windows; a save over a report must still work.
    WriteBytes("REP00001.TXT", "old\r\n");
    ReplaceTextFile("REP00001.TXT", {"new"});
    ReplaceTextFile("REP00001.TXT", {"newer"});
    EXPECT_EQ(ReadBytes("REP00001.TXT"), "newer\r\n");
    EXPECT_EQ(DirectoryNames(), Lines{"REP00001.TXT"});
}

// Notes every call of the file layer and lets it through.
class CallLog : public FileFaultPlan {
public:
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        m_calls.push_back(std::string(FileCallName(call)) + " " + path);
        return std::nullopt;
    }
    const Lines& Calls() const { return m_calls; }

private:
    Lines m_calls;
};

TEST_F(TextFileTest, ReplaceWritesASiblingToDiskBeforeTheRenameAndTheFolderAfterIt) {
    WriteBytes("pilot.dat", "old\r\n");
    CallLog log;
    {
        ScopedFileFaults scope(log);
        ReplaceTextFile("pilot.dat", {"new"});
    }
    ASSERT_FALSE(log.Calls().empty());
    const std::string temporary = log.Calls()[0].substr(std::string("open ").size());
    EXPECT_EQ(temporary.rfind(".pilot.dat.", 0), 0u) << temporary;
    Lines expected{"open " + temporary, "write " + temporary, "flush " + temporary, "close " + temporary,
                   "rename pilot.dat"};
#ifndef _WIN32
    // The rename lives in the folder: flushing the folder makes the new name survive a power cut. On
    // Windows, MoveFileExA with MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
    expected.push_back("flush .");
#endif
    EXPECT_EQ(log.Calls(), expected);
}

TEST_F(TextFileTest, ReplaceKeepsTheFilesPermissionsAndOwner) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files take their permissions from the folder; see the attribute test";
#else
    WriteBytes("pilot.dat", "old\r\n");
    fs::permissions("pilot.dat", fs::perms::owner_read | fs::perms::owner_write);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown("pilot.dat", 4242, 4343), 0);
    }
    ReplaceTextFile("pilot.dat", {"new"});
    struct stat status;
    ASSERT_EQ(stat("pilot.dat", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(status.st_uid, 4242u);
        EXPECT_EQ(status.st_gid, 4343u);
    }
    EXPECT_EQ(ReadBytes("pilot.dat"), "new\r\n");
#endif
}

TEST_F(TextFileTest, ReplaceKeepsHiddenAndRefusesReadOnly) {
#ifndef _WIN32
    GTEST_SKIP() << "hidden and read-only are Windows file attributes";
#else
    WriteBytes("pilot.dat", "old\r\n");
    ASSERT_TRUE(SetFileAttributesA("pilot.dat", FILE_ATTRIBUTE_HIDDEN));
    ReplaceTextFile("pilot.dat", {"new"});
    EXPECT_EQ(ReadBytes("pilot.dat"), "new\r\n");
    EXPECT_NE(GetFileAttributesA("pilot.dat") & FILE_ATTRIBUTE_HIDDEN, 0u);

    WriteBytes("REP00001.TXT", "old\r\n");
    ASSERT_TRUE(SetFileAttributesA("REP00001.TXT", FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(ReplaceTextFile("REP00001.TXT", {"new"}), FileError);
    EXPECT_EQ(ReadBytes("REP00001.TXT"), "old\r\n");
    EXPECT_EQ(DirectoryNames(), (Lines{"REP00001.TXT", "pilot.dat"}));
    SetFileAttributesA("REP00001.TXT", FILE_ATTRIBUTE_NORMAL);
#endif
}

TEST_F(TextFileTest, ReplaceThroughALinkReplacesItsTargetAndKeepsTheLink) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows data folders hold no symbolic links; making one needs a privilege";
#else
    fs::create_directory("store");
    WriteBytes("store/pilot.dat", "old\r\n");
    fs::permissions("store/pilot.dat", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("store/pilot.dat", "pilot.dat");
    fs::create_symlink("pilot.dat", "second-link.dat"); // a chain of links
    ReplaceTextFile("pilot.dat", {"new"});
    ReplaceTextFile("second-link.dat", {"newer"});
    EXPECT_TRUE(fs::is_symlink("pilot.dat"));
    EXPECT_TRUE(fs::is_symlink("second-link.dat"));
    EXPECT_EQ(fs::read_symlink("pilot.dat"), "store/pilot.dat");
    EXPECT_EQ(ReadBytes("store/pilot.dat"), "newer\r\n");
    EXPECT_EQ(fs::status("store/pilot.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(DirectoryNames(), (Lines{"pilot.dat", "second-link.dat", "store"}));
    Lines stored;
    for (const auto& entry : fs::directory_iterator("store"))
        stored.push_back(entry.path().filename().string());
    EXPECT_EQ(stored, Lines{"pilot.dat"});
#endif
}

TEST_F(TextFileTest, ReplaceThroughADanglingLinkCreatesTheTarget) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows data folders hold no symbolic links; making one needs a privilege";
#else
    fs::create_directory("store");
    fs::create_symlink("store/REP00001.TXT", "REP00001.TXT");
    ReplaceTextFile("REP00001.TXT", {"report"});
    EXPECT_TRUE(fs::is_symlink("REP00001.TXT"));
    EXPECT_EQ(ReadBytes("store/REP00001.TXT"), "report\r\n");
#endif
}

TEST_F(TextFileTest, CreateIfAbsentNeverTouchesWhatExists) {
    EXPECT_TRUE(CreateTextFileIfAbsent("list.dat", {"Cessna"}));
    EXPECT_EQ(ReadBytes("list.dat"), "Cessna\r\n");
    EXPECT_FALSE(CreateTextFileIfAbsent("list.dat", {"Other"}));
    EXPECT_EQ(ReadBytes("list.dat"), "Cessna\r\n");
    std::filesystem::create_directory("folder.dat");
    EXPECT_FALSE(CreateTextFileIfAbsent("folder.dat", {"x"}));
}

// Runs a second save from inside the first, at the moment the first writes its temporary file: two
// copies of the program saving the same file at once.
class SaveInsideTheWrite : public FileFaultPlan {
public:
    explicit SaveInsideTheWrite(std::function<void()> inner) : m_inner(std::move(inner)) {}
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        if (call == FileCall::Write && m_outerTemporary.empty()) {
            m_outerTemporary = path;
            m_inner();
        }
        return std::nullopt;
    }
    // The temporary file the first save was writing while the second ran.
    const std::string& OuterTemporary() const { return m_outerTemporary; }

private:
    std::function<void()> m_inner;
    std::string m_outerTemporary;
};

TEST_F(TextFileTest, TwoSavesOfOneFileAtOnceBothEndWhole) {
    WriteBytes("pilot.dat", "old\r\n");
    std::string afterInner;
    SaveInsideTheWrite plan([&] {
        ReplaceTextFile("pilot.dat", {"inner"});
        afterInner = ReadBytes("pilot.dat");
    });
    {
        ScopedFileFaults scope(plan);
        EXPECT_NO_THROW(ReplaceTextFile("pilot.dat", {"outer"}));
    }
    ASSERT_FALSE(plan.OuterTemporary().empty());
    EXPECT_EQ(afterInner, "inner\r\n");
    EXPECT_EQ(ReadBytes("pilot.dat"), "outer\r\n");
    EXPECT_EQ(DirectoryNames(), Lines{"pilot.dat"});
}

TEST_F(TextFileTest, ASaveRemovesOnlyTheTemporariesThatNoRunningSaveCanStillWrite) {
    // On POSIX a running save holds a lock on its temporary that dies with it, so any temporary that no
    // one holds is left behind, however young. Windows has no such lock: there a temporary counts as
    // left behind once it has not been written for ten minutes.
#ifdef _WIN32
    const bool onWindows = true;
#else
    const bool onWindows = false;
#endif
    struct Leftover {
        const char* name;
        std::chrono::minutes age;
        bool goes;
    };
    const Leftover leftovers[] = {
        {".pilot.dat.0a1b2c.tmp", std::chrono::minutes(11), true},
        {".pilot.dat.3d4e5f.tmp", std::chrono::minutes(9), !onWindows},
        {".pilot.dat.A0B1C2.tmp", std::chrono::minutes(0), !onWindows},
        {".pilot.dat.notour.tmp", std::chrono::minutes(60), false},    // not a temporary's name
        {".pilot.dat.0a1b2c.tmp~", std::chrono::minutes(60), false},   // nor this
        {".REP99999.TXT.0a1b2c.tmp", std::chrono::minutes(60), false}, // another file's
    };
    WriteBytes("pilot.dat", "old\r\n");
    Lines kept{"pilot.dat"};
    for (const Leftover& leftover : leftovers) {
        WriteBytes(leftover.name, "leftover");
        fs::last_write_time(leftover.name, fs::file_time_type::clock::now() - leftover.age);
        if (!leftover.goes)
            kept.push_back(leftover.name);
    }
    std::sort(kept.begin(), kept.end());

    Lines duringTheFirstSave;
    SaveInsideTheWrite plan([&] {
        ReplaceTextFile("pilot.dat", {"inner"});
        duringTheFirstSave = DirectoryNames();
    });
    {
        ScopedFileFaults scope(plan);
        EXPECT_NO_THROW(ReplaceTextFile("pilot.dat", {"outer"}));
    }
    ASSERT_FALSE(plan.OuterTemporary().empty());
    Lines expected = kept;
    expected.push_back(plan.OuterTemporary());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(duringTheFirstSave, expected) << "the running save's temporary stays, the abandoned ones go";
    EXPECT_EQ(DirectoryNames(), kept);
    EXPECT_EQ(ReadBytes("pilot.dat"), "outer\r\n");
}

// Puts a file under name just before the file layer renames anything onto it: another copy of the
// program that took the same name a moment earlier.
class AppearsBeforeTheMove : public FileFaultPlan {
public:
    AppearsBeforeTheMove(std::string name, std::string bytes)
        : m_name(std::move(name)), m_bytes(std::move(bytes)) {}
    std::optional<InjectedFault> Before(FileCall call, const std::string& path) override {
        if (call == FileCall::Rename && path == m_name && !m_appeared) {
            m_appeared = true;
            std::ofstream(m_name, std::ios::binary) << m_bytes;
        }
        return std::nullopt;
    }
    bool Appeared() const { return m_appeared; }

private:
    std::string m_name;
    std::string m_bytes;
    bool m_appeared = false;
};

// Creates REP00001.TXT while another file appears under that name just before the move, then
// REP00002.TXT undisturbed; returns what went wrong, empty when nothing did.
std::string CreateWhileAnotherFileAppears() {
    const std::string other = "another copy's report\r\n";
    AppearsBeforeTheMove plan("REP00001.TXT", other);
    bool created = false;
    {
        ScopedFileFaults scope(plan);
        created = CreateTextFileIfAbsent("REP00001.TXT", {"mine"});
    }
    std::string problems;
    if (!plan.Appeared())
        problems += "the other file never appeared; ";
    if (created)
        problems += "created over the other file; ";
    std::ifstream in("REP00001.TXT", std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) != other)
        problems += "the other file changed; ";
    if (!CreateTextFileIfAbsent("REP00002.TXT", {"mine"}))
        problems += "a free name was not created; ";
    Lines names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    if (names != Lines{"REP00001.TXT", "REP00002.TXT"})
        problems += "the folder holds " + std::to_string(names.size()) + " names; ";
    return problems;
}

TEST_F(TextFileTest, CreateIfAbsentNeverReplacesAFileThatAppearsJustBeforeTheMove) {
    EXPECT_EQ(CreateWhileAnotherFileAppears(), "");
    EXPECT_EQ(ReadBytes("REP00002.TXT"), "mine\r\n");
}

#ifdef __linux__
TEST_F(TextFileTest, CreateIfAbsentHoldsWhereTheFileSystemCannotRenameWithoutReplacing) {
    // Some file systems refuse renameat2's RENAME_NOREPLACE; the move then makes a second name with
    // link(). A child process sees the refusal, as such a file system would give it.
    EXPECT_EXIT(
        {
            scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
            if (filter == nullptr ||
                seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(renameat2), 0) != 0 ||
                seccomp_load(filter) != 0) {
                std::fprintf(stderr, "cannot refuse renameat2\n");
                std::_Exit(2);
            }
            seccomp_release(filter);
            WriteBytes("probe", "");
            errno = 0;
            if (renameat2(AT_FDCWD, "probe", AT_FDCWD, "probe2", RENAME_NOREPLACE) == 0 || errno != EINVAL) {
                std::fprintf(stderr, "renameat2 was not refused\n");
                std::_Exit(3);
            }
            fs::remove("probe");
            const std::string problems = CreateWhileAnotherFileAppears();
            std::fprintf(stderr, "%s\n", problems.c_str());
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes("REP00002.TXT"), "mine\r\n");
}
#endif

TEST_F(TextFileTest, AppendKeepsEveryEntryOnALineOfItsOwn) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"", "new\r\n"},
        {"Cessna\r\n", "Cessna\r\nnew\r\n"},
        {"Cessna", "Cessna\r\nnew\r\n"},
        {"Cessna\n", "Cessna\nnew\r\n"},
        {"Cessna\r", "Cessna\r\r\nnew\r\n"},
        {"Cessna\r\n\x1a", "Cessna\r\nnew\r\n"},
        {"Cessna\x1a\r\nhidden\r\n", "Cessna\r\nnew\r\n"},
        {"\x1a", "new\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes("list.dat", c.before);
        AppendTextLine("list.dat", "new");
        EXPECT_EQ(ReadBytes("list.dat"), c.after) << "before: [" << c.before << "]";
        EXPECT_EQ(ReadTextLines("list.dat").back(), "new");
    }
}

TEST_F(TextFileTest, AFailedAppendLeavesNotEvenPartOfALine) {
    struct Before {
        std::string bytes;
        bool shrinks; // the old tail after an end-of-text mark is longer than the new line: a truncate
    };
    const Before befores[] = {{"Cessna\r\n", false},
                              {"Cessna", false},
                              {"Cessna\r\n\x1a", false},
                              {"Cessna\x1a\r\nhidden tail\r\n", true},
                              {"", false}};
    struct Fault {
        FileCall call;
        InjectedFault fault;
    };
    const Fault faults[] = {
        {FileCall::Open, {OsError::DeviceFailure(), 0}},
        {FileCall::Seek, {OsError::DeviceFailure(), 0}},
        {FileCall::Write, {OsError::NoSpace(), 0}},
        {FileCall::Write, {OsError::NoSpace(), 3}}, // short
        {FileCall::Truncate, {OsError::DeviceFailure(), 0}},
        {FileCall::Flush, {OsError::DeviceFailure(), 0}},
        {FileCall::Close, {OsError::DeviceFailure(), 0}},
    };
    for (const Before& before : befores) {
        for (const Fault& fault : faults) {
            if (fault.call == FileCall::Truncate && !before.shrinks)
                continue;
            WriteBytes("list.dat", before.bytes);
            FailOne plan(fault.call, fault.fault);
            {
                ScopedFileFaults scope(plan);
                EXPECT_THROW(AppendTextLine("list.dat", "Dash 8-300"), FileError)
                    << FileCallName(fault.call) << ", before: [" << before.bytes << "]";
            }
            EXPECT_EQ(ReadBytes("list.dat"), before.bytes)
                << FileCallName(fault.call) << " failing after " << fault.fault.bytesWrittenFirst << " bytes";
            AppendTextLine("list.dat", "Dash 8-300");
            EXPECT_EQ(ReadTextLines("list.dat").back(), "Dash 8-300");
        }
    }
    EXPECT_EQ(DirectoryNames(), Lines{"list.dat"});
}

TEST_F(TextFileTest, AListThatCannotBeOpenedForWritingIsNotReplacedByACopy) {
    WriteBytes("planes.dat", "Cessna\r\n");
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesA("planes.dat", FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(AppendTextLine("planes.dat", "Beech"), FileError);
    EXPECT_NE(GetFileAttributesA("planes.dat") & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesA("planes.dat", FILE_ATTRIBUTE_NORMAL);
#else
    struct stat before;
    ASSERT_EQ(stat("planes.dat", &before), 0);
    if (geteuid() == 0) {
        // Root writes any file whatever its permission bits: the refusal of the write comes from the
        // seam, after the read has gone through.
        FailOne plan(FileCall::Open, {OsError{EACCES}, 0}, 2);
        ScopedFileFaults scope(plan);
        EXPECT_THROW(AppendTextLine("planes.dat", "Beech"), FileError);
    } else {
        fs::permissions("planes.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_THROW(AppendTextLine("planes.dat", "Beech"), FileError);
        fs::permissions("planes.dat", fs::perms::owner_read | fs::perms::owner_write);
    }
    struct stat after;
    ASSERT_EQ(stat("planes.dat", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the list was replaced by a new file";
#endif
    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
}

TEST_F(TextFileTest, AppendToAMissingFileIsAnError) {
    EXPECT_THROW(AppendTextLine("absent.dat", "x"), FileError);
    EXPECT_TRUE(DirectoryNames().empty());
}

// Every whole-file read (data files, lists, flight plans) goes through ReadWholeFile: the bytes come
// back as they are, line ends, end-of-text marks and zero bytes included.
TEST_F(TextFileTest, ReadWholeFileGivesEveryByte) {
    for (const std::string& bytes : {std::string(), std::string("a\r\nb\n\rc"),
                                     std::string("x\x1a"
                                                 "after"),
                                     std::string("\0\xff\xef\xbb\xbf", 5), std::string(70000, 'q')}) {
        WriteBytes("whole.dat", bytes);
        EXPECT_EQ(ReadWholeFile("whole.dat"), bytes);
    }
}

// A folder is refused with the system's own "is a folder" reason, whether it is named or reached through
// a link; so is a named pipe, before it is opened (opening one would wait for a writer).
TEST_F(TextFileTest, ReadWholeFileRefusesWhatIsNoFile) {
    const auto whyNot = [](const std::string& name) {
        try {
            ReadWholeFile(name);
        } catch (const FileError& error) {
            return std::string(error.what());
        }
        return std::string("read");
    };
    std::filesystem::create_directory("folder.dat");
    const std::string folderReason = DescribeOsError(OsError::IsAFolder());
    EXPECT_EQ(whyNot("folder.dat"), "Cannot read \"" + InWorkingFolder("folder.dat") + "\": " + folderReason);
    EXPECT_EQ(whyNot("absent.dat"),
              "Cannot open \"" + InWorkingFolder("absent.dat") + "\": " + FileNotFoundText());
#ifndef _WIN32
    fs::create_directory_symlink("folder.dat", "linked.dat");
    EXPECT_EQ(whyNot("linked.dat"), "Cannot read \"" + InWorkingFolder("linked.dat") + "\": " + folderReason);
    ASSERT_EQ(::mkfifo("pipe.dat", 0600), 0);
    EXPECT_NE(whyNot("pipe.dat").find("it is a named pipe, not a file"), std::string::npos)
        << whyNot("pipe.dat");
#endif
}

} // namespace
} // namespace pimalorvesta
