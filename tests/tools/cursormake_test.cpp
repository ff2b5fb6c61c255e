/*
 * Builds pointer and icon files in memory from small images and reads the bytes back, so the
 * layout is checked without touching the disk. ByteReader walks the directory at the front, and
 * its reads and skips must stay in file order; the offsets found or worked out there locate the
 * image data, which is then read by index. plane_bit finds a pixel's bit in the one-bit planes.
 * Images whose sizes or hotspot do not fit must give an empty result, and the built-in shapes must
 * give a file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/byte_io.h"
#include "tools/cursormake/pointer_files.h"
#include "tools/cursormake/shapes.h"

namespace {

// One bit of a bottom-up, word-padded one-bit plane that starts at `plane`.
bool plane_bit(const std::vector<uint8_t>& bytes, size_t plane, int width, int height, int x,
               int y) {
  // Rows fill whole 32-bit words: a width of 3 gives 4 bytes, a width of 33 gives 8.
  const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
  // Row 0 is the last one stored. at() throws on a file that is too short instead of reading past
  // its end.
  const uint8_t byte = bytes.at(plane + (height - 1 - y) * stride + x / 8);
  return (byte >> (7 - x % 8)) & 1;
}

TEST(PointerFile, HoldsTheHotspotAndEachPixelInColourAndMask) {
  using enum PointerPixel;
  const PointerImage image{3, 2, 2, 1, {black, white, transparent, white, transparent, black}};
  const std::vector<uint8_t> bytes = cursor_file_bytes(image);
  ByteReader file(bytes);
  EXPECT_EQ(file.u16(), 0);
  EXPECT_EQ(file.u16(), 2);  // a pointer
  EXPECT_EQ(file.u16(), 1);
  EXPECT_EQ(file.u8(), 3);
  EXPECT_EQ(file.u8(), 2);
  file.skip(2);
  EXPECT_EQ(file.u16(), 2);  // hotspot
  EXPECT_EQ(file.u16(), 1);
  const uint32_t size = file.u32();
  const uint32_t offset = file.u32();
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(offset + size, bytes.size());
  EXPECT_EQ(get_le_u32(&bytes[offset]), 40u);
  // The height counts both planes: 2 rows of colour and 2 of mask.
  EXPECT_EQ(get_le_i32(&bytes[offset + 8]), 4);  // colour plane and mask
  EXPECT_EQ(get_le_u16(&bytes[offset + 14]), 1);
  EXPECT_EQ(get_le_u32(&bytes[offset + 44]), 0x00FFFFFFu);  // palette entry 1 is white

  const size_t colour = offset + 40 + 8;
  const size_t mask = colour + 2 * 4;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const PointerPixel pixel = image.pixels[y * 3 + x];
      // Black has both bits clear, white only its colour bit, transparent only its mask bit.
      EXPECT_EQ(plane_bit(bytes, colour, 3, 2, x, y), pixel == white) << x << "," << y;
      EXPECT_EQ(plane_bit(bytes, mask, 3, 2, x, y), pixel == transparent) << x << "," << y;
    }
  }
}

TEST(IconFile, ListsEveryImageAndStoresItBottomUpWithItsMask) {
  const IconImage images[] = {{2, 2, {0xFF102030, 0x00000000, 0xFF405060, 0xFF708090}},
                              {1, 1, {0xFFABCDEF}}};
  const std::vector<uint8_t> bytes = icon_file_bytes(images);
  ByteReader file(bytes);
  EXPECT_EQ(file.u16(), 0);
  EXPECT_EQ(file.u16(), 1);  // an icon
  ASSERT_EQ(file.u16(), 2);
  // A 6-byte header and 16 bytes for each of two entries, so the first image starts at 38.
  uint32_t expected_offset = 6 + 2 * 16;
  std::vector<uint32_t> offsets;
  for (const IconImage& image : images) {
    EXPECT_EQ(file.u8(), image.width);
    EXPECT_EQ(file.u8(), image.height);
    file.skip(2);
    EXPECT_EQ(file.u16(), 1);
    EXPECT_EQ(file.u16(), 32);
    const uint32_t size = file.u32();
    EXPECT_EQ(file.u32(), expected_offset);
    offsets.push_back(expected_offset);
    // Images lie back to back in entry order, so the sum ends at the file's length.
    expected_offset += size;
  }
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(expected_offset, bytes.size());

  const size_t pixels = offsets[0] + 40;
  EXPECT_EQ(get_le_u32(&bytes[pixels]), 0xFF405060u);      // the bottom row comes first
  EXPECT_EQ(get_le_u32(&bytes[pixels + 8]), 0xFF102030u);  // then the top row
  const size_t mask = pixels + 4 * 4;
  EXPECT_FALSE(plane_bit(bytes, mask, 2, 2, 0, 0));
  EXPECT_TRUE(plane_bit(bytes, mask, 2, 2, 1, 0));  // alpha 0
  EXPECT_EQ(get_le_u32(&bytes[offsets[1] + 40]), 0xFFABCDEFu);
}

TEST(PointerFiles, AMalformedImageGivesNoFile) {
  // In turn: no width, a width past 256, 3 pixels for 4 places, a hotspot right of the image and
  // one above it.
  const PointerImage pointers[] = {
      {0, 1, 0, 0, {}},
      {257, 1, 0, 0, std::vector<PointerPixel>(257)},
      {2, 2, 0, 0, std::vector<PointerPixel>(3)},
      {2, 2, 2, 0, std::vector<PointerPixel>(4)},
      {2, 2, 0, -1, std::vector<PointerPixel>(4)},
  };
  for (const PointerImage& pointer : pointers) EXPECT_TRUE(cursor_file_bytes(pointer).empty());
  EXPECT_TRUE(icon_file_bytes({}).empty());
  const IconImage short_icon[] = {{2, 2, std::vector<uint32_t>(3)}};
  EXPECT_TRUE(icon_file_bytes(short_icon).empty());
}

TEST(PointerShapes, PointWithADrawnPixelAndLeaveTheirSurroundingsClear) {
  for (const PointerImage& pointer : {arrow_pointer(), pointing_pointer(), busy_pointer()}) {
    // Must stop the test here, because at() below indexes without a range check.
    ASSERT_EQ(pointer.pixels.size(), 32u * 32u);
    const auto at = [&](int x, int y) { return pointer.pixels[y * 32 + x]; };
    EXPECT_EQ(at(pointer.hotspot_x, pointer.hotspot_y), PointerPixel::black);
    EXPECT_EQ(at(31, 31), PointerPixel::transparent);
    EXPECT_FALSE(cursor_file_bytes(pointer).empty());
  }
  const IconImage icon = editor_icon(16);
  EXPECT_EQ(icon.argb.size(), 16u * 16u);
  for (uint32_t pixel : icon.argb) EXPECT_EQ(pixel >> 24, 0xFFu);  // opaque throughout
}

}  // namespace
