#include "common/FileKind.h"

#include "common/Errors.h"
#include "common/FileSystem.h"

namespace pimalorvesta {

namespace {

const char* KindName(NameState state) {
    switch (state) {
    case NameState::Pipe:
        return "a named pipe";
    case NameState::Device:
        return "a device";
    case NameState::Socket:
        return "a socket";
    default:
        return "something other than a regular file";
    }
}

} // namespace

bool IsRegularFile(const std::string& name) {
    return ExamineTarget(name) == NameState::File;
}

void RequireRegularFile(const std::string& name) {
    const NameState state = ExamineTarget(name);
    if (state == NameState::File || state == NameState::Folder || state == NameState::Absent ||
        state == NameState::Unknown)
        return;
    throw FileError(name, "read", std::string("it is ") + KindName(state) + ", not a file");
}

void RequireFileToRead(const std::string& name) {
    if (ExamineTarget(name) == NameState::Folder)
        ThrowFileError(name, "read", OsError::IsAFolder());
    RequireRegularFile(name);
}

} // namespace pimalorvesta
