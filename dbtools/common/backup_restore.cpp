/*
 * Puts the files of a backup folder back into the folder it was taken from, as one save step. The
 * caller's BackupKind supplies the list of files, the lock's name and the wording of the messages.
 * Each listed file is first copied in full beside its target, and only when all the copies are
 * finished are they handed together to take_save_step. A failure before that point ends the run
 * with an error line and an empty result.
 */
#include "dbtools/common/backup_restore.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "base/atomic_file.h"
#include "base/native_file.h"
#include "base/path_resolver.h"
#include "dbtools/common/backups.h"
#include "dbtools/common/console.h"
#include "dbtools/common/run_lock.h"
#include "dbtools/common/save_step.h"

namespace fs = std::filesystem;

namespace {

// A new copy of `kept` beside `target`, finished; null after an error line when it fails. A
// copy, not a second name: the restored file must not share its bytes with the backup, which a
// program that writes into the folder's files in place would change too.
std::unique_ptr<AtomicFile> copy_beside(const fs::path& kept, const fs::path& target) {
  auto copy = std::make_unique<AtomicFile>(target);
  const int source = native_file::open_for_reading(kept);
  std::vector<unsigned char> block(1 << 20);
  // Stays true only if the source opened and no read failed: a count of 0 is the end of the file,
  // a negative one an error. A failed write also leaves it true, so that finish() reports it
  // against the target and not the source.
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

// The format must take exactly one string, the backup's name.
RestoreResult refused(const char* format, const std::string& backup) {
  emit_error(format, backup.c_str());
  std::printf("Nothing restored\n");
  return {};
}

RestoreResult left_unchanged(const BackupKind& kind, const std::string& backup) {
  emit_error("%s is not restored; %s\n", backup.c_str(), kind.unchanged);
  std::printf("Nothing restored\n");
  return {};
}

}  // namespace

// Paths come back relative to the backup, so backup/a/b.txt is listed as a/b.txt. Symbolic links
// are left out, since symlink_status does not follow them, and a folder that cannot be opened
// gives an empty list.
std::vector<fs::path> regular_files_below(const fs::path& backup) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::recursive_directory_iterator items(backup, error);
  for (fs::recursive_directory_iterator end; !error && items != end; items.increment(error)) {
    if (items->symlink_status(error).type() == fs::file_type::regular)
      files.push_back(items->path().lexically_relative(backup));
  }
  return files;
}

std::string folder_shown(const fs::path& folder) {
  return folder.empty() ? std::string(".") : folder.string();
}

RestoreResult restore_backup_folder(const std::string& backup_argument, const BackupKind& kind,
                                    bool keep_backup) {
  const fs::path backup = to_native_path(backup_argument);
  std::error_code error;
  const std::optional<fs::path> folder = folder_of_backup(backup);
  if (!folder || !fs::is_directory(backup, error)) {
    const std::string refusal = std::string("%s is not a backup folder (") + kind.layout + ")\n";
    return refused(refusal.c_str(), backup_argument);
  }
  const std::vector<fs::path> files = kind.files_to_restore(backup);
  if (files.empty()) return refused(kind.not_of_kind, backup_argument);
  // Held until this function returns, so it covers both the completion of an interrupted save and
  // the restore itself.
  const auto lock = lock_for_run(*folder, kind.lock_name, kind.what, kind.program);
  if (!lock) return refused("%s is not restored\n", backup_argument);
  std::string completed;
  if (!open_after_interrupted_save(*folder, kind.what, &completed)) return {};
  std::fputs(completed.c_str(), stdout);

  RestoreResult result;
  std::vector<std::unique_ptr<AtomicFile>> copies;
  SaveStep step;
  for (const fs::path& relative : files) {
    const std::optional<fs::path> target = file_in_folder(*folder, relative.generic_string());
    if (!target) continue;
    copies.push_back(copy_beside(backup / relative, *target));
    if (!copies.back()) return left_unchanged(kind, backup_argument);
    // The step borrows plain pointers, so the copies must outlive take_save_step. Growth of the
    // vector moves only the owning pointers, not the files they own.
    step.files.push_back(copies.back().get());
    step.kept.push_back(*target);
    result.files.push_back(relative);
  }
  step.keep_backup = keep_backup;
  const StepResult step_result = take_save_step(*folder, step);
  if (step_result == StepResult::unchanged) return left_unchanged(kind, backup_argument);
  // Unlike the unchanged case, this one must not claim that nothing was restored.
  if (step_result == StepResult::unfinished) {
    std::printf("Restore of %s cut short; the next run completes it\n", backup_argument.c_str());
    return {};
  }
  result.restored = true;
  result.folder = *folder;
  result.kept = step.backup;
  return result;
}
