#include "HostileCases.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimalorvesta::testing {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

const char* const kProfileBytes = "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\noffice@example.org\r\n";
const std::vector<std::string> kProfileLines = {"Jane Doe", "KMA042", "4711", "jane@example.org",
                                                "office@example.org"};

// The whole literal, NUL bytes included.
template <std::size_t Size> std::string Bytes(const char (&text)[Size]) {
    return std::string(text, Size - 1);
}

std::string BinaryBytes() {
    std::string bytes = Bytes("Cess\0na\r\n\x01\x02\xff\xfe\x7f\x80\r\n4711\0\r\n");
    for (int byte = 128; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

std::vector<std::string> BinaryLines() {
    std::string high;
    for (int byte = 128; byte < 256; ++byte)
        high += static_cast<char>(byte);
    return {Bytes("Cess\0na"), "\x01\x02\xff\xfe\x7f\x80", Bytes("4711\0"), high};
}

constexpr std::size_t kLongLineBytes = 10 * 1024 * 1024;

void MakeProfileFile(HostileFolder& folder, const std::string& file) {
    folder.Write(file, kProfileBytes);
}

const std::vector<HostileCase> kCases = {
    {"EmptyFile",
     [](HostileFolder& f, const std::string& n) { f.Write(n, ""); },
     true,
     {},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::OlderVersion},
    {"NulAndBinaryBytes", [](HostileFolder& f, const std::string& n) { f.Write(n, BinaryBytes()); }, true,
     BinaryLines(), true, ActAs::CurrentUser, ProfileLoadResult::OlderVersion},
    {"TenMegabyteSingleLine",
     [](HostileFolder& f, const std::string& n) { f.Write(n, std::string(kLongLineBytes, 'A')); },
     true,
     {std::string(kLongLineBytes, 'A')},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::OlderVersion},
    {"CarriageReturnsOnly",
     [](HostileFolder& f, const std::string& n) { f.Write(n, "Jane Doe\rKMA042\r4711\r"); },
     true,
     {"Jane DoeKMA0424711"},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::OlderVersion},
    {"LineFeedsOnly",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, "Jane Doe\nKMA042\n4711\njane@example.org\noffice@example.org\n");
     },
     true, kProfileLines, true, ActAs::CurrentUser, ProfileLoadResult::Ready},
    {"EndOfTextMarkInTheMiddle",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, "Jane Doe\r\nKMA042\r\n47\x1a"
                    "11\r\ntail\r\n");
     },
     true,
     {"Jane Doe", "KMA042", "47"},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::Ready},
    {"Windows1252Text",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, "J\xfcrgen M\xfcller\r\nD\xfcsseldorf Air\r\n4711\r\n");
     },
     true,
     {"J\xfcrgen M\xfcller", "D\xfcsseldorf Air", "4711"},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::Ready},
    {"InvalidUtf8",
     [](HostileFolder& f, const std::string& n) {
         f.Write(n, "\xc3\x28\r\n\xed\xa0\x80\xc0\xaf\r\n4711\r\n\xe2\x82");
     },
     true,
     {"\xc3\x28", "\xed\xa0\x80\xc0\xaf", "4711", "\xe2\x82"},
     true,
     ActAs::CurrentUser,
     ProfileLoadResult::Ready},
    {"Folder",
     [](HostileFolder& f, const std::string& n) { f.MakeFolder(n); },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing},
    {"NamedPipe",
     [](HostileFolder& f, const std::string& n) { f.MakeNamedPipe(n); },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing,
     "a named pipe"},
    {"LinkToDevZero",
     [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/zero"); },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing,
     "a device"},
    {"LinkToDevNull",
     [](HostileFolder& f, const std::string& n) { f.Link(n, "/dev/null"); },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing,
     "a device"},
    {"DanglingLink",
     [](HostileFolder& f, const std::string& n) { f.Link(n, "gone.dat"); },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing},
    {"NoReadPermission",
     [](HostileFolder& f, const std::string& n) {
         MakeProfileFile(f, n);
         f.SetMode(n, 0);
     },
     false,
     {},
     false,
     ActAs::OrdinaryUser,
     ProfileLoadResult::Missing},
    {"NoWritePermission",
     [](HostileFolder& f, const std::string& n) {
         MakeProfileFile(f, n);
         f.SetMode(n, 0444);
     },
     true, kProfileLines, false, ActAs::OrdinaryUser, ProfileLoadResult::Ready},
    {"ReadOnlyBindMountedFile",
     [](HostileFolder& f, const std::string& n) {
         MakeProfileFile(f, n);
         f.BindReadOnly(n);
     },
     true, kProfileLines, false, ActAs::CurrentUser, ProfileLoadResult::Ready},
    {"ReadOnlyFolderWithTheFile",
     [](HostileFolder& f, const std::string& n) {
         f.UseMountedFolder();
         MakeProfileFile(f, n);
         f.SealFolder();
     },
     true, kProfileLines, false, ActAs::CurrentUser, ProfileLoadResult::Ready},
    {"ReadOnlyEmptyFolder",
     [](HostileFolder& f, const std::string&) {
         f.UseMountedFolder();
         f.SealFolder();
     },
     false,
     {},
     false,
     ActAs::CurrentUser,
     ProfileLoadResult::Missing},
};

} // namespace

