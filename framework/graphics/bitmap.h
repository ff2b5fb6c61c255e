#pragma once
// Pictures read from 24-bit Windows bitmap files, converted once at load time into the screen's
// 16-bit layout, and drawn whole into the back surface.

#include <cstdint>
#include <memory>

// Laid out like the system's own bitmap record, with the pixels owned by it.
struct BITMAP {
  int32_t type = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytes_per_row = 0;  // width x 2
  int16_t planes = 1;
  int16_t bits_per_pixel = 16;
  std::unique_ptr<uint16_t[]> pixels;  // rows top first, in the screen's layout
};

// Bit of the load flags that dims the picture as it is read (for backgrounds behind text).
constexpr int bitmap_flag_dim = 2;

// Reads an uncompressed 24-bit bitmap file into the screen's pixel layout, dimmed when `flags`
// holds bitmap_flag_dim. None, after a report, when the file is missing, not such a bitmap, or
// cut short.
BITMAP* load_bitmap(int flags, const char* file_name);

// Copies the whole bitmap into the back surface with its top-left pixel at (x, y); nothing at all
// when it does not fit on the screen there.
void draw_bitmap(int x, int y, const BITMAP* bitmap);

// Releases a bitmap from load_bitmap.
void free_bitmap(BITMAP* bitmap);
