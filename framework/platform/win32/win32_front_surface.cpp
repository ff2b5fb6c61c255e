/*
 * Keeps a 16-bit picture in memory that both the program and GDI can reach, and reports finished
 * changes through a callback. Pixels change either between lock and unlock or through fill and
 * blit, which refuse to run while a lock is held. If setup fails, the pixel pointer stays null and
 * lock, fill and blit return false.
 */
#include "framework/platform/win32/win32_front_surface.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// A top-down 16-bit DIB with its three colour masks.
struct BitfieldsInfo {
  BITMAPINFOHEADER header;
  // With BI_BITFIELDS GDI reads the masks straight after the header, so the order of these members
  // matters.
  DWORD masks[3];
};

}  // namespace

// The pitch rounds up to a multiple of 4: a width of 5 needs 10 bytes and gets 12.
DibFrontSurface::DibFrontSurface(int width, int height, PixelMasks masks, Present present)
    : width_(width),
      height_(height),
      pitch_((width * 2 + 3) & ~3),
      masks_(masks),
      present_(std::move(present)) {
  if (width <= 0 || height <= 0) return;
  BitfieldsInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // negative: the first row is the top one
  info.header.biPlanes = 1;
  info.header.biBitCount = 16;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = masks.red;
  info.masks[1] = masks.green;
  info.masks[2] = masks.blue;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                             nullptr, 0);
  if (!bitmap_) return;
  memory_dc_ = CreateCompatibleDC(nullptr);
  if (!memory_dc_) return;
  previous_bitmap_ = SelectObject(memory_dc_, bitmap_);
  // Set only once the bitmap and its context both exist, since created() tests this pointer.
  bits_ = bits;
  std::memset(bits_, 0, static_cast<size_t>(pitch_) * static_cast<size_t>(height_));
}

DibFrontSurface::~DibFrontSurface() {
  if (memory_dc_) {
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    if (previous_bitmap_) SelectObject(memory_dc_, previous_bitmap_);
    DeleteDC(memory_dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

// Right and bottom are exclusive, and an empty rectangle is refused.
bool DibFrontSurface::contains(const PixelRect& rect) const {
  return rect.left >= 0 && rect.top >= 0 && rect.right <= width_ && rect.bottom <= height_ &&
         rect.left < rect.right && rect.top < rect.bottom;
}

bool DibFrontSurface::lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) {
  if (!bits_ || locked_ || !contains(rect)) return false;
  // GDI may still be copying out of the section.
  GdiFlush();
  locked_ = true;
  locked_for_write_ = mode == LockMode::write;
  locked_rect_ = rect;
  *pixels = row(rect.top) + rect.left;
  *pitch = pitch_;
  return true;
}

void DibFrontSurface::unlock() {
  if (!locked_) return;
  locked_ = false;
  // A read lock changed nothing, so it presents nothing.
  if (locked_for_write_ && present_) present_(locked_rect_);
  locked_for_write_ = false;
}

bool DibFrontSurface::fill(const PixelRect& rect, uint16_t colour) {
  if (!bits_ || locked_ || !contains(rect)) return false;
  GdiFlush();
  for (int y = rect.top; y < rect.bottom; ++y)
    std::fill(row(y) + rect.left, row(y) + rect.right, colour);
  if (present_) present_(rect);
  return true;
}

bool DibFrontSurface::blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) {
  if (rect.width() != source_rect.width() || rect.height() != source_rect.height()) return false;
  if (!bits_ || locked_ || !contains(rect)) return false;
  // Comes after the test of locked_, because a source that is this same surface becomes locked
  // here.
  SurfaceLock from(source, source_rect, LockMode::read);
  if (!from.locked()) return false;
  GdiFlush();
  const size_t row_bytes = static_cast<size_t>(rect.width()) * 2;
  // A copy within this surface downwards must start from the bottom row, or it reads rows it
  // has already overwritten.
  const bool bottom_up = &source == this && rect.top > source_rect.top;
  // Moving rows 0 to 9 down by 2 copies row 9 to 11 first; memmove covers sideways overlap within
  // a row.
  for (int i = 0; i < rect.height(); ++i) {
    const int y = bottom_up ? rect.height() - 1 - i : i;
    std::memmove(row(rect.top + y) + rect.left, from.row(y), row_bytes);
  }
  if (present_) present_(rect);
  return true;
}

}  // namespace platform
