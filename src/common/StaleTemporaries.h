#pragma once

#include <string>

namespace pimalorvesta {

// A save writes a temporary file beside its target and renames it over the target. A save that is
// killed before the rename leaves that temporary file behind; the next save of the same target
// removes such leftovers, but never one that a running save still writes (NativeFile::MarkInUse).

// Removes the temporaries of target (see TemporaryNameBeside) that no running save holds. Failures are
// ignored: a leftover is untidy, not harmful.
void RemoveStaleTemporaries(const std::string& target);

} // namespace pimalorvesta
