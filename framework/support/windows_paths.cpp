#include "framework/support/windows_paths.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "framework/support/ascii_case.h"

namespace fs = std::filesystem;

namespace {

bool entry_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

bool is_folder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::status(path, error));
}

std::string join(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  if (!joined.empty() && joined.back() != native_separator) joined += native_separator;
  joined += name;
  return joined;
}

// The name in `folder` that equals `wanted` without regard to case. Several can exist on a
// case-sensitive file system; the smallest in byte order is taken so that the choice does not
// depend on the order in which the folder lists them.
std::optional<std::string> find_folded_name(const std::string& folder, std::string_view wanted) {
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? "." : folder, error);
  if (error) return std::nullopt;
  std::optional<std::string> best;
  for (const fs::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    if (equal_ignoring_case(name, wanted) && (!best || name < *best)) best = std::move(name);
  }
  return best;
}

bool is_read_mode(const char* mode) {
  return mode[0] == 'r';
}

}  // namespace

std::string to_native_path(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = native_separator;
  }
  return native;
}

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  // Greedy matching that backtracks only to the most recent `*`: linear in practice and never
  // recursive, so a hostile pattern cannot exhaust the stack.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::string> find_existing_path(std::string_view path) {
  const std::string native = to_native_path(path);
  if (native.empty()) return std::nullopt;
  if (entry_exists(native)) return native;

  std::string resolved = native.front() == native_separator ? std::string(1, native_separator) : "";
  std::size_t start = 0;
  while (start <= native.size()) {
    std::size_t end = native.find(native_separator, start);
    if (end == std::string::npos) end = native.size();
    const std::string_view component = std::string_view(native).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string exact = join(resolved, component);
    if (component == "." || component == ".." || entry_exists(exact)) {
      resolved = exact;
      continue;
    }
    const std::optional<std::string> folded = find_folded_name(resolved, component);
    if (!folded) return std::nullopt;
    resolved = join(resolved, *folded);
  }
  if (native.back() == native_separator && resolved.back() != native_separator) {
    resolved += native_separator;
  }
  // A trailing separator after a file, for one, resolves component by component but names nothing.
  if (!entry_exists(resolved)) return std::nullopt;
  return resolved;
}

std::string path_for_writing(std::string_view path) {
  const std::string native = to_native_path(path);
  if (std::optional<std::string> existing = find_existing_path(native)) return *existing;
  const std::size_t cut = native.rfind(native_separator);
  if (cut == std::string::npos || cut + 1 == native.size()) return native;
  const std::string folder = cut == 0 ? std::string(1, native_separator) : native.substr(0, cut);
  const std::optional<std::string> existing_folder = find_existing_path(folder);
  if (!existing_folder) return native;
  return join(*existing_folder, std::string_view(native).substr(cut + 1));
}

FILE* open_file(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr || path[0] == '\0' || mode[0] == '\0') {
    errno = EINVAL;
    return nullptr;
  }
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
