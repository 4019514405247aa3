#include "ChildProcess.h"
#include "HostileCases.h"
#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/WindowMaker.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ActAs;
using testing::HostileCase;
using testing::HostileFolder;
using Snapshot = std::map<std::string, std::string>;
namespace fs = std::filesystem;

const char* const kBackgroundFile = "background.bmp";
const char* const kDataFiles[] = {kPilotFileName, kAircraftListFileName, kAirlineListFileName,
                                  kBackgroundFile};

// Ends the whole test program when the start-up does not return in time: a hang fails this case
// instead of stalling the run. The windows live in this process, so nothing less would stop them.
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : m_what(std::move(what)), m_thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "HUNG: %s did not finish within %lld s\n", m_what.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(124);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Acts as an ordinary user for its lifetime, so permission bits apply even when the tests run as root.
class OrdinaryUserScope {
public:
    explicit OrdinaryUserScope(bool active) : m_active(active && geteuid() == 0) {
        if (m_active && (setegid(testing::kOrdinaryUserId) != 0 || seteuid(testing::kOrdinaryUserId) != 0))
            throw std::runtime_error("cannot act as an ordinary user");
    }
    ~OrdinaryUserScope() {
        if (m_active && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }
    OrdinaryUserScope(const OrdinaryUserScope&) = delete;
    OrdinaryUserScope& operator=(const OrdinaryUserScope&) = delete;

private:
    bool m_active;
};

bool NamesADataFile(const std::string& text) {
    for (const char* file : kDataFiles)
        if (text.find(file) != std::string::npos)
            return true;
    return false;
}

class HostileStartupTest : public testing::TempWorkingDirTest,
                           public ::testing::WithParamInterface<std::tuple<HostileCase, const char*>> {
protected:
    const HostileCase& Hostile() const { return std::get<0>(GetParam()); }
    std::string Target() const { return std::get<1>(GetParam()); }

    void TearDown() override {
        m_program.reset();
        m_maker.reset();
        TempWorkingDirTest::TearDown();
    }

    // Creates the two windows as the program entry does.
    void StartProgram() {
        OrdinaryUserScope user(Hostile().Actor == ActAs::OrdinaryUser);
        Watchdog watchdog("start-up with " + testing::CaseName(Hostile()) + " as " + Target(),
                          std::chrono::seconds(90));
        m_maker = std::make_unique<QtWindowMaker>();
        m_program = std::make_unique<forms::Program>(*m_maker, m_profile, m_desktop, m_numbers, [] {
            return CalendarDate{2024, 3, 9};
        });
        m_program->Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& event : m_desktop.Events())
            if (event.rfind("error: ", 0) == 0)
                errors.push_back(event);
        return errors;
    }

    testing::ScriptedDesktop m_desktop;
    testing::ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    std::unique_ptr<QtWindowMaker> m_maker;
    std::unique_ptr<forms::Program> m_program;
};

