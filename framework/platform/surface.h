#pragma once
// A 16-bit drawing surface: the screen's front surface or an off-screen surface in system memory.
// Pixels are one 16-bit word each, rows `pitch` bytes apart. A surface can be lost when another
// program takes the display; a lost surface refuses locks, fills and blits until restored.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Which bits of a pixel hold red, green, blue and alpha.
struct PixelMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
};

constexpr PixelMasks masks_565{0xF800, 0x07E0, 0x001F, 0};
constexpr PixelMasks masks_555{0x7C00, 0x03E0, 0x001F, 0};

// A rectangle with exclusive right and bottom edges.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

enum class LockMode { read, write };

class Surface {
 public:
  virtual ~Surface() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual PixelMasks masks() const = 0;

  // Locks `rect` and gives the address of its top-left pixel and the row pitch in bytes.
  // Fails for a lost surface, a rectangle outside the surface, or a surface already locked.
  virtual bool lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) = 0;
  // Ends the lock; a write lock on the front surface makes the rectangle visible.
  virtual void unlock() = 0;

  // Fills `rect` with one colour.
  virtual bool fill(const PixelRect& rect, uint16_t colour) = 0;
  // Copies `source_rect` of `source` to `rect` of this surface (same size).
  virtual bool blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) = 0;

  virtual bool is_lost() const = 0;
  // Brings a lost surface back; its contents are undefined afterwards.
  virtual bool restore() = 0;
};

// Holds a lock for the lifetime of the object, so that no early return forgets the unlock.
class SurfaceLock {
 public:
  SurfaceLock(Surface& surface, const PixelRect& rect, LockMode mode) : surface_(surface) {
    locked_ = surface.lock(rect, mode, &pixels_, &pitch_);
  }
  ~SurfaceLock() {
    if (locked_) surface_.unlock();
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  bool locked() const { return locked_; }
  // Row `y` of the locked rectangle, counted from its top.
  uint16_t* row(int y) const {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels_) +
                                       static_cast<std::ptrdiff_t>(y) * pitch_);
  }
  int pitch() const { return pitch_; }

 private:
  Surface& surface_;
  uint16_t* pixels_ = nullptr;
  int pitch_ = 0;
  bool locked_ = false;
};

// A surface that is plain memory: the back surface, and the front surface of the null back end.
class MemorySurface : public Surface {
 public:
  MemorySurface(int width, int height, PixelMasks masks);

  int width() const override { return width_; }
  int height() const override { return height_; }
  PixelMasks masks() const override { return masks_; }
  bool lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) override;
  void unlock() override { locked_ = false; }
  bool fill(const PixelRect& rect, uint16_t colour) override;
  bool blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) override;
  bool is_lost() const override { return lost_; }
  bool restore() override;

  // Marks the surface lost, as when another program takes the display.
  void lose() { lost_ = true; }
  // Makes the next restore fail (the display is still taken).
  void refuse_restore(bool refuse) { refuse_restore_ = refuse; }

  // Direct read access for whoever owns the surface (tests, the back end presenting it).
  const uint16_t* pixels() const { return pixels_.get(); }
  uint16_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  int pitch_bytes() const { return width_ * 2; }

 private:
  bool contains(const PixelRect& rect) const;

  int width_;
  int height_;
  PixelMasks masks_;
  struct FreePixels {
    void operator()(uint16_t* pixels) const { std::free(pixels); }
  };
  // Zeroed by the allocator, which leaves the pages of a large block untouched until used.
  std::unique_ptr<uint16_t[], FreePixels> pixels_;
  // Every pixel is still 0 and nobody was given a pointer to write through: filling with 0
  // needs no write (the first clear of a new surface touches none of its pages).
  bool blank_ = true;
  bool locked_ = false;
  bool lost_ = false;
  bool refuse_restore_ = false;
};

// A new memory surface, or null for a size of no pixels or when memory runs out: what every
// back end's create_memory_surface gives.
std::unique_ptr<MemorySurface> make_memory_surface(int width, int height, PixelMasks masks);

}  // namespace platform
