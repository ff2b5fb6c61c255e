/*
 * Finds files whose names may differ from the wanted ones in case and in the separator used. A
 * path is tried as written first, and folders are listed only for a component that does not exist
 * exactly. That listing, find_folded_name, serves the lookup of existing paths, the choice of a
 * path to write and the lookup inside a fixed folder. Nothing is cached, so each call sees the
 * file system as it is at that moment.
 */
#include "base/path_resolver.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"

namespace fs = std::filesystem;

namespace {

// Whether `path` names an entry, following links.
bool entry_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

// Whether `path` names an entry itself, a dangling link included.
bool entry_itself_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string join(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  // An empty folder gets no separator, since that would turn a relative name into an absolute one;
  // "/" gets no second one.
  if (!joined.empty() && joined.back() != native_separator) joined += native_separator;
  joined += name;
  return joined;
}

// The parts of a relative name; "." parts and empty ones (doubled separators) are dropped.
std::vector<std::string> name_parts(std::string_view name) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs up to and including the end, so the last part is taken without a separator after it.
  // "data//./pic.rgn" gives "data" and "pic.rgn"; a ".." part is kept for the caller to judge.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string to_native_path(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', native_separator);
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
      // Let the star stand for nothing at first, and remember where to resume. A second star
      // replaces the first, whose run need never be lengthened again.
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Lengthen the star's run by one character and try the rest of the pattern again. For
      // "*.rgn" against "a.b.rgn", the dot after "a" matches but "r" fails on "b"; the run grows
      // until it is "a.b", and then ".rgn" fits.
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so only stars, which can stand for nothing, may have been left in the
  // pattern.
  return p == pattern.size();
}

std::optional<std::string> find_folded_name(const std::string& folder, std::string_view wanted) {
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? "." : folder, error);
  std::optional<std::string> best;
  // A folder that cannot be opened or read further ends the loop without an exception, and the
  // best name seen so far is returned.
  for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    std::string name = entries->path().filename().string();
    if (equal_ignoring_case(name, wanted) && (!best || name < *best)) best = std::move(name);
  }
  return best;
}

std::string name_as_listed(const fs::path& path) {
  const std::string given = path.filename().string();
  std::error_code error;
  fs::directory_iterator entries(path.has_parent_path() ? path.parent_path() : ".", error);
  // The whole folder is searched for the exact name before any folded one is considered, since a
  // name differing only in case may be listed earlier.
  for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    if (entries->path().filename().string() == given) return given;
  }
  return find_folded_name(path.parent_path().string(), given).value_or(given);
}

std::optional<std::string> find_existing_path(std::string_view path) {
  const std::string native = to_native_path(path);
  if (native.empty()) return std::nullopt;
  if (entry_exists(native)) return native;

  // Built up from the root or, when empty, from the current folder. With "DATA/PIC.RGN" on disk,
  // "data\pic.rgn" grows to "DATA" and then to "DATA/PIC.RGN".
  std::string resolved = native.front() == native_separator ? std::string(1, native_separator) : "";
  std::size_t start = 0;
  while (start <= native.size()) {
    std::size_t end = native.find(native_separator, start);
    if (end == std::string::npos) end = native.size();
    const std::string_view component = std::string_view(native).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string exact = join(resolved, component);
    // "." and ".." are taken as they are, because a directory iterator does not list them and a
    // folded search could not find them.
    if (component == "." || component == ".." || entry_exists(exact)) {
      resolved = exact;
      continue;
    }
    const std::optional<std::string> folded = find_folded_name(resolved, component);
    if (!folded) return std::nullopt;
    resolved = join(resolved, *folded);
  }
  // The loop skips empty components and so loses a trailing separator; it is put back for the
  // check below.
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
  // A bare name, or one that ends in a separator, has no folder and file name to split, so it
  // stays as written.
  if (cut == std::string::npos || cut + 1 == native.size()) return native;
  // For "/new.txt" the cut is at 0, and the folder is the root, not an empty string, which would
  // mean the current folder.
  const std::string folder = cut == 0 ? std::string(1, native_separator) : native.substr(0, cut);
  const std::optional<std::string> existing_folder = find_existing_path(folder);
  if (!existing_folder) return native;
  return join(*existing_folder, std::string_view(native).substr(cut + 1));
}

std::optional<fs::path> file_in_folder(const fs::path& folder, std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  if (relative.find(':') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string> parts = name_parts(relative);
  // Only a whole part equal to ".." is refused; a name such as "a..b" passes.
  if (parts.empty() || std::find(parts.begin(), parts.end(), "..") != parts.end())
    return std::nullopt;
  fs::path path = folder;
  for (const std::string& part : parts) {
    const fs::path exact = path / part;
    // A dangling link counts as an exact match, so it is not passed over for an entry that differs
    // in case.
    if (entry_itself_exists(exact)) {
      path = exact;
      continue;
    }
    const std::optional<std::string> folded = find_folded_name(path.string(), part);
    // Once a part matches nothing, the folder for the next one does not exist either, so the
    // remaining parts are also kept as written.
    path = folded ? path / *folded : exact;
  }
  return path;
}
