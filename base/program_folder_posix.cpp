/*
 * Asks the /proc/self/exe link first, and turns to argv0 and PATH when that yields no runnable
 * file.
 */
#include <cstdlib>
#include <system_error>

#include "base/program_folder.h"

namespace fs = std::filesystem;

fs::path program_folder(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && self.is_absolute()) {
    if (fs::path folder = program_folder_from_argument(self.string(), ""); !folder.empty())
      return folder;
  }
  const char* search_path = std::getenv("PATH");
  // Null pointers become empty strings, since a string_view cannot be built from null.
  return program_folder_from_argument(argv0 ? argv0 : "", search_path ? search_path : "");
}
