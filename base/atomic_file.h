#pragma once
// Replacing a player's file safely. Everything is written to a temporary file in the target's
// folder, pushed to the disk, given the owner, group and permissions of the file it replaces, and
// renamed over the target only once complete; the folder is then pushed to the disk too. An
// interrupted or failed write leaves the old file as it was.
//
// A target that is a symbolic link stays one: the file at the end of the link (of a chain of
// links) is the one replaced, from a temporary in that file's folder. A link whose end does not
// exist gets that file made. A target this user may not write to is refused before anything is
// written, although the folder would let it be replaced: the player made it read-only. So is a
// target that is a folder, which no rename can replace.
//
// Temporary names are short (".OWNER-xxxxxxxx.tmp"), so a target whose own name is as long as the
// file system allows can still be replaced. A temporary is locked while it is written; one that
// is unlocked and older than a minute was left by an interrupted run of its owner, and the
// owner's next write into that folder removes it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Names the program that owns the temporaries this process makes ("plateshop", "hollinify"...):
// letters, digits and '_' of `program`, at most 12. Call once at start; "kit" until then.
void set_temporary_owner(std::string_view program);

// Removes the temporaries of this process's owner that an interrupted run left in `folder`.
// Returns how many were removed.
int remove_stale_temporaries(const std::filesystem::path& folder);

class AtomicFile {
 public:
  // The step at which writing failed.
  enum class Step { none, follow_link, check_target, create, write, finish, install };

  // Creates a temporary file beside the file `target` names (the name is used as given: resolve
  // case first).
  explicit AtomicFile(std::filesystem::path target);
  // Removes the temporary unless it was installed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the temporary file could be made at all.
  bool created() const { return created_; }
  // False once any step has failed.
  bool ok() const { return failed_step_ == Step::none; }
  const std::filesystem::path& target() const { return target_; }
  // The file that is replaced: `target`, or the end of the links it is.
  const std::filesystem::path& replaced() const { return replaced_; }
  // The folder whose entries install() changes, for a caller that pushes it to the disk.
  std::filesystem::path folder() const { return replaced_.parent_path(); }
  // The temporary file beside the target; empty once installed or removed.
  const std::filesystem::path& temporary() const { return temporary_; }
  // Bytes written so far.
  int64_t length() const { return length_; }

  // Appends bytes; false (and the file failed) when they did not all arrive.
  bool write(const void* data, std::size_t size);
  bool write(std::span<const uint8_t> bytes) { return write(bytes.data(), bytes.size()); }
  // Appends bytes as write() does, but leaves each whole block of the file that would hold only
  // zeros unwritten: a hole, which reads back as zeros and which the file system neither stores
  // nor has to push to the disk. For pictures with large black parts.
  bool write_sparse(const void* data, std::size_t size);
  // Hands what is buffered to the system now, so that a caller learns which part did not fit.
  bool flush();
  // Hands what is buffered to the system and asks it to start writing the file to the disk
  // without waiting, so that a finish() that comes later, after other work, waits little.
  bool start_writeback();
  // Writes what is buffered, pushes it to the disk and closes the temporary file.
  bool finish();
  // When a rename is pushed to the disk: at once, or by the caller, who replaces several files
  // together, renames them back to back and then calls sync_folder once. A folder sync takes
  // milliseconds; between renames, it would leave a run cut short there far more often with
  // some of the files new and the others old.
  enum class FolderSync { now, later };
  // Renames the finished temporary over the target; the old file stays whole until then.
  bool install(FolderSync folder_sync = FolderSync::now);
  // Leaves the finished temporary where it is when the AtomicFile goes, for a journal that names
  // it to rename later.
  void keep_temporary() { temporary_kept_ = true; }
  // finish() and install().
  bool commit() { return finish() && install(); }

  Step failed_step() const { return failed_step_; }
  // The system's error number of the failure, 0 when there was none.
  int error_number() const { return error_number_; }
  // What went wrong, as a phrase: "cannot create a temporary file beside it (Permission denied)",
  // "the file is read-only", "it is a folder".
  std::string failure() const;

 private:
  bool fail(Step step, int error_number);
  void discard();

  std::filesystem::path target_;
  std::filesystem::path replaced_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  int64_t length_ = 0;
  bool ends_in_hole_ = false;  // the last bytes were skipped: the file has not reached length_
  bool created_ = false;
  bool finished_ = false;
  bool installed_ = false;
  bool temporary_kept_ = false;
  Step failed_step_ = Step::none;
  int error_number_ = 0;
};

// finish() of each file, side by side, so that the file system's journal takes them in one
// commit rather than one after another. Says, for each file, whether it finished.
std::vector<bool> finish_side_by_side(const std::vector<AtomicFile*>& files);

// Pushes the entries of `folder` (the renames into it) to the disk. Some file systems refuse to;
// the files themselves are safe by then, so that is not a failure.
void sync_folder(const std::filesystem::path& folder);

// Why an AtomicFile of `target` would be refused before anything is written, as its failure()
// would say ("the file is read-only"); nothing when it would not be. For a caller that checks
// every file before it writes any.
std::optional<std::string> refusal_to_replace(const std::filesystem::path& target);

// Writes `bytes` as the whole of `target` through an AtomicFile. On failure, `failure` (when
// given) receives its phrase.
bool write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                           std::string* failure = nullptr);
