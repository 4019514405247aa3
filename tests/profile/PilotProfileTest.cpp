#include "profile/PilotProfile.h"

#include "TempWorkingDir.h"
#include "common/Errors.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace pimalorvesta {
namespace {

using Lines = std::vector<std::string>;
using testing::TempWorkingDirTest;

// The five fields in file order, so that a failed comparison shows them all.
Lines Fields(const PilotProfile& p) {
    return {p.Name, p.Callsign, p.MemberNumber, p.EMail, p.ReportOffice};
}

const PilotProfile kPrevious{"Old Pilot", "OLD1", "7", "old@example.org", "office@example.org"};

class PilotProfileTest : public TempWorkingDirTest {};

TEST_F(PilotProfileTest, SavedProfileIsWrittenByteExactAndReadsBackFieldForField) {
    struct Case {
        PilotProfile entered;
        std::string bytes;
        ProfileLoadResult loaded;
    };
    const Case cases[] = {
        {{"J\xf6rg M\xc3\xbcller", "KMA042", "42", "joerg@example.org", "reports@kormira.example"},
         "J\xf6rg M\xc3\xbcller\r\nKMA042\r\n42\r\njoerg@example.org\r\nreports@kormira.example\r\n",
         ProfileLoadResult::Ready},
        // Only the member number is checked; the other fields are written as entered.
        {{"", " ", " -0x2A", "", ""}, "\r\n \r\n -0x2A\r\n\r\n\r\n", ProfileLoadResult::Ready},
    };
    for (const Case& c : cases) {
        // A longer previous file must not leave lines behind.
        WriteBytes("pilot.dat", "a\r\nb\r\n1\r\nd\r\ne\r\nsixth\r\nseventh\r\n");
        PilotProfile profile = kPrevious;
        SavePilotProfile(profile, c.entered);
        EXPECT_EQ(Fields(profile), Fields(c.entered));
        EXPECT_EQ(ReadBytes("pilot.dat"), c.bytes);
        EXPECT_EQ(DirectoryNames(), Lines{"pilot.dat"});

        PilotProfile reloaded;
        EXPECT_EQ(LoadPilotProfile(reloaded), c.loaded);
        EXPECT_EQ(Fields(reloaded), Fields(c.entered));
    }
}

TEST_F(PilotProfileTest, MissingFileLeavesTheProfileAlone) {
    PilotProfile profile = kPrevious;
    EXPECT_EQ(LoadPilotProfile(profile), ProfileLoadResult::Missing);
    EXPECT_EQ(Fields(profile), Fields(kPrevious));
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(PilotProfileTest, AFolderNamedLikeTheFileCountsAsMissing) {
    std::filesystem::create_directory("pilot.dat");
    PilotProfile profile;
    EXPECT_EQ(LoadPilotProfile(profile), ProfileLoadResult::Missing);
    EXPECT_EQ(Fields(profile), Fields(PilotProfile{}));
}

TEST_F(PilotProfileTest, MemberNumberDecidesBetweenReadyAndOlderVersion) {
    struct Case {
        std::string bytes;
        ProfileLoadResult expected;
        PilotProfile read;
    };
    const Case cases[] = {
        {"N\r\nC\r\n42\r\nE\r\nO\r\n", ProfileLoadResult::Ready, {"N", "C", "42", "E", "O"}},
        {"N\r\nC\r\n 42\r\nE\r\nO\r\n", ProfileLoadResult::Ready, {"N", "C", " 42", "E", "O"}},
        {"N\r\nC\r\n$2A\r\nE\r\nO\r\n", ProfileLoadResult::Ready, {"N", "C", "$2A", "E", "O"}},
        {"N\r\nC\r\n-3\r\nE\r\nO\r\n", ProfileLoadResult::Ready, {"N", "C", "-3", "E", "O"}},
        {"N\r\nC\r\n0\r\nE\r\nO\r\n", ProfileLoadResult::OlderVersion, {"N", "C", "0", "E", "O"}},
        {"N\r\nC\r\n\r\nE\r\nO\r\n", ProfileLoadResult::OlderVersion, {"N", "C", "", "E", "O"}},
        {"N\r\nC\r\n42 \r\nE\r\nO\r\n", ProfileLoadResult::OlderVersion, {"N", "C", "42 ", "E", "O"}},
        {"N\r\nC\r\nKMA\r\nE\r\nO\r\n", ProfileLoadResult::OlderVersion, {"N", "C", "KMA", "E", "O"}},
        {"N\r\nC\r\n", ProfileLoadResult::OlderVersion, {"N", "C", "", "", ""}},
        // Fewer lines read as empty, lines after the fifth are ignored, a missing last CR LF does no harm.
        {"N\r\nC\r\n5\r\n", ProfileLoadResult::Ready, {"N", "C", "5", "", ""}},
        {"N\r\nC\r\n5\r\nE\r\nO\r\nsixth\r\n", ProfileLoadResult::Ready, {"N", "C", "5", "E", "O"}},
        {"N\nC\n5\nE\nO", ProfileLoadResult::Ready, {"N", "C", "5", "E", "O"}},
    };
    for (const Case& c : cases) {
        WriteBytes("pilot.dat", c.bytes);
        PilotProfile profile = kPrevious;
        EXPECT_EQ(LoadPilotProfile(profile), c.expected) << c.bytes;
        EXPECT_EQ(Fields(profile), Fields(c.read)) << c.bytes;
        EXPECT_EQ(IsUsable(profile), c.expected == ProfileLoadResult::Ready) << c.bytes;
        // An older file stays as it is until the pilot saves a new profile.
        EXPECT_EQ(ReadBytes("pilot.dat"), c.bytes);
    }
}

TEST_F(PilotProfileTest, ProfileTheNextStartWouldRejectIsNotSavedAndSaysWhy) {
    const struct {
        const char* memberNumber;
        const char* said;
    } cases[] = {
        {"", "The member number (QVA#) is empty"},
        {"0", "\"0\" is not usable"},
        {"42 ", "\"42 \" is not usable"},
        {"KMA", "\"KMA\" is not usable"},
        {"99999999999", "\"99999999999\" is not usable"},
    };
    const std::string previousBytes = "Old Pilot\r\nOLD1\r\n7\r\nold@example.org\r\noffice@example.org\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memberNumber);
        WriteBytes("pilot.dat", previousBytes);
        PilotProfile profile = kPrevious;
        const PilotProfile entered{"New", "NEW1", c.memberNumber, "new@example.org", "o@example.org"};
        try {
            SavePilotProfile(profile, entered);
            ADD_FAILURE() << "saved";
        } catch (const FileError& error) {
            ADD_FAILURE() << "a file error: " << error.what();
        } catch (const CoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("a whole number other than 0"), std::string::npos);
        }
        EXPECT_EQ(UnusableProfileReason(entered).empty(), false);
        EXPECT_EQ(Fields(profile), Fields(kPrevious));
        EXPECT_EQ(ReadBytes("pilot.dat"), previousBytes);
        EXPECT_EQ(DirectoryNames(), Lines{"pilot.dat"});
    }
    EXPECT_EQ(UnusableProfileReason(kPrevious), "");
}

