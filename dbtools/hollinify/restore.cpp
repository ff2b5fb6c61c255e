#include "dbtools/hollinify/restore.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/path_resolver.h"
#include "dbtools/common/backup_restore.h"
#include "dbtools/common/run_lock.h"

namespace fs = std::filesystem;

namespace {

// Every file a database backup holds; none without the index that makes it one (its name in
// any case, as a database is opened).
std::vector<fs::path> database_files_of(const fs::path& backup) {
  std::vector<fs::path> files = regular_files_below(backup);
  for (const fs::path& file : files)
    if (matches_wildcard("index.dat", file.generic_string())) return files;
  return {};
}

constexpr BackupKind database_backup{
    "database",
    database_lock_name,
    "hollinify",
    "DATABASE/backups/NAME",
    database_files_of,
    "%s holds no index.dat: it is not the backup of a database\n",
    "the database is as it was",
};

}  // namespace

int restore_backup(const std::string& backup, bool keep_backup) {
  const RestoreResult result = restore_backup_folder(backup, database_backup, keep_backup);
  if (!result.restored) return 1;
  std::printf("Restored %zu files of the database in %s from %s", result.files.size(),
              folder_shown(result.folder).c_str(), backup.c_str());
  if (!result.kept.empty())
    std::printf("; the files they replaced are in %s", result.kept.string().c_str());
  std::printf("\n");
  return 0;
}
