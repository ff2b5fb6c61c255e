/*
 * Turns pointer and icon images held in memory into the bytes of .cur and .ico files. Both public
 * functions first check their input and return an empty vector if it is malformed, then append to
 * a ByteWriter in file order: directory, entries, and for each image a header, its pixels and its
 * mask. The entries state sizes and offsets of data that is written later, so these are calculated
 * beforehand with the same row_bytes that the plane writer uses. A change to what is written for
 * an image must be made in those sums too.
 */
#include "tools/cursormake/pointer_files.h"

#include "base/byte_io.h"

namespace {

// These three must equal the bytes really written, since offsets are built from them:
// put_bitmap_header writes 40, the directory starts with three 16-bit fields, and each entry takes
// 16.
constexpr uint32_t bitmap_header_size = 40;
constexpr uint32_t directory_header_size = 6;
constexpr uint32_t directory_entry_size = 16;

bool valid_size(int width, int height) {
  return width >= 1 && width <= 256 && height >= 1 && height <= 256;
}

// Rows of a bitmap are padded to whole 32-bit words.
uint32_t row_bytes(int width, int bits_per_pixel) {
  // Rounds up to whole words: at one bit per pixel a width of 32 gives 4 bytes and a width of 33
  // gives 8.
  return (static_cast<uint32_t>(width) * static_cast<uint32_t>(bits_per_pixel) + 31) / 32 * 4;
}

// The header of an image inside the file: the height counts the colour bitmap and the mask.
void put_bitmap_header(ByteWriter& out, int width, int height, int bits_per_pixel,
                       uint32_t image_bytes) {
  out.u32(bitmap_header_size);
  out.i32(width);
  out.i32(height * 2);
  out.u16(1);  // planes
  out.u16(static_cast<uint16_t>(bits_per_pixel));
  out.u32(0);  // no compression
  out.u32(image_bytes);
  out.i32(0);
  out.i32(0);
  out.u32(0);
  out.u32(0);
}

// A one-bit plane, bottom row first, with `set(x, y)` telling which bits are 1.
template <typename Set>
void put_bit_plane(ByteWriter& out, int width, int height, Set set) {
  const uint32_t stride = row_bytes(width, 1);
  for (int y = height - 1; y >= 0; --y) {
    // A fresh row of zeros each time, so clear bits and the padding are 0. The leftmost pixel is
    // the highest bit: x = 10 sets 0x20 in byte 1.
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x)
      if (set(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.bytes(row);
  }
}

// A width or height of 256 is written as 0.
uint8_t directory_size(int size) {
  // Sizes from 1 to 255 pass unchanged and 256 becomes 0. Callers must have checked valid_size, or
  // a larger size would be cut without notice.
  return static_cast<uint8_t>(size & 0xFF);
}

}  // namespace

std::vector<uint8_t> cursor_file_bytes(const PointerImage& image) {
  if (!valid_size(image.width, image.height) ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height ||
      image.hotspot_x < 0 || image.hotspot_x >= image.width || image.hotspot_y < 0 ||
      image.hotspot_y >= image.height)
    return {};
  const auto pixel = [&](int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  };
  // For a 32 by 32 pointer a plane has 4 * 32 = 128 bytes, so the image takes 40 + 8 + 2 * 128 =
  // 304.
  const uint32_t plane_bytes = row_bytes(image.width, 1) * static_cast<uint32_t>(image.height);
  const uint32_t palette_bytes = 2 * 4;
  const uint32_t image_bytes = bitmap_header_size + palette_bytes + 2 * plane_bytes;

  ByteWriter out;
  out.u16(0);
  out.u16(2);  // a pointer
  out.u16(1);
  out.u8(directory_size(image.width));
  out.u8(directory_size(image.height));
  out.u8(2);  // colours
  out.u8(0);
  // In a pointer file the hotspot takes the two fields that hold planes and bits per pixel in an
  // icon's entry.
  out.u16(static_cast<uint16_t>(image.hotspot_x));
  out.u16(static_cast<uint16_t>(image.hotspot_y));
  out.u32(image_bytes);
  out.u32(directory_header_size + directory_entry_size);

  put_bitmap_header(out, image.width, image.height, 1, 2 * plane_bytes);
  out.u32(0x00000000);  // palette: black, white
  out.u32(0x00FFFFFF);
  // Colour plane: 1 for white. Mask: 1 where the screen shows through.
  put_bit_plane(out, image.width, image.height,
                [&](int x, int y) { return pixel(x, y) == PointerPixel::white; });
  // A transparent pixel has 0 in the colour plane and 1 here, which leaves the screen as it is.
  // Black is 0 in both planes, white 1 and then 0.
  put_bit_plane(out, image.width, image.height,
                [&](int x, int y) { return pixel(x, y) == PointerPixel::transparent; });
  return out.take();
}

std::vector<uint8_t> icon_file_bytes(std::span<const IconImage> images) {
  // The number of images is stored in 16 bits.
  if (images.empty() || images.size() > 0xFFFF) return {};
  for (const IconImage& image : images)
    if (!valid_size(image.width, image.height) ||
        image.argb.size() != static_cast<size_t>(image.width) * image.height)
      return {};

  ByteWriter out;
  out.u16(0);
  out.u16(1);  // an icon
  out.u16(static_cast<uint16_t>(images.size()));
  // The first image follows the whole directory. With two images of 32 and 16 pixels square it
  // starts at 6 + 2 * 16 = 38, and the second at 38 + 40 + 4096 + 128 = 4302.
  uint32_t offset = directory_header_size + directory_entry_size * images.size();
  for (const IconImage& image : images) {
    const uint32_t pixel_bytes = 4u * image.width * image.height;
    const uint32_t mask_bytes = row_bytes(image.width, 1) * image.height;
    const uint32_t image_bytes = bitmap_header_size + pixel_bytes + mask_bytes;
    out.u8(directory_size(image.width));
    out.u8(directory_size(image.height));
    out.u8(0);
    out.u8(0);
    out.u16(1);   // planes
    out.u16(32);  // bits per pixel
    out.u32(image_bytes);
    out.u32(offset);
    offset += image_bytes;
  }
  // The image data must follow in the same order as the entries, because the offsets were added up
  // in that order.
  for (const IconImage& image : images) {
    const auto argb = [&](int x, int y) {
      return image.argb[static_cast<size_t>(y) * image.width + x];
    };
    const uint32_t pixel_bytes = 4u * image.width * image.height;
    const uint32_t mask_bytes = row_bytes(image.width, 1) * image.height;
    put_bitmap_header(out, image.width, image.height, 32, pixel_bytes + mask_bytes);
    for (int y = image.height - 1; y >= 0; --y)
      for (int x = 0; x < image.width; ++x) out.u32(argb(x, y));  // B, G, R, A in the file
    // Only pixels with alpha 0 are masked out; partly transparent ones count as drawn here and
    // keep their alpha in the colour data.
    put_bit_plane(out, image.width, image.height,
                  [&](int x, int y) { return (argb(x, y) >> 24) == 0; });
  }
  return out.take();
}