TEST_F(PilotProfileTest, FailedSaveOverAFolderKeepsEverythingAsItWas) {
    std::filesystem::create_directory("pilot.dat");
    WriteBytes("pilot.dat/inside", "keep");
    PilotProfile profile = kPrevious;
    const PilotProfile entered{"New", "NEW1", "9", "new@example.org", "o@example.org"};

    EXPECT_THROW(SavePilotProfile(profile, entered), FileError);

    EXPECT_EQ(Fields(profile), Fields(kPrevious));
    EXPECT_EQ(DirectoryNames(), Lines{"pilot.dat"});
    EXPECT_EQ(ReadBytes("pilot.dat/inside"), "keep");
}

#ifndef _WIN32
// Lets a write fail part-way with "File too large", even for root, and undoes that when the test ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        m_signalsOk = m_previousSignal != SIG_ERR;
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_active = m_signalsOk && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        if (m_signalsOk)
            std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
    bool m_signalsOk = false;
    bool m_active = false;
};
#endif

TEST_F(PilotProfileTest, WriteFailingPartWayKeepsThePreviousFileAndProfile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file size limit";
#else
    const std::string previousBytes = "Old Pilot\r\nOLD1\r\n7\r\nold@example.org\r\noffice@example.org\r\n";
    WriteBytes("pilot.dat", previousBytes);
    PilotProfile profile = kPrevious;
    const PilotProfile entered{std::string(200, 'N'), "NEW1", "9", "new@example.org", "o@example.org"};
    {
        FileSizeLimit limit(16);
        if (!limit.Active())
            GTEST_SKIP() << "cannot limit the file size here";
        EXPECT_THROW(SavePilotProfile(profile, entered), FileError);
    }
    EXPECT_EQ(Fields(profile), Fields(kPrevious));
    EXPECT_EQ(ReadBytes("pilot.dat"), previousBytes);
    EXPECT_EQ(DirectoryNames(), Lines{"pilot.dat"});
#endif
}

} // namespace
} // namespace pimalorvesta
