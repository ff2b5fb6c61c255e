#include "framework/support/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/ascii_case.h"
#include "framework/support/process_state.h"
#include "framework/support/windows_paths.h"

namespace {

struct FolderSetting {
  const char* name;
  const char* default_folder;
};

constexpr FolderSetting folder_settings[] = {
    {"BF_DATA", "data"},
    {"MG3_DATA", "data"},
    {"MG3_TEMP", ""},
    {"MG3_DEBUG", ""},
    {"MG3_PREFS", ""},
    {"MG3_TACTICS", "data"},
    {"MG3_TRAINING", "training"},
    {"MG3_HISTORY", "history"},
    {"MG3_PICTURES", "pictures"},
    {"MG3_SOUNDS", "sounds"},
    {"MG3_HELP", "help"},
    {"MG3_QSTART", "qstart"},
};

const FolderSetting* find_setting(std::string_view name) {
  for (const FolderSetting& setting : folder_settings) {
    if (equal_ignoring_case(name, setting.name)) return &setting;
  }
  return nullptr;
}

// Names this long are kept; longer ones lose their blanks, and if still too long keep their
// head and their last characters, so that an extension such as ".rgn" survives.
constexpr std::size_t kept_head_length = 247;
constexpr std::size_t kept_tail_length = 8;

std::string shorten_file_name(std::string_view name) {
  if (name.size() <= max_file_name_length) return std::string(name);
  std::string compact;
  compact.reserve(name.size());
  for (char c : name) {
    if (c != ' ') compact += c;
  }
  if (compact.size() <= max_file_name_length) return compact;
  compact.resize(kept_head_length);
  compact += name.substr(name.size() - kept_tail_length);
  return compact;
}

char path_buffer[make_path_capacity];

std::vector<std::string> installed_folders;

// The installed copy of each setting's built-in folder, once one was chosen; it must outlive the
// call that returns it.
std::string installed_copies[std::size(folder_settings)];

bool is_folder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The built-in folder of `setting`, or its installed copy when only that exists. The current
// folder goes first, so a player's own data folder always wins.
const char* built_in_folder(const FolderSetting& setting) {
  const std::string folder = setting.default_folder;
  if (folder.empty()) return setting.default_folder;  // the current folder itself
  const std::optional<std::string> here = find_existing_path(folder);
  if (here && is_folder(*here)) return setting.default_folder;
  for (const std::string& installed : installed_folders) {
    const std::string candidate =
        (std::filesystem::path(installed) / folder).lexically_normal().string();
    if (!is_folder(candidate)) continue;
    std::string& copy = installed_copies[&setting - folder_settings];
    copy = candidate;
    return copy.c_str();
  }
  return setting.default_folder;
}

}  // namespace

const char* get_setting_folder(const char* setting) {
  if (setting == nullptr) return nullptr;
  const FolderSetting* known = find_setting(setting);
  if (kept_command_line_lower().find("-ignoreenv") == std::string::npos) {
    if (const char* value = std::getenv(setting)) return value;
    // Windows looks environment names up without regard to case; here they are case-sensitive,
    // so a setting asked for in another case still finds the variable under its proper name.
    if (known != nullptr) {
      if (const char* value = std::getenv(known->name)) return value;
    }
  }
  return known != nullptr ? built_in_folder(*known) : nullptr;
}

void set_installed_data_folders(std::vector<std::string> folders) {
  installed_folders = std::move(folders);
}

std::vector<std::string> installed_data_folders(const std::filesystem::path& program_folder) {
  if (program_folder.empty()) return {};
  std::vector<std::string> folders;
  for (const char* relative : {"..", KIT_SHARE_FROM_PROGRAM}) {
    std::string folder = (program_folder / relative).lexically_normal().string();
    if (folder.size() > 1 && folder.back() == native_separator) folder.pop_back();
    folders.push_back(folder);
  }
  return folders;
}

const char* make_path(const char* setting, const char* file_name) {
  const std::string name = shorten_file_name(file_name != nullptr ? file_name : "");
  const char* folder = get_setting_folder(setting);
  std::string path;
  if (folder != nullptr && folder[0] != '\0') {
    path = folder;
    path += native_separator;
  }
  path += name;
  // Only a folder longer than any Linux path can overflow the buffer. Cutting it leaves a result
  // that is still too long to open, so the cut can never name some other file.
  const std::size_t length = std::min(path.size(), make_path_capacity - 1);
  std::memcpy(path_buffer, path.data(), length);
  path_buffer[length] = '\0';
  return path_buffer;
}