TEST_P(HostileStartupTest, StartsReportingOnlyTheBadFileAndWritesNothingElse) {
    HostileFolder folder(Dir());
    try {
        if (Hostile().Actor == ActAs::OrdinaryUser && geteuid() == 0 &&
            chown(Dir().c_str(), testing::kOrdinaryUserId, testing::kOrdinaryUserId) != 0)
            FAIL() << "cannot hand the folder to an ordinary user";
        Hostile().Make(folder, Target());
    } catch (const std::exception& error) {
        FAIL() << "cannot prepare the case: " << error.what();
    }
    std::error_code ec;
    const bool targetExists = fs::exists(fs::symlink_status(Target(), ec));
    const Snapshot before = testing::SnapshotFolder();

    ASSERT_NO_FATAL_FAILURE(StartProgram());

    for (const std::string& error : Errors())
        EXPECT_TRUE(NamesADataFile(error)) << "an error that names no file: " << error;
    const bool isList = Target() == kAircraftListFileName || Target() == kAirlineListFileName;
    if (isList && !Hostile().Readable) {
        // The lists are seeded and loaded in one sequence: the first one that fails is reported.
        const std::string named = targetExists ? Target() : kAircraftListFileName;
        bool reported = false;
        for (const std::string& error : Errors())
            reported = reported || error.find(named) != std::string::npos;
        EXPECT_TRUE(reported) << "no error names " << named;
        if (Hostile().NotAFile != nullptr) {
            const std::string stated = "Cannot read \"" + (Dir() / named).string() + "\": it is " +
                                       Hostile().NotAFile + ", not a file";
            bool states = false;
            for (const std::string& error : Errors())
                states = states || error.find(stated) != std::string::npos;
            EXPECT_TRUE(states) << "no error says: " << stated;
        }
    }
    if (Target() == kPilotFileName) {
        const bool usable = Hostile().Profile == ProfileLoadResult::Ready;
        EXPECT_EQ(Form1->findChild<QGroupBox*>("NewPilotBox")->isVisible(), !usable);
        EXPECT_EQ(Form1->findChild<QPushButton*>("Button1")->isEnabled(), usable);
    }

    // Start-up may create a missing list with its default entry, and nothing else.
    const Snapshot after = testing::SnapshotFolder();
    for (const auto& [name, content] : before) {
        const auto now = after.find(name);
        EXPECT_TRUE(now != after.end() && now->second == content)
            << name << " changed from " << testing::Abbreviate(content) << " to "
            << (now == after.end() ? "nothing" : testing::Abbreviate(now->second));
    }
    for (const auto& [name, content] : after) {
        if (before.count(name) != 0)
            continue;
        const std::string bytes = content.substr(content.find(": ") + 2);
        const bool seeded = (name == kAircraftListFileName && bytes == "Cessna\r\n") ||
                            (name == kAirlineListFileName && bytes == "KorMira Island Airways\r\n");
        EXPECT_TRUE(seeded) << "start-up wrote " << name << ": " << testing::Abbreviate(content);
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, HostileStartupTest,
                         ::testing::Combine(::testing::ValuesIn(testing::HostileCases()),
                                            ::testing::Values(kPilotFileName, kAircraftListFileName,
                                                              kAirlineListFileName, kBackgroundFile)),
                         [](const ::testing::TestParamInfo<std::tuple<HostileCase, const char*>>& info) {
                             std::string file = std::get<1>(info.param);
                             file = file.substr(0, file.find('.'));
                             return testing::CaseName(std::get<0>(info.param)) + "_" + file;
                         });

// A data file that disappears while the program runs: the action that needs it names it and the
// program carries on.
class DeletedWhileRunningTest : public testing::TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        WriteBytes(kPilotFileName,
                   "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n");
        m_maker = std::make_unique<QtWindowMaker>();
        m_program = std::make_unique<forms::Program>(*m_maker, m_profile, m_desktop, m_numbers, [] {
            return CalendarDate{2024, 3, 9};
        });
        m_program->Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        QTest::mouseClick(Form1->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        m_numbers.Add(12345, 4);
    }

    void TearDown() override {
        m_program.reset();
        m_maker.reset();
        TempWorkingDirTest::TearDown();
    }

    void Press(const char* button) {
        Watchdog watchdog(std::string("pressing ") + button, std::chrono::seconds(90));
        QTest::mouseClick(Form2->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    bool ErrorNames(const std::string& file) const {
        for (const std::string& event : m_desktop.Events())
            if (event.rfind("error: ", 0) == 0 && event.find(file) != std::string::npos)
                return true;
        return false;
    }

    testing::ScriptedDesktop m_desktop;
    testing::ScriptedNumbers m_numbers;
    PilotProfile m_profile;
    std::unique_ptr<QtWindowMaker> m_maker;
    std::unique_ptr<forms::Program> m_program;
};

TEST_F(DeletedWhileRunningTest, SaveNamesTheVanishedList) {
    fs::remove(kAircraftListFileName);
    Press("Button1");
    EXPECT_TRUE(ErrorNames(kAircraftListFileName));
    EXPECT_TRUE(Form2->isVisible());
}

TEST_F(DeletedWhileRunningTest, SendNamesTheVanishedProfile) {
    fs::remove(kPilotFileName);
    Press("Button4");
    EXPECT_TRUE(ErrorNames(kPilotFileName));
    EXPECT_TRUE(Form2->isVisible());
    // Nothing may bring back a profile the pilot removed.
    EXPECT_FALSE(fs::exists(kPilotFileName));
}

} // namespace
} // namespace pimalorvesta
