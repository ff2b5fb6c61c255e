/*
 * Resolves each path without regard to case before handing it to the C or C++ library. Opening,
 * deleting and the source of a rename look for an existing match; writing and the target of a
 * rename go through path_for_writing. Failures come back as null or false, not as filesystem
 * exceptions.
 */
#include "framework/support/windows_paths.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool is_folder(const std::string& path) {
  std::error_code error;
  // A missing path has a status that is no directory, so it counts as "not a folder".
  return fs::is_directory(fs::status(path, error));
}

bool is_read_mode(const char* mode) {
  return mode[0] == 'r';
}

}  // namespace

FILE* open_file(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr || path[0] == '\0' || mode[0] == '\0') {
    errno = EINVAL;
    return nullptr;
  }
  // With no match, the native path goes on to fopen, which fails and sets errno itself.
  const std::string target = is_read_mode(mode)
                                 ? find_existing_path(path).value_or(to_native_path(path))
                                 : path_for_writing(path);
  // A folder opens for reading on Linux but not on Windows, where the game's "is there such a
  // file" tests come from.
  if (is_folder(target)) {
    errno = EISDIR;
    return nullptr;
  }
  return std::fopen(target.c_str(), mode);
}

bool remove_file(std::string_view path) {
  const std::optional<std::string> target = find_existing_path(path);
  if (!target || is_folder(*target)) return false;
  std::error_code error;
  return fs::remove(*target, error) && !error;
}

bool rename_file(std::string_view from, std::string_view to) {
  const std::optional<std::string> source = find_existing_path(from);
  if (!source) return false;
  std::error_code error;
  fs::rename(*source, path_for_writing(to), error);
  return !error;
}
