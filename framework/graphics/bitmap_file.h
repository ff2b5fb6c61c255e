#pragma once
// Uncompressed 24-bit Windows bitmap files, as far as the picture editor reads them: the checks on
// the two headers, the layout of the pixel rows, and the conversion of a row into 16-bit pixels.
// Bytes only: the file itself is read by load_bitmap.

#include <cstddef>
#include <cstdint>
#include <span>

// The file header, then the information header: read whole before anything is decided.
constexpr size_t bitmap_file_header_size = 14;
constexpr size_t bitmap_info_header_size = 40;
constexpr size_t bitmap_headers_size = bitmap_file_header_size + bitmap_info_header_size;

// The header fields that the loader uses.
struct BitmapHeaders {
  uint16_t type = 0;
  uint32_t data_offset = 0;  // where the pixel rows start, from the start of the file
  uint32_t info_size = 0;
  int32_t width = 0;
  int32_t height = 0;  // positive: the rows are stored bottom row first
  uint16_t bits_per_pixel = 0;
  uint32_t compression = 0;
};

// What is wrong with a bitmap file, in the order the loader finds it.
enum class BitmapFault {
  none,
  short_file_header,
  not_a_bitmap,
  short_info_header,
  not_a_windows_bitmap,
  no_positive_height,
  no_positive_width,
  not_24_bit,
  compressed,
  too_large,
  missing_blue,
  missing_green,
  missing_red,
};

// Reads both headers from the first bytes of a file (fewer than bitmap_headers_size when the file
// is that short) and checks them in order; the first fault found, or none.
BitmapFault read_bitmap_headers(std::span<const uint8_t> bytes, BitmapHeaders* headers);

// Bytes from the start of one stored row to the next: three per pixel, then width mod 4 bytes of
// padding, which makes every row a multiple of four bytes long.
uint64_t bitmap_row_stride(int32_t width);

// Bytes of the 16-bit picture of a bitmap of this size; too_large when that does not fit int32,
// the size of every picture block of the layer.
BitmapFault bitmap_picture_bytes(int32_t width, int32_t height, int32_t* bytes);

// The component that a loader reading the rows in order runs out on when only `available` bytes
// of pixel data exist, or none when every pixel is there. Padding after a row is skipped, not
// read, so only the padding after the last row may be missing; missing padding after an earlier
// row shifts the missing bytes onto the next row's first blue.
BitmapFault missing_bitmap_component(uint64_t available, int32_t width, int32_t height);

// Turns stored pixels into 16-bit pixels of one layout, dimmed or not. The tables give each 8-bit
// component value its bits of a pixel, dimming folded in, so that a pixel is three lookups joined
// with OR; where the processor has 256-bit byte shuffles, rows go 32 pixels at a time instead.
struct PixelPacker {
  bool rgb565 = true;
  bool dim = false;
  uint16_t blue[256];
  uint16_t green[256];
  uint16_t red[256];
};

// The packer for the 5-6-5 layout when `rgb565`, else 5-5-5, with the make_colour rule; `dim`
// maps each component c to c x 0.5625 + 16, truncated, first.
PixelPacker make_pixel_packer(bool rgb565, bool dim);

// Converts one stored row of `width` pixels (blue, green, red bytes, nothing read past them)
// into 16-bit pixels.
void decode_bitmap_row(const uint8_t* row, int32_t width, const PixelPacker& packer,
                       uint16_t* pixels);
