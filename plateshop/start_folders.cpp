/*
 * Keeps one writable path buffer per StartFolder value, filled once from the folder settings and
 * then handed out by address so that later choices persist.
 */
#include "plateshop/start_folders.h"

#include <cstdio>

#include "framework/screens/file_screens.h"
#include "framework/support/data_paths.h"

namespace {

constexpr int folder_count = 5;
// Bitmaps start in the current folder; the pictures in the game's own folders.
constexpr const char* settings[folder_count] = {nullptr, "MG3_DATA", "MG3_PICTURES", "MG3_HISTORY",
                                                "MG3_HELP"};
char folders[folder_count][path_capacity];
bool filled = false;

}  // namespace

void start_folders() {
  // A second fill would overwrite the folders chosen since the first.
  if (filled) return;
  filled = true;
  for (int i = 0; i < folder_count; ++i) {
    // Bitmaps have no setting and start with an empty path.
    const char* folder = settings[i] ? get_setting_folder(settings[i]) : nullptr;
    std::snprintf(folders[i], path_capacity, "%s", folder ? folder : "");
  }
}

// The enumerator is the index, so settings must keep the order of StartFolder.
char* start_folder(StartFolder which) {
  return folders[static_cast<int>(which)];
}
