/*
 * Encodes a canvas in memory as one of two picture formats and, as a separate step, puts finished
 * bytes on disk. The encoders only read the canvas and return a whole buffer; the writer takes
 * that buffer whatever its format, so the caller must pair encoder and path.
 */
#include "tools/picmake/picture_files.h"

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "base/path_resolver.h"
#include "framework/graphics/bitmap_file.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region_file.h"

namespace {

// 72 / 0.0254 is 2834.6, rounded up.
constexpr uint32_t pixels_per_metre = 2835;  // 72 dots per inch

}  // namespace

std::vector<uint8_t> region_file_bytes(const Canvas& canvas) {
  std::vector<uint16_t> pixels;
  // The cast comes first so that the product is computed as size_t, not int.
  pixels.reserve(static_cast<size_t>(canvas.width()) * canvas.height());
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const Colour c = canvas.at(x, y);
      pixels.push_back(make_colour(c.red, c.green, c.blue, &format_565));
    }
  // The length field counts bytes, two per pixel: a 10 by 4 canvas gives 80.
  const RegionHeader header{canvas.width(), canvas.height(),
                            static_cast<int32_t>(pixels.size() * 2), format_565};
  const auto head = encode_region_header(header);
  std::vector<uint8_t> bytes(head.begin(), head.end());
  const std::vector<uint8_t> body = encode_region_pixels(pixels);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<uint8_t> bitmap_file_bytes(const Canvas& canvas) {
  const uint32_t data_offset = bitmap_headers_size;
  const uint64_t stride = bitmap_row_stride(canvas.width());
  const auto image_size = static_cast<uint32_t>(stride * canvas.height());
  ByteWriter out;
  out.u16(0x4D42);  // "BM"
  // The fields up to the first row take 14 + 40 = 54 bytes, which data_offset must match.
  out.u32(data_offset + image_size);
  out.u32(0);  // reserved
  out.u32(data_offset);
  out.u32(bitmap_info_header_size);
  out.i32(canvas.width());
  out.i32(canvas.height());  // positive: bottom row first
  out.u16(1);                // planes
  out.u16(24);
  out.u32(0);  // no compression
  out.u32(image_size);
  out.u32(pixels_per_metre);
  out.u32(pixels_per_metre);
  out.u32(0);  // colours used
  out.u32(0);  // important colours
  // A row 5 pixels wide holds 15 bytes in a stride of 16, leaving 1 byte of padding.
  const size_t padding = stride - static_cast<uint64_t>(canvas.width()) * 3;
  // Runs backwards because the positive height written above promises the bottom row first.
  for (int y = canvas.height() - 1; y >= 0; --y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Colour c = canvas.at(x, y);
      out.u8(c.blue);
      out.u8(c.green);
      out.u8(c.red);
    }
    for (size_t i = 0; i < padding; ++i) out.u8(0);
  }
  return out.take();
}

bool write_picture_file(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string* failure) {
  return write_file_atomically(path_for_writing(path), bytes, failure);
}
