#include "framework/support/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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
  return known != nullptr ? known->default_folder : nullptr;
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
