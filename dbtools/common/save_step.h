#pragma once
// The last step of a save, in which the finished new files replace the old ones: first the old
// files are kept in a backup folder (when asked), then a journal naming every new file is written
// into the folder, then the files are renamed into place one after another and the journal is
// removed. A run cut short among the renames leaves the journal, and the next open of the
// folder completes them (open_after_interrupted_save), so no reader ever sees some of the files
// new and others old.

#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"

struct SaveStep {
  std::vector<AtomicFile*> files;  // finished files, each to replace its target
  // The files a backup keeps: those the files replace and any others that belong with them (so
  // that putting the backup back gives the whole of what there was).
  std::vector<std::filesystem::path> kept;
  bool keep_backup = false;
  std::filesystem::path backup;  // the backup folder made; empty when none
};

enum class StepResult {
  replaced,    // every file is in place
  unchanged,   // nothing was replaced: the backup or the journal could not be made
  unfinished,  // a rename failed: the journal stays, and the next open tries again
};

// Takes the step for files that belong to `folder`; says what went wrong in "ERROR : " lines.
StepResult take_save_step(const std::filesystem::path& folder, SaveStep& step);

// Completes a step of `folder` that an earlier run left unfinished, before anything there is read;
// `what` names the files ("database"). When it did, `completed` receives the line that says so,
// for the caller to print where it fits. False, after an error line, when the step cannot be
// completed and the folder's files must not be read.
bool open_after_interrupted_save(const std::filesystem::path& folder, const char* what,
                                 std::string* completed);
