// A real full disk: a small tmpfs filled to the brim, then a report and a profile saved into it.

#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Desktop.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "fixtures/SampleReport.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "report/ReportActions.h"
#include "report/ReportLayout.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace pimalorvesta {
namespace {

using forms::ReportContext;
using forms::SaveReport;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

#ifndef _WIN32
const std::string kPilotBefore =
    "Ana L\xf3pez\r\nQVA214\r\n214\r\nana.lopez@example.org\r\nreports@example.org\r\n";
const std::string kPlanesBefore = "Cessna\r\n";
const std::string kAirlinesBefore = "KorMira Island Airways\r\n";
const std::string kOlderReport = std::string(3000, 'r') + "\r\n";
const char* const kFiller = "filler";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A tmpfs of its own, mounted over a fresh folder for as long as the object lives.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const fs::path& where) : m_where(where) {
        fs::create_directory(where);
        errno = 0;
        m_mounted =
            ::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallTmpfs() {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Why() const { return std::strerror(m_error); }

private:
    fs::path m_where;
    bool m_mounted = false;
    int m_error = 0;
};

// Writes until the file system refuses another byte; returns the errno that ended it.
int FillTheDisk(const char* name) {
    const int descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return errno;
    const std::string block(4096, 'f');
    int error = 0;
    for (;;) {
        errno = 0;
        if (::write(descriptor, block.data(), block.size()) < 0) {
            error = errno;
            break;
        }
    }
    // The last partial page too.
    while (::write(descriptor, "f", 1) == 1) {
    }
    ::fsync(descriptor);
    ::close(descriptor);
    return error;
}
#endif

class FullDiskTest : public testing::TempWorkingDirTest {};

TEST_F(FullDiskTest, SavingIntoAFullDiskLosesNothingAndLeavesNothingBehind) {
#ifdef _WIN32
    GTEST_SKIP() << "mounting a small file system is a Linux test; the fault injection test fails every "
                    "write on Windows as well";
#else
    SmallTmpfs disk(Dir() / "disk");
    ASSERT_TRUE(disk.Mounted()) << "cannot mount a tmpfs here (" << disk.Why()
                                << "): the full-disk test needs root and may not pass without it";
    fs::current_path(Dir() / "disk");

    WriteBytes(kPilotFileName, kPilotBefore);
    WriteBytes(kAircraftListFileName, kPlanesBefore);
    WriteBytes(kAirlineListFileName, kAirlinesBefore);
    WriteBytes("REP00002.QVA", kOlderReport);
    ASSERT_EQ(FillTheDisk(kFiller), ENOSPC);

    testing::ScriptedDesktop desktop;
    testing::RecordingNameHolder naming;
    testing::ScriptedNumbers numbers;
    numbers.Add(1, 4);
    ReportContext context{desktop, naming, numbers, testing::SampleToday};
    PilotProfile profile = testing::SampleProfile();
    ReportEntries entries = testing::SampleEntries();
    entries.RemarkLines.assign(40, std::string(100, 'x')); // larger than what a page's slack can hold

    RunGuarded(desktop, [&] { SaveReport(entries, profile, context); });
    // Saving the older report's name again, as a pilot retyping it would, must not lose it either.
    naming.SetReportName("REP00002.QVA");
    desktop.QueueYesNo(true);
    RunGuarded(desktop, [&] { SaveReport(entries, profile, context); });
    const PilotProfile entered{std::string(8000, 'N'), "NEW1", "9", "new@example.org", "office@example.org"};
    RunGuarded(desktop, [&] { SavePilotProfile(profile, entered); });

    std::vector<std::string> errors;
    for (const std::string& event : desktop.Events()) {
        EXPECT_FALSE(StartsWith(event, "message: Report saved as")) << event;
        if (StartsWith(event, "error: "))
            errors.push_back(event);
    }
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
        // A full disk is the pilot's to mend: said as it is, not as an internal error.
        EXPECT_EQ(error.find("Internal error"), std::string::npos) << error;
    }
    EXPECT_EQ(LogText(), "") << "nothing the pilot can mend goes to the log";
    EXPECT_NE(errors[0].find(AbsoluteName("REP00001.QVA")), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(AbsoluteName("REP00002.QVA")), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find(AbsoluteName(kPilotFileName)), std::string::npos) << errors[2];

    EXPECT_EQ(ReadBytes(kPilotFileName), kPilotBefore);
    EXPECT_EQ(ReadBytes("REP00002.QVA"), kOlderReport);
    EXPECT_EQ(profile.Name, testing::SampleProfile().Name);
    // The lists fit a new line into the page they already hold; whatever they hold is whole lines.
    for (const auto& [list, before] :
         {std::pair<std::string, std::string>{kAircraftListFileName, kPlanesBefore},
          {kAirlineListFileName, kAirlinesBefore}}) {
        const std::string now = ReadBytes(list);
        EXPECT_TRUE(StartsWith(now, before)) << list;
        EXPECT_TRUE(now.size() >= 2 && now.compare(now.size() - 2, 2, "\r\n") == 0) << list << ": " << now;
    }
    EXPECT_EQ(DirectoryNames(),
              (Names{"REP00002.QVA", kAirlineListFileName, kFiller, kPilotFileName, kAircraftListFileName}));

    // With room again, the same actions go through.
    fs::remove(kFiller);
    desktop = testing::ScriptedDesktop();
    RunGuarded(desktop, [&] { SavePilotProfile(profile, entered); });
    naming.SetReportName("REP00002.QVA");
    desktop.QueueYesNo(true);
    RunGuarded(desktop, [&] { SaveReport(entries, profile, context); });
    for (const std::string& event : desktop.Events())
        EXPECT_FALSE(StartsWith(event, "error: ")) << event;
    EXPECT_EQ(profile.Name, entered.Name);
    EXPECT_EQ(ReadBytes(kPilotFileName),
              std::string(8000, 'N') + "\r\nNEW1\r\n9\r\nnew@example.org\r\noffice@example.org\r\n");
    // The whole report, rendered for the profile now saved: not merely something other than before.
    EXPECT_EQ(ReadBytes("REP00002.QVA"),
              JoinTextLines(RenderReport(entries, entered, "REP00002.QVA", ReportLayout::FileLayout,
                                         testing::SampleToday)));
    fs::current_path(Dir());
#endif
}

} // namespace
} // namespace pimalorvesta
