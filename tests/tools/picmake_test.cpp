// picmake: the pictures that the build draws read back at the sizes the editor needs, the two
// file formats it writes decode to the colours drawn, and its command line.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "framework/graphics/bitmap_file.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region_file.h"
#include "tests/common/test_environment.h"
#include "tools/picmake/canvas.h"
#include "tools/picmake/command.h"
#include "tools/picmake/picture_files.h"
#include "tools/picmake/scenes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// Joined in front of the relative paths in the tables below, so those tests need the build to have
// drawn its pictures in KIT_BUILD_DIR before they run.
const fs::path build_folder = KIT_BUILD_DIR;

std::vector<uint8_t> bytes_of(const fs::path& path) {
  const std::string text = read_file(path);
  // Converting each char to uint8_t wraps modulo 256, so a byte of 0xFF comes out as 255 even
  // where char is signed.
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The header and pixels of a region file; false when the file is not a whole one.
bool read_region(const std::vector<uint8_t>& bytes, RegionHeader* header,
                 std::vector<uint16_t>* pixels) {
  // This has to come first: the fixed-size span below needs region_header_size readable bytes.
  if (bytes.size() < region_header_size) return false;
  *header = decode_region_header(
      std::span<const uint8_t, region_header_size>(bytes.data(), region_header_size));
  // The exact size comparison refuses a file with bytes missing or left over, and makes sure the
  // copy below reads only bytes that are there.
  if (!region_header_is_valid(*header) ||
      bytes.size() != region_header_size + static_cast<size_t>(header->data_size))
    return false;
  // The copy needs data_size to be no more than width * height * 2 bytes, which is the room made
  // here.
  pixels->resize(static_cast<size_t>(header->width) * header->height);
  std::memcpy(pixels->data(), bytes.data() + region_header_size, header->data_size);
  // Decoding works in place on the copied values, so it must follow the memcpy.
  decode_region_pixels(*pixels);
  return true;
}

// The pixels of a 24-bit bitmap file, top row first, packed 5-6-5; false when it is no such file.
bool read_bitmap(const std::vector<uint8_t>& bytes, BitmapHeaders* headers,
                 std::vector<uint16_t>* pixels) {
  if (read_bitmap_headers(bytes, headers) != BitmapFault::none) return false;
  // Bitmap rows are padded to a multiple of four bytes: five pixels take 15 bytes and occupy 16.
  // The 64-bit type also keeps the products below out of int arithmetic.
  const uint64_t stride = bitmap_row_stride(headers->width);
  if (bytes.size() != headers->data_offset + stride * headers->height) return false;
  const PixelPacker packer = make_pixel_packer(true, false);
  pixels->resize(static_cast<size_t>(headers->width) * headers->height);
  for (int32_t row = 0; row < headers->height; ++row) {
    // The file stores its bottom row first. With a height of 3, file row 0 lands in output row 2
    // and file row 2 in output row 0.
    const int32_t top_row = headers->height - 1 - row;
    decode_bitmap_row(bytes.data() + headers->data_offset + row * stride, headers->width, packer,
                      pixels->data() + static_cast<size_t>(top_row) * headers->width);
  }
  return true;
}

// Counts different packed values, so two colours that become equal once reduced to 5-6-5 count as
// one.
size_t distinct(const std::vector<uint16_t>& pixels) {
  return std::set<uint16_t>(pixels.begin(), pixels.end()).size();
}

struct Bundled {
  const char* path;  // below the build folder
  int width;
  int height;
};

TEST(BundledPictures, TheDefaultPicturesAreRegionFilesOfTheirKindsSizes) {
  const Bundled pictures[] = {
      {"data/game.mbr", 122, 800},
      {"data/default_pic.rgn", 1280, 800},
      {"history/default.hsr", 258, 336},
      {"help/help.rgn", 401, 301},
  };
  for (const Bundled& picture : pictures) {
    SCOPED_TRACE(picture.path);
    RegionHeader header;
    std::vector<uint16_t> pixels;
    // Fatal on failure, because header is only filled in once the reader has got far enough; the
    // checks below would otherwise read unset fields.
    ASSERT_TRUE(read_region(bytes_of(build_folder / picture.path), &header, &pixels));
    EXPECT_EQ(header.width, picture.width);
    EXPECT_EQ(header.height, picture.height);
    EXPECT_TRUE(is_565(header.format));
    // 0xF800 is the top five of sixteen bits, so this pins red to the high end of the pixel.
    EXPECT_EQ(header.format.red_mask, 0xF800u);
    // A picture, not a flat fill.
    EXPECT_GT(distinct(pixels), 16u);
  }
}

TEST(BundledPictures, TheSampleBitmapsAre24BitOfManySizes) {
  const Bundled samples[] = {
      {"pictures/pitch_1280x800.bmp", 1280, 800},
      {"pictures/crest_800x600.bmp", 800, 600},
      {"pictures/menubar_90x600.bmp", 90, 600},
      {"pictures/history_258x336.bmp", 258, 336},
  };
  for (const Bundled& sample : samples) {
    SCOPED_TRACE(sample.path);
    BitmapHeaders headers;
    std::vector<uint16_t> pixels;
    ASSERT_TRUE(read_bitmap(bytes_of(build_folder / sample.path), &headers, &pixels));
    EXPECT_EQ(headers.width, sample.width);
    EXPECT_EQ(headers.height, sample.height);
    EXPECT_GT(distinct(pixels), 16u);
  }
}

// A canvas whose every pixel differs from its neighbours in each component.
Canvas test_canvas(int width, int height) {
  Canvas canvas(width, height);
  canvas.paint([](int x, int y) {
    // The casts wrap past 255: at x = 4, y = 2 red is 303, stored as 47. The x and y factors
    // differ within each component, so swapped axes or channels change the picture.
    return Colour{static_cast<uint8_t>(x * 70 + y * 9 + 5), static_cast<uint8_t>(y * 90 + x * 3),
                  static_cast<uint8_t>(x * 40 + y * 120 + 7)};
  });
  return canvas;
}

// Gives the expected value by a route separate from the file readers, which must arrive at the
// same 5-6-5 number.
uint16_t packed(Colour c) {
  return make_colour(c.red, c.green, c.blue, &format_565);
}

TEST(PictureFiles, BothFormatsHoldTheColoursWhereTheyWereDrawn) {
  // Widths with each amount of bitmap row padding.
  for (int width : {1, 2, 3, 4, 5}) {
    // Widths 1 to 5 need 1, 2, 3, 0 and 1 bytes of padding.
    SCOPED_TRACE(width);
    const Canvas canvas = test_canvas(width, 3);
    // Filled row by row from the top, the order in which both readers return their pixels.
    std::vector<uint16_t> expected;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) expected.push_back(packed(canvas.at(x, y)));

    RegionHeader header;
    std::vector<uint16_t> region_pixels;
    ASSERT_TRUE(read_region(region_file_bytes(canvas), &header, &region_pixels));
    EXPECT_EQ(header.width, width);
    EXPECT_EQ(header.height, 3);
    EXPECT_EQ(region_pixels, expected);

    BitmapHeaders headers;
    std::vector<uint16_t> bitmap_pixels;
    ASSERT_TRUE(read_bitmap(bitmap_file_bytes(canvas), &headers, &bitmap_pixels));
    // read_bitmap does not compare the depth itself, so it is checked here.
    EXPECT_EQ(headers.bits_per_pixel, 24);
    EXPECT_EQ(bitmap_pixels, expected);
  }
}

