#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pimalorvesta::fuzzing {
namespace fs = std::filesystem;

namespace {

fs::path& PrivateFolder() {
    static fs::path folder;
    return folder;
}

void RemovePrivateFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(PrivateFolder(), ignored);
}

} // namespace

void EnterPrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "pimalorvesta-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be created");
    PrivateFolder() = pattern;
    fs::current_path(PrivateFolder());
    std::atexit(RemovePrivateFolder);
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    Require(static_cast<bool>(out), "the fuzz input can be written to a file");
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    Require(static_cast<bool>(in), "a file just written can be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsSingleLine(const std::string& text) {
    return text.find_first_of("\r\n\x1a") == std::string::npos;
}

} // namespace pimalorvesta::fuzzing
