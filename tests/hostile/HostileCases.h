#pragma once

#include "ChildProcess.h"
#include "profile/PilotProfile.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// Puts hostile things into the working directory. Mounts made here are undone when it is destroyed,
// so the temporary folder can be removed afterwards. Failures throw std::runtime_error with a reason.
class HostileFolder {
public:
    explicit HostileFolder(std::filesystem::path base);
    ~HostileFolder();
    HostileFolder(const HostileFolder&) = delete;
    HostileFolder& operator=(const HostileFolder&) = delete;

    void Write(const std::string& name, const std::string& bytes);
    void MakeFolder(const std::string& name);
    void MakeNamedPipe(const std::string& name);
    void Link(const std::string& name, const std::string& target);
    void SetMode(const std::string& name, unsigned mode);
    void Remove(const std::string& name);

    // Mounts a small tmpfs inside the base folder and makes it the working directory, so that it can
    // later be made read-only, which even root cannot write to.
    void UseMountedFolder();
    void SealFolder();
    // Bind-mounts the file onto itself read-only: the file alone cannot be written, its folder can.
    void BindReadOnly(const std::string& name);

private:
    void Mount(const char* source, const std::string& target, const char* type, unsigned long flags,
               const char* options);

    std::filesystem::path m_base;
    std::vector<std::filesystem::path> m_mounts;
};

// Everything under the working directory, by name: a regular file's bytes, otherwise its kind.
std::map<std::string, std::string> SnapshotFolder();

struct HostileCase {
    const char* Name;
    void (*Make)(HostileFolder& folder, const std::string& file);
    bool Readable;
    std::vector<std::string> Lines; // what reading gives when Readable
    bool Writable;
    ActAs Actor;
    ProfileLoadResult Profile; // loading it as pilot.dat
    // What a read must say lies under the name when it is no file at all ("a named pipe"), else null.
    const char* NotAFile = nullptr;
};

const std::vector<HostileCase>& HostileCases();

// Test names and failure messages show a case by its name.
void PrintTo(const HostileCase& hostile, std::ostream* out);

// A gtest parameter name for a case.
std::string CaseName(const HostileCase& hostile);

// A short printable form of a byte text, for failure messages about texts of megabytes.
std::string Abbreviate(const std::string& bytes);

} // namespace pimalorvesta::testing
