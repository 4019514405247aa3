/*
 * Gives a test its own working directory under the system's temporary folder, with the program's
 * log sent to a second folder beside it. SetUp makes and enters the directory, and the file
 * helpers rely on that, since they resolve relative names against the current directory. TearDown
 * goes back and deletes the directory, while the log stays redirected until the destructor runs.
 */
#include "TempWorkingDir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pimalorvesta::testing {
namespace fs = std::filesystem;

bool RunningUnderWine() {
#ifdef _WIN32
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void TempWorkingDirTest::SetUp() {
    m_previous = fs::current_path();
    std::random_device random;
    // Parameterised test names hold slashes; keep the folder a single level.
    std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(testName.begin(), testName.end(), '/', '_');
    // For a test called A/b this gives pimalorvesta-A_b- and a random number, so that two runs of
    // the same test do not meet in one folder.
    m_dir = fs::temp_directory_path() /
            ("pimalorvesta-" + testName.substr(0, 40) + "-" + std::to_string(random()));
    fs::create_directories(m_dir);
    fs::current_path(m_dir);
    m_logDir = m_dir;
    // += on a path adds no separator: x-7 becomes x-7-state, a sibling of the working directory,
    // so DirectoryNames does not list it.
    m_logDir += "-state";
    m_log = std::make_unique<ScopedProgramLogFolder>(LogFolder());
}

std::string TempWorkingDirTest::LogFolder() const {
    return m_logDir.u8string();
}

std::string TempWorkingDirTest::LogText() const {
    std::ifstream in(m_logDir / kLogFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempWorkingDirTest::~TempWorkingDirTest() {
    // The redirection ends before its folder goes; left to the member's own destruction, it would
    // end only after the removal.
    m_log.reset();
    // Still empty when SetUp threw before it named the folder.
    if (!m_logDir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_logDir, ignored);
    }
}

void TempWorkingDirTest::TearDown() {
    // Windows does not delete a directory that is a process's current one, so it is left first.
    fs::current_path(m_previous);
    std::error_code ignored;
#ifdef _WIN32
    // Windows removes no read-only file.
    for (fs::recursive_directory_iterator entry(m_dir, ignored), end; !ignored && entry != end;
         entry.increment(ignored))
        SetFileAttributesW(entry->path().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    fs::remove_all(m_dir, ignored);
}

void TempWorkingDirTest::MakeUnwritableFile(const std::string& name) {
#ifdef _WIN32
    WriteBytes(name, "a file nobody may write\r\n");
    ASSERT_TRUE(SetFileAttributesW(fs::u8path(name).c_str(), FILE_ATTRIBUTE_READONLY)) << name;
#else
    fs::create_symlink("/proc/version", name);
#endif
}

void TempWorkingDirTest::WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(fs::u8path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write fixture " << name;
}

std::string TempWorkingDirTest::ReadBytes(const std::string& name) {
    std::ifstream in(fs::u8path(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempWorkingDirTest::DirectoryNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pimalorvesta::testing
