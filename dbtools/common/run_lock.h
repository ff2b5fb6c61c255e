#pragma once
// The locks that keep two runs of the kit off the same files: a run that changes a database or a
// folder of league files, or reads one while another may change it, holds its folder's lock from
// before it reads until it ends.

#include <filesystem>
#include <memory>

#include "base/folder_lock.h"

inline constexpr const char* database_lock_name = ".database.lock";
inline constexpr const char* league_files_lock_name = ".league-files.lock";

// Takes the lock `lock_name` of `folder` for a run of `program`. When another run holds it, says
// "Another run is using the WHAT in FOLDER" with that run's name and gives null. A folder in
// which no lock file can be made gives a lock that holds nothing: no other run can write there
// either.
std::unique_ptr<FolderLock> lock_for_run(const std::filesystem::path& folder, const char* lock_name,
                                         const char* what, const char* program);
