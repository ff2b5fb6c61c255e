#include "dbtools/common/save_step.h"

#include <set>

#include "base/replace_journal.h"
#include "dbtools/common/backups.h"
#include "dbtools/common/console.h"

namespace fs = std::filesystem;

namespace {

std::string shown(const fs::path& folder) {
  return folder.empty() ? std::string(".") : folder.string();
}

bool make_backup(const fs::path& folder, SaveStep& step) {
  std::string failure;
  const std::optional<fs::path> backup = keep_backup(folder, step.kept, &failure);
  if (backup && backup->empty()) {
    emit_error("Cannot keep the old files: %s\n", failure.c_str());
    return false;
  }
  step.backup = backup.value_or(fs::path());
  return true;
}

void forget_backup(SaveStep& step) {
  std::error_code error;
  if (!step.backup.empty()) fs::remove_all(step.backup, error);
  step.backup.clear();
}

void sync_target_folders(const SaveStep& step) {
  std::set<fs::path> folders;
  for (const AtomicFile* file : step.files) folders.insert(file->folder());
  for (const fs::path& folder : folders) sync_folder(folder);
}

}  // namespace

StepResult take_save_step(const fs::path& folder, SaveStep& step) {
  if (step.keep_backup && !make_backup(folder, step)) return StepResult::unchanged;
  std::vector<JournalEntry> entries;
  for (const AtomicFile* file : step.files) entries.push_back({file->temporary(), file->replaced()});
  std::string failure;
  // A single file needs no journal: its rename is one step already.
  if (entries.size() > 1 && !write_replace_journal(folder, entries, &failure)) {
    emit_error("Cannot write the journal of the save in %s: %s\n", shown(folder).c_str(),
               failure.c_str());
    forget_backup(step);
    return StepResult::unchanged;
  }
  int installed = 0;
  for (AtomicFile* file : step.files) {
    if (file->install(AtomicFile::FolderSync::later)) {
      ++installed;
      continue;
    }
    sync_target_folders(step);
    emit_error("Cannot replace %s: %s\n", file->target().string().c_str(), file->failure().c_str());
    if (installed == 0 && entries.size() > 1) remove_replace_journal(folder);
    if (installed == 0) return StepResult::unchanged;
    for (AtomicFile* waiting : step.files) waiting->keep_temporary();
    emit_error("%i of %zu files are replaced; the next run completes the save before it reads\n",
               installed, step.files.size());
    return StepResult::unfinished;
  }
  sync_target_folders(step);
  if (entries.size() > 1) remove_replace_journal(folder);
  return StepResult::replaced;
}

bool open_after_interrupted_save(const fs::path& folder, const char* what, std::string* completed) {
  const JournalCompletion completion = complete_replace_journal(folder);
  switch (completion.outcome) {
    case JournalCompletion::Outcome::none: return true;
    case JournalCompletion::Outcome::completed:
      *completed = "Completed the save of the " + std::string(what) + " in " + shown(folder) +
                   " that was cut short (" + std::to_string(completion.put_in_place) + " of its " +
                   std::to_string(completion.named) + " files put in place now)\n";
      return true;
    case JournalCompletion::Outcome::discarded:
      emit_warning("The save journal in %s is removed unused: %s\n", shown(folder).c_str(),
                   completion.reason.c_str());
      return true;
    case JournalCompletion::Outcome::failed: break;
  }
  emit_error(
      "The save of the %s in %s was cut short and cannot be completed: %s; its files are "
      "not read\n",
      what, shown(folder).c_str(), completion.reason.c_str());
  return false;
}
