#pragma once
// The window's client area as a 16-bit DIB section: callers lock, fill and blit into its bits,
// and every finished change is handed on to be copied to the window with GDI.

#include <windows.h>

#include <functional>

#include "framework/platform/surface.h"

namespace platform {

class DibFrontSurface : public Surface {
 public:
  using Present = std::function<void(const PixelRect&)>;

  // `created` tells whether GDI could make the section.
  DibFrontSurface(int width, int height, PixelMasks masks, Present present);
  ~DibFrontSurface() override;
  DibFrontSurface(const DibFrontSurface&) = delete;
  DibFrontSurface& operator=(const DibFrontSurface&) = delete;

  bool created() const { return bits_ != nullptr; }

  int width() const override { return width_; }
  int height() const override { return height_; }
  PixelMasks masks() const override { return masks_; }
  bool lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) override;
  void unlock() override;
  bool fill(const PixelRect& rect, uint16_t colour) override;
  bool blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) override;
  // The section lives in system memory, which no other program can take.
  bool is_lost() const override { return false; }
  bool restore() override { return true; }

  // A memory device context with the section selected, to copy from.
  HDC device_context() const { return memory_dc_; }
  uint16_t pixel(int x, int y) const { return row(y)[x]; }

 private:
  bool contains(const PixelRect& rect) const;
  uint16_t* row(int y) const {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits_) +
                                       static_cast<std::ptrdiff_t>(y) * pitch_);
  }

  int width_;
  int height_;
  int pitch_;  // rows of a DIB are padded to 4 bytes
  PixelMasks masks_;
  Present present_;
  HBITMAP bitmap_ = nullptr;
  HDC memory_dc_ = nullptr;
  HGDIOBJ previous_bitmap_ = nullptr;
  void* bits_ = nullptr;
  bool locked_ = false;
  bool locked_for_write_ = false;
  PixelRect locked_rect_;
};

}  // namespace platform
