// The folders of the patch sets.

#include "exepatcher/patch_data_folders.h"

#include "framework/support/data_paths.h"

namespace exepatcher {

namespace fs = std::filesystem;

// Builds the ordered list of patch-data folders, with the user's own ahead of the installed ones.
// user_data_home supplies the base folder on each system.
fs::path user_patch_data_folder() {
  const fs::path home = user_data_home();
  // Without this the join would give a relative path, looked up in the current directory.
  if (home.empty()) return {};
  return home / "matchgrid-kit" / "patch-data";
}

std::vector<fs::path> installed_patch_data_folders(const fs::path& program_folder) {
  std::vector<fs::path> folders;
  for (const std::string& data : installed_data_folders(program_folder))
    folders.push_back(fs::path(data) / "patch-data");
  return folders;
}

std::vector<fs::path> patch_data_search(const fs::path& program_folder) {
  std::vector<fs::path> folders;
  if (fs::path user = user_patch_data_folder(); !user.empty()) folders.push_back(user);
  for (fs::path& installed : installed_patch_data_folders(program_folder))
    folders.push_back(std::move(installed));
  return folders;
}

}  // namespace exepatcher
