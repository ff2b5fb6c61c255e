#include "framework/graphics/effects.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region.h"

namespace {

using platform::LockMode;
using platform::SurfaceLock;

// 60 % of a component, truncated, in 16-bit lanes. The component arrives as its 8-bit value
// times 256 (the field moved to the top of the word): the multiply-high by 39322 then gives
// 256 x (60 % of it), whose top byte is x * 60 / 100 rounded down for every x up to 255. One
// multiply-high per component is what vector units do sixteen at a time.
// Each loop in a form for the wider vector units and a plain one, chosen when the program
// starts, where the program loader can choose (ELF's indirect functions).
#if defined(__ELF__)
#define KIT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KIT_VECTOR_CLONES
#endif

inline uint16_t sixty_percent_times_256(uint16_t component_times_256) {
  return static_cast<uint16_t>((static_cast<uint32_t>(component_times_256) * 39322u) >> 16);
}

// Darkening by arithmetic, the same as shade_colour(p, 60) for every pixel of the two layouts: a
// lookup per pixel cannot keep up with the memory, these loops can.
KIT_VECTOR_CLONES void darken_row_565(uint16_t* row, int width) {
  for (int i = 0; i < width; ++i) {
    const uint16_t p = row[i];
    const uint16_t red = sixty_percent_times_256(p & 0xF800) & 0xF800;
    const uint16_t green = (sixty_percent_times_256((p << 5) & 0xFC00) >> 5) & 0x07E0;
    const uint16_t blue = sixty_percent_times_256(static_cast<uint16_t>(p << 11)) >> 11;
    row[i] = red | green | blue;
  }
}

KIT_VECTOR_CLONES void darken_row_555(uint16_t* row, int width) {
  for (int i = 0; i < width; ++i) {
    const uint16_t p = row[i];
    const uint16_t red = (sixty_percent_times_256((p << 1) & 0xF800) >> 1) & 0x7C00;
    const uint16_t green = (sixty_percent_times_256((p << 6) & 0xF800) >> 6) & 0x03E0;
    const uint16_t blue = sixty_percent_times_256(static_cast<uint16_t>(p << 11)) >> 11;
    row[i] = red | green | blue;
  }
}

// Applies `change` to every pixel of the locked rectangle.
template <typename Change>
void rewrite_pixels(const SurfaceLock& lock, const ScreenRect& rect, Change change) {
  const int width = rect.x2 - rect.x1 + 1;
  for (int y = 0; y <= rect.y2 - rect.y1; ++y) {
    uint16_t* row = lock.row(y);
    for (int x = 0; x < width; ++x) row[x] = change(row[x]);
  }
}

// The frames of a fade: for each distinct colour of the picture, its shade at every step, laid
// out step by step so that writing one frame is a lookup per pixel.
class FadeShades {
 public:
  // False when memory ran out.
  bool build(const REGION& picture, int steps) {
    try {
      frames_ = static_cast<size_t>(std::llabs(static_cast<long long>(steps))) + 1;
      std::vector<int32_t> slot(0x10000, -1);
      std::vector<uint16_t> colours;
      pixel_slots_.resize(static_cast<size_t>(picture.width) * picture.height);
      for (size_t i = 0; i < pixel_slots_.size(); ++i) {
        const uint16_t c = picture.data[i];
        if (slot[c] < 0) {
          slot[c] = static_cast<int32_t>(colours.size());
          colours.push_back(c);
        }
        pixel_slots_[i] = static_cast<uint32_t>(slot[c]);
      }
      distinct_ = colours.size();
      shades_.resize(frames_ * distinct_);
      fill_shades(colours, steps);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
  }

  size_t frames() const { return frames_; }

  // Writes frame `k` into the locked rectangle.
  void write_frame(size_t k, const SurfaceLock& lock, int width, int height) const {
    const uint16_t* shades = shades_.data() + k * distinct_;
    const uint32_t* slots = pixel_slots_.data();
    for (int y = 0; y < height; ++y, slots += width) {
      uint16_t* row = lock.row(y);
      for (int x = 0; x < width; ++x) row[x] = shades[slots[x]];
    }
  }

 private:
  // Step i holds the colour at i / n of its strength fading in, or (n - i) / n fading out.
  void fill_shades(const std::vector<uint16_t>& colours, int steps) {
    const long long n = static_cast<long long>(frames_) - 1;
    for (size_t d = 0; d < distinct_; ++d)
      for (long long i = 0; i <= n; ++i) {
        const auto percent = static_cast<int>(i * 100 / n);
        const long long frame = steps > 0 ? i : n - i;
        shades_[static_cast<size_t>(frame) * distinct_ + d] = shade_colour(colours[d], percent);
      }
  }

  size_t frames_ = 0;
  size_t distinct_ = 0;
  std::vector<uint32_t> pixel_slots_;
  std::vector<uint16_t> shades_;
};

}  // namespace

void darken_screen(int x1, int y1, int x2, int y2) {
  platform::Surface* back = back_surface_for("darken_screen");
  ScreenRect rect;
  if (!back || !drawing_rect_for("darken_screen", x1, y1, x2, y2, &rect)) return;
  SurfaceLock lock(*back, pixel_rect(rect), LockMode::write);
  if (!lock.locked()) return graph_report("darken_screen", "unable to lock back surface");
  const int width = rect.x2 - rect.x1 + 1;
  void (*darken_row)(uint16_t*, int) = is_565(screen_format) ? darken_row_565 : darken_row_555;
  for (int y = 0; y <= rect.y2 - rect.y1; ++y) darken_row(lock.row(y), width);
}

void grey_scale_backbuffer(int x1, int y1, int x2, int y2) {
  platform::Surface* back = back_surface_for("grey_scale_backbuffer");
  ScreenRect rect;
  if (!back || !set_drawing_rect(x1, y1, x2, y2, &rect)) return;
  SurfaceLock lock(*back, pixel_rect(rect), LockMode::write);
  if (!lock.locked()) return graph_report("grey_scale_backbuffer", "unable to lock back surface");
  rewrite_pixels(lock, rect, [](uint16_t p) {
    int red = 0, green = 0, blue = 0;
    split_colour(p, &red, &green, &blue);
    const int grey = (red + green + blue) / 3;
    return make_colour(grey, grey, grey);
  });
}

void fade_to_front(int x1, int y1, int x2, int y2, int steps) {
  platform::Surface* back = back_surface_for("fade_to_front");
  if (!back) return;
  if (steps == 0) return graph_report("fade_to_front", "steps passed is 0");
  ScreenRect rect;
  if (!drawing_rect_for("fade_to_front", x1, y1, x2, y2, &rect)) return;

  std::unique_ptr<REGION, void (*)(REGION*)> picture(
      capture_region(rect.x1, rect.y1, rect.x2, rect.y2), free_region);
  if (!picture) return graph_report("fade_to_front", "unable to capture region");
  FadeShades shades;
  if (!shades.build(*picture, steps))
    return graph_report("fade_to_front", "unable to alloc memory for shades");

  for (size_t k = 0; k < shades.frames(); ++k) {
    {
      SurfaceLock lock(*back, pixel_rect(rect), LockMode::write);
      if (!lock.locked()) return graph_report("fade_to_front", "unable to lock back surface");
      shades.write_frame(k, lock, picture->width, picture->height);
    }
    blit_to_front(rect.x1, rect.y1, rect.x2, rect.y2);
  }
}