HostileFolder::HostileFolder(fs::path base) : m_base(std::move(base)) {}

HostileFolder::~HostileFolder() {
    std::error_code ignored;
    fs::current_path(m_base, ignored);
    for (auto mount = m_mounts.rbegin(); mount != m_mounts.rend(); ++mount)
        umount2(mount->c_str(), MNT_DETACH);
}

void HostileFolder::Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out)
        Fail("cannot write " + name);
}

void HostileFolder::MakeFolder(const std::string& name) {
    if (mkdir(name.c_str(), 0755) != 0)
        Fail("cannot create the folder " + name);
}

void HostileFolder::MakeNamedPipe(const std::string& name) {
    if (mkfifo(name.c_str(), 0644) != 0)
        Fail("cannot create the named pipe " + name);
}

void HostileFolder::Link(const std::string& name, const std::string& target) {
    if (symlink(target.c_str(), name.c_str()) != 0)
        Fail("cannot link " + name);
}

void HostileFolder::SetMode(const std::string& name, unsigned mode) {
    if (chmod(name.c_str(), static_cast<mode_t>(mode)) != 0)
        Fail("cannot change the mode of " + name);
}

void HostileFolder::Remove(const std::string& name) {
    if (unlink(name.c_str()) != 0)
        Fail("cannot remove " + name);
}

void HostileFolder::Mount(const char* source, const std::string& target, const char* type,
                          unsigned long flags, const char* options) {
    if (mount(source, target.c_str(), type, flags, options) != 0)
        Fail("cannot mount " + target + " (this test needs to mount file systems, which takes root)");
}

void HostileFolder::UseMountedFolder() {
    const fs::path folder = m_base / "mounted";
    fs::create_directory(folder);
    Mount("tmpfs", folder.string(), "tmpfs", 0, "size=16m,mode=0755");
    m_mounts.push_back(folder);
    fs::current_path(folder);
}

void HostileFolder::SealFolder() {
    if (m_mounts.empty())
        throw std::logic_error("SealFolder needs UseMountedFolder first");
    Mount(nullptr, m_mounts.back().string(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
}

void HostileFolder::BindReadOnly(const std::string& name) {
    const fs::path file = fs::absolute(name);
    Mount(file.c_str(), file.string(), nullptr, MS_BIND, nullptr);
    m_mounts.push_back(file);
    Mount(nullptr, file.string(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
}

std::map<std::string, std::string> SnapshotFolder() {
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        const std::string name = entry.path().filename().string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            snapshot[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            struct stat info {};
            stat(entry.path().c_str(), &info);
            snapshot[name] = "file mode " + std::to_string(info.st_mode & 07777) + ": " + bytes;
        } else if (fs::is_directory(status)) {
            snapshot[name] = "folder";
        } else {
            snapshot[name] = "special file";
        }
    }
    return snapshot;
}

const std::vector<HostileCase>& HostileCases() {
    return kCases;
}

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.Name;
}

std::string CaseName(const HostileCase& hostile) {
    return hostile.Name;
}

std::string Abbreviate(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && i < 120; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 32 && byte < 127) {
            text += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    if (bytes.size() > 120)
        text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

} // namespace pimalorvesta::testing
