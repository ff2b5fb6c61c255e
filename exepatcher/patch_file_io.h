#pragma once
// File reading shared by the patch-set and engine units.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace exepatcher {

// Reads a whole file in one go; a missing or unreadable file is a PatchError naming it and
// saying `what` it was meant to be ("executable", "patch set file").
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, const char* what);

}  // namespace exepatcher
