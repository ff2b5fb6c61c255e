#pragma once
// Writes Windows bitmap files byte by byte, as a painting program saves them, with any header
// field open to change so that a test can make exactly the broken file it needs.

#include <cstdint>
#include <functional>
#include <string>

#include "base/byte_io.h"

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// A colour for every position that differs between neighbours in each component.
inline Rgb test_colour(int x, int y) {
  return Rgb{static_cast<uint8_t>(x * 37 + y * 11 + 3), static_cast<uint8_t>(x * 5 + y * 73),
             static_cast<uint8_t>(x * 101 + y * 7 + 200)};
}

struct TestBitmap {
  int32_t width = 4;
  int32_t height = 3;
  uint16_t type = 0x4D42;  // "BM"
  uint32_t info_size = 40;
  uint16_t bits_per_pixel = 24;
  uint32_t compression = 0;
  size_t gap = 0;  // bytes between the headers and the pixels, as a colour table would take
  // y counted from the top; none for a file that ends after its headers
  std::function<Rgb(int x, int y)> colour = test_colour;

  // Where the pixels start.
  uint32_t data_offset() const {
    return static_cast<uint32_t>(14 + (info_size > 40 ? info_size : 40) + gap);
  }

  // The whole file: headers, gap, then the rows bottom first, each padded by width mod 4 bytes.
  // Sizes in the headers wrap round as a 32-bit writer's would.
  std::string bytes() const {
    ByteWriter out;
    const uint32_t row_bytes = static_cast<uint32_t>(int64_t{width} * 3 + width % 4);
    out.u16(type);
    out.u32(data_offset() + row_bytes * static_cast<uint32_t>(height));
    out.u32(0);
    out.u32(data_offset());
    out.u32(info_size);
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(bits_per_pixel);
    out.u32(compression);
    out.u32(row_bytes * static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i) out.u32(i < 2 ? 2835 : 0);  // 72 dpi, no colour counts
    while (out.data().size() < data_offset()) out.u8(0xA5);
    if (!colour) return std::string(out.data().begin(), out.data().end());
    for (int row = height - 1; row >= 0; --row) {
      for (int x = 0; x < width; ++x) {
        const Rgb c = colour(x, row);
        out.u8(c.blue);
        out.u8(c.green);
        out.u8(c.red);
      }
      for (int pad = 0; pad < width % 4; ++pad) out.u8(0xEE);
    }
    return std::string(out.data().begin(), out.data().end());
  }
};
