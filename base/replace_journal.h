#pragma once
// Replacing several files in one step for every later reader. Once each new file is complete on
// the disk in a temporary beside its target, a journal that names every temporary and its target
// is written into a folder (atomically, and closed by a checksum); then the temporaries are
// renamed over their targets and the journal is removed. A run cut short among the renames
// leaves the journal behind, and the next open of the folder completes the renames before
// anything is read: every new file was whole when the journal was written, so the files are
// only ever read all old or all new.

#include <filesystem>
#include <string>
#include <vector>

// The journal's name in its folder.
inline constexpr const char* replace_journal_name = ".save-journal";

struct JournalEntry {
  std::filesystem::path temporary;  // a finished temporary, in the same folder as its target
  std::filesystem::path target;
};

// Writes the journal of `folder` for `entries` and pushes it to the disk. False, with the reason
// in `failure` (when given), when it could not be written; no journal is then left.
bool write_replace_journal(const std::filesystem::path& folder,
                           const std::vector<JournalEntry>& entries,
                           std::string* failure = nullptr);

// Removes the journal once its renames are done; they must have been pushed to the disk first.
bool remove_replace_journal(const std::filesystem::path& folder);

// What the next open found and did.
struct JournalCompletion {
  enum class Outcome {
    none,       // no journal: nothing was interrupted
    completed,  // the renames of an interrupted step are done and the journal removed
    discarded,  // a journal that is not whole, or names a file it may not, was removed untouched
    failed,     // a rename could not be done: the journal stays, the files must not be read
  };
  Outcome outcome = Outcome::none;
  int named = 0;         // the files the journal names
  int put_in_place = 0;  // the temporaries renamed now (the others had been renamed already)
  std::string reason;    // for discarded and failed: why
};

// Completes the interrupted step that the journal of `folder` describes, if there is one.
JournalCompletion complete_replace_journal(const std::filesystem::path& folder);

// The temporaries that the journal of `folder` names, which no sweep of stale temporaries may
// remove; none when there is no whole journal.
std::vector<std::filesystem::path> temporaries_in_journal(const std::filesystem::path& folder);
