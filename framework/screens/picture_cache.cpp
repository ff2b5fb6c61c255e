/*
 * Lets PictureHold objects share one loaded region through a use count. take joins the cached
 * region, fills an unused cache, or keeps a region of its own, and let_go undoes whichever
 * happened.
 */
#include "framework/screens/picture_cache.h"

#include <utility>

PictureCache& picture_cache() {
  // Never destroyed: displays that live until the process ends give their pictures back to it
  // from their own destructors, which may run after this one's would.
  static PictureCache& cache = *new PictureCache;
  return cache;
}

void release_unused_picture_cache() {
  PictureCache& cache = picture_cache();
  if (cache.use_count == 0) cache.region.reset();
}

void reset_picture_cache() {
  picture_cache() = PictureCache{};
}

// Moving a bool leaves the source unchanged, so the flag is cleared by hand; otherwise both holds
// would count the same use down.
PictureHold::PictureHold(PictureHold&& other) noexcept
    : own_(std::move(other.own_)), shared_(std::exchange(other.shared_, false)) {}

PictureHold& PictureHold::operator=(PictureHold&& other) noexcept {
  if (this != &other) {
    let_go();
    own_ = std::move(other.own_);
    shared_ = std::exchange(other.shared_, false);
  }
  return *this;
}

void PictureHold::take(const char* file_name) {
  let_go();
  PictureCache& cache = picture_cache();
  if (cache.region && cache.name == file_name) {
    ++cache.use_count;
    shared_ = true;
    return;
  }
  // Loading comes before the cache is touched, so a failed load leaves an unused cached picture
  // available for a later take.
  OwnedRegion loaded(load_region(file_name));
  if (!loaded) return;
  if (cache.use_count == 0) {
    cache.region = std::move(loaded);
    cache.name = file_name;
    cache.use_count = 1;
    shared_ = true;
    return;
  }
  own_ = std::move(loaded);
}

void PictureHold::let_go() {
  if (shared_) {
    PictureCache& cache = picture_cache();
    // reset_picture_cache can set the count to zero while holds are still marked shared, so it
    // must not drop below that.
    if (cache.use_count > 0) --cache.use_count;
    shared_ = false;
  }
  own_.reset();
}
