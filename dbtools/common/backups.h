#pragma once
// The old files of a save, kept so that a player can have them back: one new folder per save,
// FOLDER/backups/YYYY-MM-DD_HHMMSS (a second save in the same second adds "-2", "-3"...), so
// that the folders sort by the time of their save and never collide. Each old file is kept under
// its path relative to FOLDER as a second name of its bytes (no copy), or as a copy where the
// file system has no hard links.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The name of the folder of backups inside a database or league folder.
inline constexpr const char* backups_folder_name = "backups";

// Keeps each of `files` (inside `folder`) that exists in a new backup folder and returns that
// folder; nullopt when none of them exists (nothing to keep). On failure, removes the new folder,
// says why in `failure` and returns an empty path.
std::optional<std::filesystem::path> keep_backup(const std::filesystem::path& folder,
                                                 const std::vector<std::filesystem::path>& files,
                                                 std::string* failure);

// Whether `backup` is a backup folder as keep_backup makes them: FOLDER/backups/NAME. Gives the
// FOLDER whose files it holds.
std::optional<std::filesystem::path> folder_of_backup(const std::filesystem::path& backup);
