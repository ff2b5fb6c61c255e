#pragma once
// Picture guios that name the same region file share one loaded picture: the process keeps one
// cached region with its file name and the number of guios that use it. A guio holds its picture
// through a PictureHold, which knows whether it holds the cached region or one of its own, so
// that letting go never frees a picture another guio still shows.

#include <string>

#include "framework/graphics/region.h"

struct PictureCache {
  OwnedRegion region;
  std::string name;
  int use_count = 0;
};

// The process-wide cache.
PictureCache& picture_cache();
// Frees the cached region when no guio uses it.
void release_unused_picture_cache();
// Forgets everything cached, for tests that start a new run.
void reset_picture_cache();

class PictureHold {
 public:
  PictureHold() = default;
  PictureHold(PictureHold&& other) noexcept;
  PictureHold& operator=(PictureHold&& other) noexcept;
  PictureHold(const PictureHold&) = delete;
  PictureHold& operator=(const PictureHold&) = delete;
  ~PictureHold() { let_go(); }

  // The picture of `file_name`: the cached one when it has that name, else loaded from the
  // file, and then cached when the cache is unused. Nothing when the file cannot be loaded.
  void take(const char* file_name);
  // Gives the picture back: the cache's use count drops, or the own region is freed.
  void let_go();

  const REGION* get() const { return shared_ ? picture_cache().region.get() : own_.get(); }
  bool is_shared() const { return shared_; }

 private:
  OwnedRegion own_;
  bool shared_ = false;
};
