#pragma once
// Writing the pictures of a batch run. Each picture is written in full beside its target and the
// disk is asked to start taking it; a thread of its own then waits for the disk to hold it and
// renames it into place, in the order the pictures came, while the run converts the next ones.
// The folder's new names are pushed to the disk once at the end. The run waits for the disk about
// once instead of for every picture, and each picture still replaces its file whole and on the
// disk, or not at all.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "framework/graphics/region.h"

class BatchWrites {
 public:
  BatchWrites();
  BatchWrites(const BatchWrites&) = delete;
  BatchWrites& operator=(const BatchWrites&) = delete;
  // What was not put in place is removed, its targets as they were.
  ~BatchWrites();

  // Starts writing `region` as the region file `target`. False after an error box, with
  // nothing written. Pictures that could not be put in place since the last call are named in
  // error boxes first.
  bool add(const std::string& target, const REGION& region);
  // Puts every picture still being written in place. Returns how many of all the pictures
  // added are in place; each that is not was named in an error box.
  int finish();

 private:
  struct Pending {
    std::string target;  // as the caller named it
    std::unique_ptr<AtomicFile> file;
  };

  // The settling thread: waits for each picture to be on the disk, then renames it into place.
  void settle_in_order();
  // Shows an error box for each picture that could not be put in place.
  void report_failures();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> pending_;  // written, not yet settled; the settler takes the front
  std::vector<Pending> failed_;  // could not be put in place; not reported yet
  bool adding_ = true;           // false once no more pictures come
  bool abandoned_ = false;       // the run ends without putting the rest in place
  int installed_ = 0;
  std::set<std::string> folders_;
  std::thread settler_;
};
