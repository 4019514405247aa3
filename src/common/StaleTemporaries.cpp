#include "common/StaleTemporaries.h"

#include "common/FileSystem.h"

namespace pimalorvesta {

void RemoveStaleTemporaries(const std::string& target) {
    const std::string targetName = FilePart(target);
    OsError ignored;
    for (const std::string& name : ListFolderNames(FolderOf(target), ignored)) {
        if (IsTemporaryNameOf(name, targetName))
            RemoveIfAbandoned(FolderPrefix(target) + name);
    }
}

} // namespace pimalorvesta
