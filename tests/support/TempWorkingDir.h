#pragma once

#include "common/DiagnosticLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// True when a Windows test program runs under Wine rather than on Windows itself.
bool RunningUnderWine();

// Runs each test in a fresh empty working directory, since the program keeps its files there. The
// program's log goes to a fresh folder of its own beside it, never to the user's.
class TempWorkingDirTest : public ::testing::Test {
protected:
    // The log's folder goes last, after the test's own members: a window or a link they hold may still
    // write to the log as it ends.
    ~TempWorkingDirTest() override;
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Dir() const { return m_dir; }
    // Where the program's log goes during the test (UTF-8), and what it holds; empty before a line.
    std::string LogFolder() const;
    std::string LogText() const;

    // Names are UTF-8, as the program's own.
    static void WriteBytes(const std::string& name, const std::string& bytes);
    static std::string ReadBytes(const std::string& name);
    // A file that the program cannot write, even when the tests run as root: on Linux a link to a file
    // of the kernel's, on Windows a file with the read-only attribute.
    static void MakeUnwritableFile(const std::string& name);
    // The names in the working directory, sorted; shows leftovers such as temporary files.
    static std::vector<std::string> DirectoryNames();

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
    std::filesystem::path m_logDir;
    std::unique_ptr<ScopedProgramLogFolder> m_log;
};

} // namespace pimalorvesta::testing
