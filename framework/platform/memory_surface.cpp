/*
 * Keeps a surface of 16-bit pixels in ordinary memory. Locking, filling and copying share three
 * flags: a lost surface refuses all of them until it is restored, a locked one refuses them too,
 * and a blank one is known to hold only zeros, which lets zero-onto-zero work be skipped.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/platform/surface.h"

namespace platform {

// calloc supplies the zeros that blank_ stands for. At least one pixel is requested, because
// calloc may return null for a size of zero and that would pass for a lack of memory.
MemorySurface::MemorySurface(int width, int height, PixelMasks masks)
    : width_(width),
      height_(height),
      masks_(masks),
      pixels_(static_cast<uint16_t*>(
          std::calloc(std::max<size_t>(1, static_cast<size_t>(width) * static_cast<size_t>(height)),
                      sizeof(uint16_t)))) {
  if (!pixels_) throw std::bad_alloc();
}

// right and bottom are exclusive, so a surface 640 wide accepts right = 640. Empty and inverted
// rectangles are refused.
bool MemorySurface::contains(const PixelRect& rect) const {
  return rect.left >= 0 && rect.top >= 0 && rect.right <= width_ && rect.bottom <= height_ &&
         rect.left < rect.right && rect.top < rect.bottom;
}

bool MemorySurface::lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) {
  if (lost_ || locked_ || !contains(rect)) return false;
  locked_ = true;
  // The caller writes through a raw pointer that is not watched, so blank_ is given up as soon as
  // writing is possible.
  if (mode != LockMode::read) blank_ = false;
  *pixels = pixels_.get() + static_cast<size_t>(rect.top) * width_ + rect.left;
  *pitch = pitch_bytes();
  return true;
}

bool MemorySurface::fill(const PixelRect& rect, uint16_t colour) {
  if (lost_ || locked_ || !contains(rect)) return false;
  if (blank_ && colour == 0) return true;
  blank_ = false;
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint16_t* row = pixels_.get() + static_cast<size_t>(y) * width_;
    std::fill(row + rect.left, row + rect.right, colour);
  }
  return true;
}

bool MemorySurface::blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) {
  if (rect.width() != source_rect.width() || rect.height() != source_rect.height()) return false;
  if (lost_ || locked_ || !contains(rect)) return false;
  // Blank onto blank changes nothing (the first presentation of a new screen).
  const auto* memory_source = dynamic_cast<const MemorySurface*>(&source);
  // A locked or lost source does not take this shortcut; it goes on to the lock below.
  if (blank_ && memory_source != nullptr && memory_source->blank_ && !memory_source->locked_ &&
      !memory_source->lost_) {
    return true;
  }
  SurfaceLock from(source, source_rect, LockMode::read);
  if (!from.locked()) return false;
  // Cleared only once the source is locked, so a failed copy leaves a blank surface marked blank.
  blank_ = false;
  const size_t row_bytes = static_cast<size_t>(rect.width()) * 2;
  for (int y = 0; y < rect.height(); ++y) {
    uint16_t* to = pixels_.get() + static_cast<size_t>(rect.top + y) * width_ + rect.left;
    std::memmove(to, from.row(y), row_bytes);
  }
  return true;
}

bool MemorySurface::restore() {
  if (refuse_restore_) return false;
  lost_ = false;
  return true;
}

std::unique_ptr<MemorySurface> make_memory_surface(int width, int height, PixelMasks masks) {
  // The constructor casts both sizes to size_t, where a negative one would turn into a huge
  // number.
  if (width <= 0 || height <= 0) return nullptr;
  try {
    return std::make_unique<MemorySurface>(width, height, masks);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace platform
