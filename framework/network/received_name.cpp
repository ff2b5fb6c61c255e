#include "framework/network/received_name.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/path_resolver.h"
#include "framework/support/data_paths.h"

namespace {

struct KindFolder {
  const char* marker;   // the folder name that the rest of the name is taken below
  const char* setting;  // where that folder lies here
};

KindFolder folder_of(ReceivedFileKind kind) {
  return kind == ReceivedFileKind::picture ? KindFolder{"pictures", "MG3_PICTURES"}
                                           : KindFolder{"sounds", "MG3_SOUNDS"};
}

// `relative` below `folder` when it stays there, the part names matched without regard to case.
std::optional<std::string> inside(const std::string& folder, std::string_view relative) {
  const std::optional<std::filesystem::path> path = file_in_folder(folder, relative);
  if (!path) return std::nullopt;
  return path->string();
}

bool is_existing_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> local_name_for_received(std::string_view name, ReceivedFileKind kind) {
  if (name.empty()) return std::string();
  // Only a plain relative name may stand as it is: an existing absolute path would otherwise
  // open any file of this machine.
  if (const std::optional<std::string> here = inside("", name); here && is_existing_file(*here))
    return std::string(name);

  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return ascii_lower(c); });
  const KindFolder folder = folder_of(kind);
  const size_t marker = lower.rfind(folder.marker);
  if (marker == std::string::npos) return inside("", lower);

  std::string rest = lower.substr(marker + std::string_view(folder.marker).size());
  std::replace(rest.begin(), rest.end(), ':', '\\');
  const size_t start = rest.find_first_not_of("/\\");
  if (start == std::string::npos) return std::nullopt;  // names the folder itself
  const char* base = get_setting_folder(folder.setting);
  return inside(base ? base : "", std::string_view(rest).substr(start));
}
