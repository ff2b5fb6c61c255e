#pragma once
// The screen's 16-bit pixel format and the colour helpers built on it. Two layouts are told
// apart by the green mask alone: 5-6-5 when it is 0x07E0, 5-5-5 otherwise.

#include <cstdint>

// The description of a surface's pixels, field by field as display drivers report it.
struct PixelFormat {
  uint32_t size = 32;
  uint32_t flags = 0;
  uint32_t four_cc = 0;
  uint32_t bits_per_pixel = 16;
  uint32_t red_mask = 0;
  uint32_t green_mask = 0;
  uint32_t blue_mask = 0;
  uint32_t alpha_mask = 0;
};

constexpr uint32_t pixel_format_rgb_flag = 0x40;
constexpr PixelFormat format_565{32, pixel_format_rgb_flag, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
constexpr PixelFormat format_555{32, pixel_format_rgb_flag, 0, 16, 0x7C00, 0x03E0, 0x001F, 0};

// The screen's format, known once the graphics are up.
extern PixelFormat& screen_format;

inline bool is_565(const PixelFormat& format) {
  return format.green_mask == 0x07E0;
}

// Packs 8-bit components (taken modulo 256) into a pixel of `format`, the screen's when null.
uint16_t make_colour(int red, int green, int blue, const PixelFormat* format = nullptr);

// Unpacks a pixel into 8-bit components; the bits that the format cannot hold come back as 0.
void split_colour(uint16_t colour, int* red, int* green, int* blue,
                  const PixelFormat* format = nullptr);

// Scales each component by percent / 100, truncating and saturating at 255.
uint16_t shade_colour(uint16_t colour, int percent, const PixelFormat* format = nullptr);
