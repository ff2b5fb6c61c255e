// The game's key read from the hive files of a Wine prefix, and Windows paths mapped into it.

#include "exepatcher/registry.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/path_resolver.h"
#include "exepatcher/executable_file.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// The whole text of a hive, or none when it cannot be read (a prefix need not have both).
std::optional<std::string> read_text(const fs::path& path) {
  try {
    const std::vector<std::uint8_t> bytes = read_whole_file(path, "registry file");
    return std::string(bytes.begin(), bytes.end());
  } catch (const PatchError&) {
    return std::nullopt;
  }
}

// The folder a drive letter stands for in the prefix.
fs::path drive_folder(const fs::path& prefix, char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const fs::path device = prefix / "dosdevices" / (std::string(1, lower) + ":");
  std::error_code error;
  if (fs::exists(device, error)) return device;
  // A prefix without the device link: drive C is still drive_c.
  if (lower == 'c') return prefix / "drive_c";
  return device;
}

}  // namespace

fs::path wine_prefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
    return prefix;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".wine";
}

InstallLookup find_install_folder(const fs::path& prefix) {
  InstallLookup result;
  for (const char* hive : {"system.reg", "user.reg"}) {
    const auto text = read_text(prefix / hive);
    if (!text) continue;
    const auto found = read_reg_string(*text, kGameKey, kLocationValue);
    if (!found.key_found) continue;
    result.key_found = true;
    // The value must fit the buffer it is read into, its terminating zero included.
    if (found.value && found.value->size() + 1 <= kLocationCapacity) result.folder = found.value;
    return result;
  }
  return result;
}

std::optional<fs::path> map_windows_path(const fs::path& prefix, const std::string& windows_path) {
  if (windows_path.size() < 2 || windows_path[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(windows_path[0])))
    return std::nullopt;
  std::vector<std::string> components;
  std::string component;
  for (std::size_t at = 2; at <= windows_path.size(); ++at) {
    if (at < windows_path.size() && windows_path[at] != '\\' && windows_path[at] != '/') {
      component += windows_path[at];
      continue;
    }
    // As on Windows, ".." at the root of a drive stays at the root.
    if (component == ".." && !components.empty()) components.pop_back();
    if (!component.empty() && component != "." && component != "..")
      components.push_back(component);
    component.clear();
  }
  fs::path mapped = drive_folder(prefix, windows_path[0]);
  bool exists = true;
  for (const auto& part : components) {
    std::error_code error;
    if (exists && !fs::exists(mapped / part, error)) {
      if (auto folded = find_folded_name(mapped.string(), part)) {
        mapped /= *folded;
        continue;
      }
      exists = false;
    }
    mapped /= part;
  }
  return mapped;
}

std::string registry_places(const fs::path& prefix) {
  return (prefix / "system.reg").string() + " and " + (prefix / "user.reg").string();
}

std::string registry_choice_hint() {
  return ", or the Wine prefix with WINEPREFIX";
}

}  // namespace exepatcher
