#pragma once
// Writing the pictures of a batch run. Each picture is written in full beside its target at
// once, and the disk is asked to start taking it; a few pictures later, when the disk has had it
// for a while, it is pushed to the disk and renamed into place, and the folder's new names are
// pushed once at the end. The run waits for the disk about once, instead of twice for every
// picture, and each picture still replaces its file whole and on the disk, or not at all.

#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "base/atomic_file.h"
#include "framework/graphics/region.h"

class BatchWrites {
 public:
  BatchWrites() = default;
  BatchWrites(const BatchWrites&) = delete;
  BatchWrites& operator=(const BatchWrites&) = delete;
  // What was not finished is removed, its targets as they were.
  ~BatchWrites() = default;

  // Starts writing `region` as the region file `target`. False after an error box, with
  // nothing written.
  bool add(const std::string& target, const REGION& region);
  // Puts every picture still being written in place. Returns how many of all the pictures
  // added are in place; each that is not was named in an error box.
  int finish();

 private:
  // Puts the `count` oldest pictures being written in place; each that cannot be is named in an
  // error box.
  void settle(size_t count);

  struct Pending {
    std::string target;  // as the caller named it
    std::unique_ptr<AtomicFile> file;
  };
  std::deque<Pending> pending_;
  std::set<std::string> folders_;
  int installed_ = 0;
};
