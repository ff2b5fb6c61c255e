#pragma once
// The unpatched bytes of an executable, kept once beside it before its first patch, so that a
// player always has the file as the release shipped it to go back to.

#include <filesystem>
#include <optional>

#include "exepatcher/executable.h"

namespace exepatcher {

// Where the unpatched copy of `path` is kept: "NAME.original" in the same folder.
std::filesystem::path original_copy_path(const std::filesystem::path& path);

// Writes the executable's bytes, as they are now, to its original copy, unless a file of that
// name exists already (an earlier run kept it, and it is never replaced). Returns the copy's path
// when this call wrote it; a failed write is a PatchError naming the copy.
std::optional<std::filesystem::path> keep_original_copy(const Executable& exe);

}  // namespace exepatcher
