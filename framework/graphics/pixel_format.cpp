#include "framework/graphics/pixel_format.h"

#include "framework/graphics/graph.h"

namespace {
// The field scaled to 8 bits with its bits at the top, so that the low bits a 5- or 6-bit field
// cannot hold read as 0: dividing by the field's range (mask plus its lowest bit) does that for
// a field at any position.
int component(uint16_t colour, uint32_t mask) {
  if (mask == 0) return 0;
  const uint32_t lowest_bit = mask & (~mask + 1);
  return static_cast<int>(((colour & mask) << 8) / (mask + lowest_bit));
}
}  // namespace

uint16_t make_colour(int red, int green, int blue, const PixelFormat* format) {
  if (graphics_not_ready) return 0;
  const PixelFormat& f = format ? *format : screen_format;
  const unsigned r = static_cast<unsigned>(red) & 0xFF;
  const unsigned g = static_cast<unsigned>(green) & 0xFF;
  const unsigned b = static_cast<unsigned>(blue) & 0xFF;
  if (is_565(f)) return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
  return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

void split_colour(uint16_t colour, int* red, int* green, int* blue, const PixelFormat* format) {
  if (graphics_not_ready) return;
  const PixelFormat& f = format ? *format : screen_format;
  if (red) *red = component(colour, f.red_mask);
  if (green) *green = component(colour, f.green_mask);
  if (blue) *blue = component(colour, f.blue_mask);
}

uint16_t shade_colour(uint16_t colour, int percent, const PixelFormat* format) {
  if (graphics_not_ready) return 0;
  int rgb[3] = {0, 0, 0};
  split_colour(colour, &rgb[0], &rgb[1], &rgb[2], format);
  for (int& c : rgb) {
    c = c * percent / 100;
    if (c > 255) c = 255;
  }
  return make_colour(rgb[0], rgb[1], rgb[2], format);
}