int run(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
  std::ostringstream out;
  // Both streams passed to the command are the same one, so the captured text holds everything it
  // prints, whichever stream it picks.
  const int code = run_picmake(arguments, out, out);
  if (errors) *errors = out.str();
  return code;
}

TEST(PicmakeCommand, WritesTheSceneAtTheAskedSizeAndVariant) {
  testing_support::ScratchFolder folder;
  // The upper-case extension must still select the region format.
  ASSERT_EQ(run({"--scene", "crest", "--size", "40x30", "--variant", "2", "--out", "a.HSR"}), 0);
  Canvas canvas(40, 30);
  ASSERT_TRUE(draw_scene("crest", 2, canvas));
  EXPECT_EQ(bytes_of("a.HSR"), region_file_bytes(canvas));

  // The options come in another order and --variant is left out, which must give the same bytes as
  // variant 0.
  ASSERT_EQ(run({"--out", "b.bmp", "--size", "40x30", "--scene", "crest"}), 0);
  EXPECT_EQ(bytes_of("b.bmp"), bitmap_file_bytes([] {
              Canvas first(40, 30);
              draw_scene("crest", 0, first);
              return first;
            }()));
  EXPECT_NE(read_file("b.bmp"), read_file("a.HSR"));
  // Each listed scene must draw even at 7 by 5 pixels. Only the exit code is checked, and every
  // pass after the first writes over an existing tiny.rgn.
  for (std::string_view scene : scene_names()) {
    SCOPED_TRACE(scene);
    EXPECT_EQ(run({"--scene", std::string(scene), "--size", "7x5", "--out", "tiny.rgn"}), 0);
  }
}

TEST(PicmakeCommand, RefusesWhatItCannotDraw) {
  testing_support::ScratchFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    int code;
    // A fragment that must appear somewhere in the output, not the whole text.
    const char* message;
  };
  const Case cases[] = {
      {{}, 1, "--scene, --size and --out are all needed"},
      {{"--scene", "pitch", "--size"}, 1, "--size needs a value"},
      {{"--colour", "red"}, 1, "unknown argument '--colour'"},
      {{"--scene", "moon", "--size", "8x8", "--out", "a.bmp"}, 1, "there is no scene 'moon'"},
      {{"--scene", "pitch", "--size", "0x8", "--out", "a.bmp"}, 1, "--size must be WIDTHxHEIGHT"},
      {{"--scene", "pitch", "--size", "8x9999", "--out", "a.bmp"}, 1, "not '8x9999'"},
      {{"--scene", "pitch", "--size", "8", "--out", "a.bmp"}, 1, "not '8'"},
      {{"--scene", "pitch", "--size", "8x8", "--variant", "x", "--out", "a.bmp"},
       1,
       "--variant must be a whole number"},
      {{"--scene", "pitch", "--size", "8x8", "--out", "a.png"}, 1, "is no .bmp, .rgn"},
      {{"--scene", "pitch", "--size", "8x8", "--out", "missing/a.bmp"},
       1,
       "unable to write 'missing/a.bmp': cannot create a temporary file beside it (No such file "
       "or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string errors;
    EXPECT_EQ(run(c.arguments, &errors), c.code);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  // No refused run may leave anything behind, neither an output nor a temporary file. This relies
  // on the working folder being empty at the start.
  EXPECT_TRUE(testing_support::names_in(".").empty());
}

}  // namespace
