#pragma once
// Every access of the patcher to a file on disk: whether it can be opened, reading it whole,
// loading it privately to patch in memory, and writing it back through a temporary file and a
// rename. Nothing else in the patcher opens a file, so moving these onto another file layer
// means editing this unit alone. Every failure is a PatchError that names the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file_bytes.h"

namespace exepatcher {

// What a caller means to do with an existing file.
enum class FileAccess { kRead, kReadWrite };

// Why the file cannot be opened for `access` ("no such file", "a folder", the system's reason), or
// none when it is a regular file that can be.
std::optional<std::string> open_problem(const std::filesystem::path& path, FileAccess access);

// Reads a whole file; a missing or unreadable file is a PatchError naming it and saying `what`
// it was meant to be ("executable", "patch set file").
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, const char* what);

// The bytes of a file held for patching. Changes stay in memory: the file itself changes only
// when the bytes are written back with write_file_atomically.
using LoadedFile = PrivateFileCopy;

// Loads a file to patch: mapped privately where the system allows it, so only the pages a patch
// touches are copied; read whole otherwise. Errors as read_whole_file.
LoadedFile load_file(const std::filesystem::path& path, const char* what);

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, keeping the
// permission bits of the file it replaces, so an interrupted run leaves the old file or the new.
void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace exepatcher
