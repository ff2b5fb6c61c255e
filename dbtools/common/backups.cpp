#include "dbtools/common/backups.h"

#include <ctime>
#include <set>

#include "base/atomic_file.h"
#include "base/kept_file.h"

namespace fs = std::filesystem;

namespace {

std::string time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  // The runtime keeps the result per thread there.
  local = *std::localtime(&now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &local);
  return text;
}

// A new, empty folder in FOLDER/backups named after the time; empty on failure.
fs::path new_backup_folder(const fs::path& folder, std::string* failure) {
  const fs::path backups =
      folder.empty() ? fs::path(backups_folder_name) : folder / backups_folder_name;
  std::error_code error;
  fs::create_directory(backups, error);
  if (error) {
    *failure = "cannot make the folder " + backups.string() + " (" + error.message() + ")";
    return {};
  }
  const std::string stamp = time_stamp();
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const fs::path made = backups / (attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
    if (fs::create_directory(made, error)) return made;
    if (error) {
      *failure = "cannot make the folder " + made.string() + " (" + error.message() + ")";
      return {};
    }
  }
  *failure = "too many backups made in one second in " + backups.string();
  return {};
}

// Where a file of the folder is kept in the backup: its path relative to the folder.
fs::path kept_path(const fs::path& folder, const fs::path& backup, const fs::path& file) {
  const fs::path inside = file.lexically_proximate(folder.empty() ? "." : folder);
  const bool within = !inside.empty() && inside.is_relative() && *inside.begin() != "..";
  return backup / (within ? inside : file.filename());
}

}  // namespace

std::optional<fs::path> keep_backup(const fs::path& folder, const std::vector<fs::path>& files,
                                    std::string* failure) {
  std::vector<fs::path> present;
  std::set<fs::path> seen;
  for (const fs::path& file : files) {
    std::error_code error;
    if (fs::is_regular_file(file, error) && seen.insert(file.lexically_normal()).second)
      present.push_back(file);
  }
  if (present.empty()) return std::nullopt;
  const fs::path backup = new_backup_folder(folder, failure);
  if (backup.empty()) return fs::path();
  for (const fs::path& file : present) {
    const fs::path kept = kept_path(folder, backup, file);
    std::error_code error;
    fs::create_directories(kept.parent_path(), error);
    std::string reason;
    if (error || keep_file(file, kept, &reason) == KeptAs::nothing) {
      *failure = "cannot keep " + file.string() + " in " + backup.string() + " (" +
                 (error ? error.message() : reason) + ")";
      fs::remove_all(backup, error);
      return fs::path();
    }
  }
  for (const fs::path& kept_folder : {backup, backup.parent_path()}) sync_folder(kept_folder);
  return backup;
}

std::optional<fs::path> folder_of_backup(const fs::path& backup) {
  // As given where it shows the folders ("../db/backups/NAME"), so that reports name the
  // database as the player does; from the current folder otherwise ("NAME" inside backups).
  for (const fs::path& path : {backup, fs::absolute(backup)}) {
    const fs::path normal = path.lexically_normal();
    const fs::path named = normal.has_filename() ? normal : normal.parent_path();
    if (named.filename() != ".." && named.parent_path().filename() == backups_folder_name)
      return named.parent_path().parent_path();
  }
  return std::nullopt;
}
