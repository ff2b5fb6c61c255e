#include "dbtools/hollinify/restore.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "base/atomic_file.h"
#include "base/native_file.h"
#include "base/path_resolver.h"
#include "dbtools/common/backups.h"
#include "dbtools/common/console.h"
#include "dbtools/common/run_lock.h"
#include "dbtools/common/save_step.h"

namespace fs = std::filesystem;

namespace {

// The regular files of the backup, by their paths relative to it; links are never followed.
std::vector<fs::path> files_of_backup(const fs::path& backup) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::recursive_directory_iterator items(backup, error);
  for (fs::recursive_directory_iterator end; !error && items != end; items.increment(error)) {
    if (items->symlink_status(error).type() == fs::file_type::regular)
      files.push_back(items->path().lexically_relative(backup));
  }
  return files;
}

// A new copy of `kept` beside `target`, finished; null after an error line when it fails. A
// copy, not a second name: the restored file must not share its bytes with the backup, which a
// program that writes into the database's files in place would change too.
std::unique_ptr<AtomicFile> copy_beside(const fs::path& kept, const fs::path& target) {
  auto copy = std::make_unique<AtomicFile>(target);
  const int source = native_file::open_for_reading(kept);
  std::vector<unsigned char> block(1 << 20);
  bool read_whole = source >= 0;
  while (read_whole) {
    const std::ptrdiff_t got = native_file::read_some(source, block.data(), block.size());
    if (got <= 0) {
      read_whole = got == 0;
      break;
    }
    if (!copy->write(block.data(), static_cast<size_t>(got))) break;
  }
  if (source >= 0) native_file::close(source);
  if (!read_whole) {
    emit_error("Cannot read %s\n", kept.string().c_str());
    return nullptr;
  }
  if (!copy->finish()) {
    emit_error("Cannot write %s: %s\n", target.string().c_str(), copy->failure().c_str());
    return nullptr;
  }
  return copy;
}

int refuse(const char* format, const std::string& backup) {
  emit_error(format, backup.c_str());
  std::printf("Nothing restored\n");
  return 1;
}

}  // namespace

int restore_backup(const std::string& backup_argument, bool keep_backup) {
  const fs::path backup = to_native_path(backup_argument);
  std::error_code error;
  const std::optional<fs::path> database = folder_of_backup(backup);
  if (!database || !fs::is_directory(backup, error))
    return refuse("%s is not a backup folder (DATABASE/backups/NAME)\n", backup_argument);
  if (!file_in_folder(backup, "index.dat") ||
      !fs::is_regular_file(*file_in_folder(backup, "index.dat"), error))
    return refuse("%s holds no index.dat: it is not the backup of a database\n", backup_argument);
  const auto lock = lock_for_run(*database, database_lock_name, "database", "hollinify");
  if (!lock) return refuse("%s is not restored\n", backup_argument);
  std::string completed;
  if (!open_after_interrupted_save(database->string(), "database", &completed)) return 1;
  std::fputs(completed.c_str(), stdout);

  std::vector<std::unique_ptr<AtomicFile>> copies;
  SaveStep step;
  for (const fs::path& relative : files_of_backup(backup)) {
    const std::optional<fs::path> target = file_in_folder(*database, relative.generic_string());
    if (!target) continue;
    copies.push_back(copy_beside(backup / relative, *target));
    if (!copies.back())
      return refuse("%s is not restored; the database is as it was\n", backup_argument);
    step.files.push_back(copies.back().get());
    step.kept.push_back(*target);
  }
  step.keep_backup = keep_backup;
  const StepResult result = take_save_step(*database, step);
  if (result == StepResult::unchanged)
    return refuse("%s is not restored; the database is as it was\n", backup_argument);
  if (result == StepResult::unfinished) {
    std::printf("Restore of %s cut short; the next run completes it\n", backup_argument.c_str());
    return 1;
  }
  std::printf("Restored %zu files of the database in %s from %s", step.files.size(),
              database->string().c_str(), backup_argument.c_str());
  if (!step.backup.empty())
    std::printf("; the files they replaced are in %s", step.backup.string().c_str());
  std::printf("\n");
  return 0;
}
