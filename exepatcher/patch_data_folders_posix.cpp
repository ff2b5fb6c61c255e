// The user's data folder, as the XDG base directories name it.

#include <cstdlib>

#include "exepatcher/patch_data_folders.h"

namespace exepatcher {

std::filesystem::path user_data_home() {
  // A relative value is invalid by the rules of the variable, and is ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return data;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace exepatcher
