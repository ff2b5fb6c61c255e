#pragma once
// One run at a time on a folder: an exclusive lock on a small file in it, held for as long as
// the FolderLock lives. The system lets go of a lock when its process ends, however it ends, so
// a run that was killed never leaves the folder locked. The file holds the name of the run that
// has the lock, for the run that is refused, and is removed when the lock is let go (a killed
// run leaves it, unlocked, for the next run to take).

#include <filesystem>
#include <string>
#include <string_view>

class FolderLock {
 public:
  enum class State {
    held,         // this run has the folder to itself
    in_use,       // another run holds the lock
    unavailable,  // no lock file can be made there (a folder that cannot be written): no run
                  // can lock it, nor write into it
  };

  // Tries, without waiting, to lock `folder` through its file `lock_name`; `holder` names this
  // run in the file ("hollinify, process 4711").
  FolderLock(const std::filesystem::path& folder, std::string_view lock_name,
             std::string_view holder);
  // Removes the lock file and lets go of the lock.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // For in_use: the run that holds the lock as it named itself; empty when that cannot be read.
  const std::string& holder() const { return holder_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::unavailable;
  std::string holder_;
};

// This process as a holder of a lock: "PROGRAM, process ID".
std::string lock_holder_name(std::string_view program);
