#include "base/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The absolute, link-free folder of `executable`, when it names a file that may be run.
fs::path folder_of_executable(const fs::path& executable) {
  std::error_code error;
  const fs::path resolved = fs::canonical(executable, error);
  if (error) return {};
  const fs::file_status status = fs::status(resolved, error);
  constexpr fs::perms runnable =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if (error || !fs::is_regular_file(status) || (status.permissions() & runnable) == fs::perms::none)
    return {};
  return resolved.parent_path();
}

// The folder of the first executable called `name` in the folders of `search_path`. An empty
// entry means the current folder, as the shell reads it.
fs::path search_for(std::string_view name, std::string_view search_path) {
  for (size_t start = 0; start <= search_path.size();) {
    size_t end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    const std::string_view folder = search_path.substr(start, end - start);
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (fs::path found = folder_of_executable(candidate); !found.empty()) return found;
    start = end + 1;
  }
  return {};
}

}  // namespace

fs::path program_folder_from_argument(std::string_view argv0, std::string_view search_path) {
  if (argv0.empty()) return {};
  if (argv0.find('/') != std::string_view::npos) return folder_of_executable(fs::path(argv0));
  return search_for(argv0, search_path);
}
