#pragma once
// Putting a backup back: the files a save kept in FOLDER/backups/NAME replace those of FOLDER, in
// one step for every later reader as a save does, under the folder's lock, and the files they
// replace are kept in a new backup first, so that a restore can be undone as well.

#include <filesystem>
#include <string>
#include <vector>

// What a kind of backup is: the files whose backups hollinify or leaguediff make.
struct BackupKind {
  const char* what;       // the files, as the lock and the journal name them ("database")
  const char* lock_name;  // the lock of the folder they are in
  const char* program;    // the program that restores them, for the lock
  const char* layout;     // where the backups are, for the player ("DATABASE/backups/NAME")
  // The files of `backup` that are put back, by their paths relative to it; none when it holds
  // no backup of this kind, which `not_of_kind` then says ("%s" is the backup as given).
  std::vector<std::filesystem::path> (*files_to_restore)(const std::filesystem::path& backup);
  const char* not_of_kind;
  const char* unchanged;  // what a failed restore leaves ("the database is as it was")
};

// What a restore did.
struct RestoreResult {
  bool restored = false;                     // every file is back; the caller says so
  std::filesystem::path folder;              // the folder whose files were put back
  std::vector<std::filesystem::path> files;  // those files, relative to it
  std::filesystem::path kept;  // the backup of the files they replaced; empty when none
};

// Puts the backup folder `backup` back into the folder beside which it was made. When it does
// not, it says why (error lines, then "Nothing restored" where nothing changed) and the result
// is not restored.
RestoreResult restore_backup_folder(const std::string& backup, const BackupKind& kind,
                                    bool keep_backup);

// The regular files below `backup`, by their paths relative to it; links are never followed.
std::vector<std::filesystem::path> regular_files_below(const std::filesystem::path& backup);

// How a folder is shown to the player: "." for the current one.
std::string folder_shown(const std::filesystem::path& folder);
