/*
 * Turns a picture's size, format and pixels into file bytes and back, leaving the reading and
 * writing to its callers. A loader decodes the header, has it checked, reads the pixels and passes
 * them through decode_region_pixels. Only after that are they values that the 5-5-5 and 5-6-5
 * conversions can work on.
 */
#include "framework/graphics/region_file.h"

#include <cstring>
#include <limits>

#include "base/byte_io.h"

namespace {

// The order is the file's layout, eight fields of four bytes, and read_format must take them in
// the same order.
void write_format(ByteWriter& out, const PixelFormat& format) {
  out.u32(format.size);
  out.u32(format.flags);
  out.u32(format.four_cc);
  out.u32(format.bits_per_pixel);
  out.u32(format.red_mask);
  out.u32(format.green_mask);
  out.u32(format.blue_mask);
  out.u32(format.alpha_mask);
}

PixelFormat read_format(ByteReader& in) {
  PixelFormat format;
  format.size = in.u32();
  format.flags = in.u32();
  format.four_cc = in.u32();
  format.bits_per_pixel = in.u32();
  format.red_mask = in.u32();
  format.green_mask = in.u32();
  format.blue_mask = in.u32();
  format.alpha_mask = in.u32();
  return format;
}

}  // namespace

std::array<uint8_t, region_header_size> encode_region_header(const RegionHeader& header) {
  ByteWriter out;
  out.i32(header.width);
  out.i32(header.height);
  out.i32(header.data_size);
  out.u32(0);  // where the writer kept its pixels: meaningless in a file
  write_format(out, header.format);
  std::array<uint8_t, region_header_size> bytes{};
  // Three sizes and the zero make 16 bytes, the format 32. A writer holding fewer than 48 would be
  // read past its end.
  std::memcpy(bytes.data(), out.data().data(), bytes.size());
  return bytes;
}

RegionHeader decode_region_header(std::span<const uint8_t, region_header_size> bytes) {
  ByteReader in(bytes);
  RegionHeader header;
  header.width = in.i32();
  header.height = in.i32();
  header.data_size = in.i32();
  in.skip(4);
  header.format = read_format(in);
  return header;
}

bool region_header_is_valid(const RegionHeader& header) {
  if (header.width <= 0 || header.height <= 0) return false;
  // In 64 bits, so that a product past int32 cannot wrap round to the stored size.
  const int64_t expected = int64_t{header.width} * header.height * 2;
  // 32768 x 32768 pixels need 2147483648 bytes, one more than int32 holds, and are refused.
  return expected <= std::numeric_limits<int32_t>::max() && expected == header.data_size;
}

std::vector<uint8_t> encode_region_pixels(std::span<const uint16_t> pixels) {
  std::vector<uint8_t> bytes(pixels.size() * 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(pixels[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
  }
  return bytes;
}

void decode_region_pixels(std::span<uint16_t> pixels) {
  // On a little-endian machine this is the identity, and the compiler makes it nothing.
  for (uint16_t& pixel : pixels) {
    uint8_t bytes[2];
    std::memcpy(bytes, &pixel, 2);
    pixel = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  }
}

void convert_555_to_565(std::span<uint16_t> pixels) {
  // White 0x7FFF becomes 0xFFDF; the cast drops what was shifted past bit 15.
  for (uint16_t& p : pixels) p = static_cast<uint16_t>(((p & 0xFFE0) << 1) | (p & 0x001F));
}

void convert_565_to_555(std::span<uint16_t> pixels) {
  // The mask keeps the dropped green bit out of blue: 0x0020 shifts to 0x0010 and is cleared.
  for (uint16_t& p : pixels) p = static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x001F));
}
