/*
 * Runs the restore of a backup of league files and reports the outcome. The shared
 * restore_backup_folder does the work, told by league_files_backup which lock, wording and files
 * belong to this kind of backup. Its result names the folder and the files put back, and a second
 * look at that folder finds the league files which the backup did not cover.
 */
#include "dbtools/leaguediff/league_restore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "base/path_resolver.h"
#include "dbtools/common/backup_restore.h"
#include "dbtools/common/run_lock.h"

namespace fs = std::filesystem;

namespace {

bool is_league_file_name(const fs::path& name) {
  return matches_wildcard("*.league", name.filename().string());
}

// The league files a backup holds: those directly in it, as leaguediff keeps them.
std::vector<fs::path> league_files_of(const fs::path& backup) {
  std::vector<fs::path> files;
  // The paths count as relative to the backup: one with a parent path lies in a subfolder and is
  // passed over.
  for (const fs::path& file : regular_files_below(backup))
    if (!file.has_parent_path() && is_league_file_name(file)) files.push_back(file);
  std::sort(files.begin(), files.end());
  return files;
}

// The values go by position, so their order must follow the members of BackupKind.
constexpr BackupKind league_files_backup{
    "league files",
    league_files_lock_name,
    "leaguediff",
    "FOLDER/backups/NAME",
    league_files_of,
    "%s holds no league files: it is not a backup that leaguediff made\n",
    "the league files are as they were",
};

// A name compared as the folder's files are found: without regard to the case of letters.
std::string folded(const fs::path& name) {
  std::string text = name.filename().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The league files of `folder` that the restore did not put back, in name order.
std::vector<std::string> league_files_left(const fs::path& folder,
                                           const std::vector<fs::path>& restored) {
  // Folded on both sides, so a restored England.league also accounts for an england.league met in
  // the folder.
  std::set<std::string> restored_names;
  for (const fs::path& file : restored) restored_names.insert(folded(file));
  std::vector<std::string> left;
  std::error_code error;
  fs::directory_iterator items(folder.empty() ? fs::path(".") : folder, error);
  // A folder that cannot be read ends the walk without an exception; the list then holds what was
  // found so far.
  for (fs::directory_iterator end; !error && items != end; items.increment(error)) {
    const fs::path name = items->path().filename();
    if (is_league_file_name(name) && !items->is_directory(error) &&
        !restored_names.contains(folded(name)))
      left.push_back(name.string());
  }
  // Directory order is unspecified, so the names are sorted for a steady message.
  std::sort(left.begin(), left.end());
  return left;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int restore_league_files(const std::string& backup, bool keep_backup) {
  const RestoreResult result = restore_backup_folder(backup, league_files_backup, keep_backup);
  if (!result.restored) return 1;
  std::vector<std::string> names;
  for (const fs::path& file : result.files) names.push_back(file.string());
  std::printf("Restored %zu league %s in %s from %s: %s", names.size(),
              names.size() == 1 ? "file" : "files", folder_shown(result.folder).c_str(),
              backup.c_str(), joined(names).c_str());
  if (!result.kept.empty())
    std::printf("; the files they replaced are in %s", result.kept.string().c_str());
  std::printf("\n");
  // Looked up after the restore, so the list shows the folder as it now stands. Files left over do
  // not change the exit code.
  const std::vector<std::string> left = league_files_left(result.folder, result.files);
  if (!left.empty())
    std::printf(
        "Not in the backup, so left as they are: %s (league files that the run which made the "
        "backup made new, or did not change)\n",
        joined(left).c_str());
  return 0;
}
