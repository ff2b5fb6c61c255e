/*
 * Builds small Windows bitmap files with TestBitmap, loads them through load_bitmap and compares
 * the pixels with the colour function the file was made from. Broken files must give null and
 * exactly one report in the message log, which is why the log is restarted between the rows of a
 * table. The drawing tests fill the back surface with a known colour first and then read it back,
 * to see both what was drawn and what was left alone. Each test runs in the 565 and the 555 pixel
 * layout, so expected colours are packed at run time, after the fixture has started the graphics
 * layer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/pixel_format.h"
#include "tests/framework/graphics/bitmap_builder.h"
#include "tests/framework/graphics/graphics_fixture.h"
#include "tests/framework/graphics/resource_limits.h"

namespace {

using testing_support::write_file;

// A raw 16-bit value, the same in both layouts, laid down before drawing so that untouched pixels
// can be recognised.
constexpr uint16_t backdrop = 0x1234;

// The dimming rule as written: c x 0.5625 + 16, truncated.
int dim(int c) {
  // The truncation comes after the addition: 255 gives 143.4375 + 16 = 159.4375, so 159, and 0
  // gives 16. The factor is 9/16, which a double holds exactly, so no rounding error can tip a
  // result.
  return static_cast<int>(c * 0.5625 + 16);
}

class BitmapTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can take a started
    // layer for granted.
    ASSERT_EQ(start(), 1);
  }

  static uint16_t packed(Rgb c, bool dimmed = false) {
    // Dimming works on the full 8-bit components and packing comes last, because packing to 5 or 6
    // bits drops the low bits that the rule still needs.
    if (dimmed) return make_colour(dim(c.red), dim(c.green), dim(c.blue));
    return make_colour(c.red, c.green, c.blue);
  }

  // Writes the file and loads it.
  static BITMAP* load(const TestBitmap& picture, int flags = 0) {
    // The file stays in the working folder after the call, overwritten by the next load, and one
    // test reads it again by name. The caller frees the bitmap returned.
    write_file("pic.bmp", picture.bytes());
    return load_bitmap(flags, "pic.bmp");
  }

  // True when every pixel is the colour the picture gives at its place, packed for the screen.
  static bool holds(const BITMAP& bitmap, const TestBitmap& picture, bool dimmed = false) {
    // Loaded rows run top first without padding, so a pixel lies at y * width + x. The loop covers
    // the bitmap's own size; a test that is about the size checks width and height itself.
    for (int y = 0; y < bitmap.height; ++y)
      for (int x = 0; x < bitmap.width; ++x)
        if (bitmap.pixels[size_t(y) * bitmap.width + x] != packed(picture.colour(x, y), dimmed))
          return false;
    return true;
  }

  void fill_back(uint16_t colour) {
    // ASSERT macros return from the function they stand in, so this helper has to be void.
    ASSERT_TRUE(back().fill({0, 0, screen_width, screen_height}, colour));
  }
};

// One file that load_bitmap must refuse, with the full text of the one report expected.
struct Refusal {
  const char* what;
  std::function<std::string()> bytes;
  const char* report;
};

// The bytes of the default picture with one change.
std::function<std::string()> changed(std::function<void(TestBitmap&)> change) {
  // The change is captured by copy because the returned function outlives this call. It starts
  // from a fresh default picture each time, so rows cannot affect each other.
  return [change] {
    TestBitmap picture;
    change(picture);
    return picture.bytes();
  };
}

std::function<std::string()> first_bytes(size_t count) {
  // The default picture has 54 header bytes and three rows of 12, 90 bytes in all, so the counts
  // used below, up to 54, really cut it short.
  return [count] { return TestBitmap{}.bytes().substr(0, count); };
}

TEST_P(BitmapTest, EachCheckRefusesWithItsOwnReportInOrder) {
  // The table follows the order of the checks: file header of 14 bytes, type, info header of 40
  // bytes, its size field, height, width, colour depth, compression, and last the memory needed.
  // "type before length" has 22 bytes, a full file header but only 8 bytes of the next, and must
  // be refused for its type. 53 bytes are one short of both headers.
  const Refusal refusals[] = {
      {"empty file", first_bytes(0), "load_bitmap() : unable to read file header"},
      {"13 bytes", first_bytes(13), "load_bitmap() : unable to read file header"},
      {"type BN", changed([](TestBitmap& s) { s.type = 0x4E42; }),
       "load_bitmap() : file is not a bitmap file"},
      {"type before length", [] { return std::string("MB") + std::string(20, '\0'); },
       "load_bitmap() : file is not a bitmap file"},
      {"14 bytes", first_bytes(14), "load_bitmap() : unable to read info header"},
      {"53 bytes", first_bytes(53), "load_bitmap() : unable to read info header"},
      {"108-byte info header", changed([](TestBitmap& s) { s.info_size = 108; }),
       "load_bitmap() : bitmap is not a windows bitmap"},
      {"124-byte info header", changed([](TestBitmap& s) { s.info_size = 124; }),
       "load_bitmap() : bitmap is not a windows bitmap"},
      {"12-byte info header", changed([](TestBitmap& s) { s.info_size = 12; }),
       "load_bitmap() : bitmap is not a windows bitmap"},
      {"zero height", changed([](TestBitmap& s) { s.height = 0; }),
       "load_bitmap() : bitmap has no positive height"},
      {"top-down", changed([](TestBitmap& s) { s.height = -3; }),
       "load_bitmap() : bitmap has no positive height"},
      {"zero width", changed([](TestBitmap& s) { s.width = 0; }),
       "load_bitmap() : bitmap has no positive width"},
      {"negative width", changed([](TestBitmap& s) { s.width = -4; }),
       "load_bitmap() : bitmap has no positive width"},
      {"32-bit", changed([](TestBitmap& s) { s.bits_per_pixel = 32; }),
       "load_bitmap() : bitmap is not in 24-bit colour"},
      {"8-bit", changed([](TestBitmap& s) { s.bits_per_pixel = 8; }),
       "load_bitmap() : bitmap is not in 24-bit colour"},
      {"16-bit", changed([](TestBitmap& s) { s.bits_per_pixel = 16; }),
       "load_bitmap() : bitmap is not in 24-bit colour"},
      {"run-length compressed", changed([](TestBitmap& s) { s.compression = 1; }),
       "load_bitmap() : bitmap is compressed"},
      {"embedded jpeg", changed([](TestBitmap& s) { s.compression = 4; }),
       "load_bitmap() : bitmap is compressed"},
      // More than one fault: the first in order is the one reported.
      {"height before width and depth", changed([](TestBitmap& s) {
         // Width and depth are wrong too, but the height is looked at first.
         s.height = 0;
         s.width = 0;
         s.bits_per_pixel = 8;
       }),
       "load_bitmap() : bitmap has no positive height"},
      {"width before depth", changed([](TestBitmap& s) {
         s.width = 0;
         s.bits_per_pixel = 8;
       }),
       "load_bitmap() : bitmap has no positive width"},
      {"info size before size", changed([](TestBitmap& s) {
         // A wrong info size has to be reported before any field that follows it, here a negative
         // height.
         s.info_size = 108;
         s.height = -1;
       }),
       "load_bitmap() : bitmap is not a windows bitmap"},
      // Pictures whose 16-bit copy would pass 2 GB, whatever the file holds.
      {"65536 x 32768", changed([](TestBitmap& s) {
         // At two bytes a pixel this takes 65536 * 32768 * 2 = 4294967296 bytes, exactly 2^32. In
         // 32-bit arithmetic that wraps to 0 and would look like a tiny picture.
         s.width = 65536;
         s.height = 32768;
         // Without a colour function the builder stops after the headers; otherwise it would write
         // some 6 GB of pixels.
         s.colour = nullptr;
       }),
       "load_bitmap() : unable to allocate memory for data"},
      {"widest possible row", changed([](TestBitmap& s) {
         // A single row already needs 2147483647 * 2 = 4294967294 bytes, so the limit has to hold
         // for the width alone.
         s.width = INT32_MAX;
         s.height = 1;
         s.colour = nullptr;
       }),
       "load_bitmap() : unable to allocate memory for data"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    restart_message_log();
    write_file("bad.bmp", refusal.bytes());
    EXPECT_EQ(load_bitmap(0, "bad.bmp"), nullptr);
    EXPECT_EQ(reports_of(refusal.report), 1);
    // Exactly one entry in total: the first failed check must end the load without further
    // reports.
    EXPECT_EQ(log().size(), 1u);
  }
}

TEST_P(BitmapTest, ANameThatOpensNoFileIsRefused) {
  // Some C libraries open a folder for reading and fail only at the first read. The report
  // expected is still the one for a file that does not open.
  std::filesystem::create_directory("folder.bmp");
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "load_bitmap() : file_name passed is null"},
      {"missing.bmp", "load_bitmap() : unable to open input file"},
      {"", "load_bitmap() : unable to open input file"},
      {"folder.bmp", "load_bitmap() : unable to open input file"},
  };
  for (const auto& [name, report] : cases) {
    // The trace shows the report and not the name, since the first name is null.
    SCOPED_TRACE(report);
    restart_message_log();
    EXPECT_EQ(load_bitmap(0, name), nullptr);
    EXPECT_EQ(reports_of(report), 1);
    EXPECT_EQ(log().size(), 1u);
  }
}

TEST_P(BitmapTest, RowsAreReadBottomFirstSkippingTheirPadding) {
  // Padding of width mod 4 bytes: 1, 2, 3, 0, 1, 2, 3 for widths 1 to 7. The wider rows are
  // converted in blocks of pixels where the processor allows, with the rest one by one.
  for (int width : {1, 2, 3, 4, 5, 6, 7, 32, 33, 70}) {
    SCOPED_TRACE(width);
    TestBitmap picture;
    // The 3 bytes per pixel plus width mod 4 always make a multiple of four: width 5 gives 15 + 1
    // = 16, width 7 gives 21 + 3 = 24.
    picture.width = width;
    picture.height = 3;
    BITMAP* bitmap = load(picture);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->type, 0);
    EXPECT_EQ(bitmap->width, width);
    EXPECT_EQ(bitmap->height, 3);
    // In memory a row has no padding: width 5 takes 10 bytes, not 12.
    EXPECT_EQ(bitmap->bytes_per_row, width * 2);
    EXPECT_EQ(bitmap->planes, 1);
    EXPECT_EQ(bitmap->bits_per_pixel, 16);
    EXPECT_TRUE(holds(*bitmap, picture));
    free_bitmap(bitmap);
  }
  EXPECT_TRUE(log().empty());
}

TEST_P(BitmapTest, PixelsStartAtTheOffsetTheHeaderGives) {
  TestBitmap picture;
  picture.width = 5;
  // Moves the pixels from offset 54 to 1078. A loader that read on straight after the headers
  // would take the filler bytes for colours.
  picture.gap = 1024;  // a colour table of 256 entries
  BITMAP* bitmap = load(picture);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(holds(*bitmap, picture));
  free_bitmap(bitmap);

  // The offset is back at 54, which fits in the lowest byte of its field. Clearing byte 10 alone
  // therefore makes the whole offset 0; with the gap, byte 11 would still hold 4.
  picture.gap = 0;
  picture.info_size = 40;
  std::string bytes = picture.bytes();
  bytes[10] = 0;  // the offset pointing at the start of the file: read from there as told
  write_file("pic.bmp", bytes);
  bitmap = load_bitmap(0, "pic.bmp");
  ASSERT_NE(bitmap, nullptr);
  // char may be signed, so bytes above 127 have to be turned into unsigned values before they
  // serve as colour components.
  const auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  // The picture's bottom-left pixel is the file's first three bytes, blue first.
  EXPECT_EQ(bitmap->pixels[2 * 5], make_colour(byte(2), byte(1), byte(0)));
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, EveryComponentValueIsPackedForTheScreenAndDimmedWithFlagTwo) {
  TestBitmap picture;
  picture.width = 256;
  picture.height = 1;
  // Over 256 columns each component takes every value once: red rises, green falls, and blue steps
  // by 7 modulo 256, which meets no value twice because 7 is odd.
  picture.colour = [](int x, int) {
    return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), static_cast<uint8_t>(x * 7)};
  };
  // Only the bit of value 2 dims: flags 2 and 3 do, while 0, 1 and 4 leave the colours as they
  // are.
  for (int flags : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(flags);
    BITMAP* bitmap = load(picture, flags);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(holds(*bitmap, picture, (flags & 2) != 0));
    free_bitmap(bitmap);
  }

  picture.width = 2;
  picture.colour = [](int x, int) { return x == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; };
  BITMAP* bitmap = load(picture, 2);
  ASSERT_NE(bitmap, nullptr);
  // Written as plain numbers so that the rule is also checked without the test's own dim(): white
  // becomes 159 and black 16.
  EXPECT_EQ(bitmap->pixels[0], make_colour(159, 159, 159));
  EXPECT_EQ(bitmap->pixels[1], make_colour(16, 16, 16));
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, AFileCutShortFailsOnTheComponentThatIsMissing) {
  // 5 x 3: rows of 15 bytes and one byte of padding, the pixels from offset 54.
  TestBitmap picture;
  picture.width = 5;
  picture.height = 3;
  const std::string whole = picture.bytes();
  ASSERT_EQ(whole.size(), 54u + 48u);
  // Each number is how many pixel bytes remain. Rows start at 0, 16 and 32, so 20 keeps one whole
  // pixel and a blue in the second row and lacks the green, and 46 is 14 bytes into the third row,
  // where the last red is missing.
  const std::pair<size_t, const char*> cuts[] = {
      {0, "load_bitmap() : unable to read blue component"},
      {1, "load_bitmap() : unable to read green component"},
      {2, "load_bitmap() : unable to read red component"},
      {3, "load_bitmap() : unable to read blue component"},
      {14, "load_bitmap() : unable to read red component"},
      // Padding missing before a later row: that row's first blue is missing.
      {15, "load_bitmap() : unable to read blue component"},
      {16, "load_bitmap() : unable to read blue component"},
      {20, "load_bitmap() : unable to read green component"},
      {46, "load_bitmap() : unable to read red component"},
  };
  for (const auto& [pixel_bytes, report] : cuts) {
    SCOPED_TRACE(pixel_bytes);
    restart_message_log();
    write_file("cut.bmp", whole.substr(0, 54 + pixel_bytes));
    EXPECT_EQ(load_bitmap(0, "cut.bmp"), nullptr);
    EXPECT_EQ(reports_of(report), 1);
    EXPECT_EQ(log().size(), 1u);
  }

  // Only the padding after the last row missing: nothing is missing that is read.
  std::filesystem::remove("msg.out");
  // 47 = 16 + 16 + 15: all three rows are complete and just the final padding byte is gone.
  write_file("cut.bmp", whole.substr(0, 54 + 47));
  BITMAP* bitmap = load_bitmap(0, "cut.bmp");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(holds(*bitmap, picture));
  free_bitmap(bitmap);
  EXPECT_TRUE(log().empty());
}

TEST_P(BitmapTest, AHeaderClaimingMoreThanTheFileHoldsFailsOnTheFirstMissingByte) {
  // 30000 x 30000 fits the 2 GB limit but the file holds only its headers.
  TestBitmap huge;
  // 30000 * 30000 * 2 is 1800000000 bytes, below 2 GB but far above the 256 MB passed to the limit
  // below.
  huge.width = 30000;
  huge.height = 30000;
  huge.colour = nullptr;
  std::string bytes = huge.bytes().substr(0, 54);
  write_file("huge.bmp", bytes);
  {
    // Had the picture been allocated first, that would fail with another report.
    const AddressSpaceLimit limit(256 << 20);
    EXPECT_EQ(load_bitmap(0, "huge.bmp"), nullptr);
  }
  EXPECT_EQ(reports_of("load_bitmap() : unable to read blue component"), 1);

  // An offset past the end of the file reads nothing either.
  TestBitmap picture;
  bytes = picture.bytes();
  // Byte 12 is the third byte of the little-endian offset, so 0x10 there adds 0x100000.
  bytes[12] = 0x10;  // offset 54 + 1 MB
  write_file("far.bmp", bytes);
  EXPECT_EQ(load_bitmap(0, "far.bmp"), nullptr);
  // The log was not restarted after the huge file, so this counts both refusals.
  EXPECT_EQ(reports_of("load_bitmap() : unable to read blue component"), 2);
  EXPECT_EQ(log().size(), 2u);
}

TEST_P(BitmapTest, NamesMatchWithoutRegardToCase) {
  TestBitmap picture;
  // Stem and extension both differ in case from the name loaded below, which matters on file
  // systems that tell the cases apart.
  write_file("Sunset.BMP", picture.bytes());
  BITMAP* bitmap = load_bitmap(0, "sunset.bmp");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(holds(*bitmap, picture));
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, DrawCopiesTheWholeBitmapAtItsPosition) {
  TestBitmap picture;
  picture.width = 5;
  picture.height = 3;
  BITMAP* bitmap = load(picture);
  ASSERT_NE(bitmap, nullptr);
  fill_back(backdrop);
  draw_bitmap(100, 200, bitmap);
  // The area checked reaches at least five pixels beyond the bitmap on each side, so a row or
  // column too many would show.
  for (int y = 195; y < 210; ++y)
    for (int x = 95; x < 110; ++x) {
      const bool inside = x >= 100 && x < 105 && y >= 200 && y < 203;
      ASSERT_EQ(back().pixel(x, y), inside ? packed(picture.colour(x - 100, y - 200)) : backdrop)
          << x << "," << y;
    }
  // Flush with the bottom-right corner.
  draw_bitmap(1275, 799, bitmap);
  // 1275 + 5 = 1280 and 799 + 3 = 802, so the picture's last pixel, (4, 2), lands on the screen's
  // last, (1279, 801).
  EXPECT_EQ(back().pixel(1279, 801), packed(picture.colour(4, 2)));
  EXPECT_TRUE(log().empty());
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, ABitmapThatDoesNotFitIsNotDrawnAtAll) {
  TestBitmap wide;
  wide.width = 1281;
  wide.height = 1;
  BITMAP* bitmap = load(wide);
  ASSERT_NE(bitmap, nullptr);  // it loads; it only cannot be drawn on this screen
  EXPECT_TRUE(holds(*bitmap, wide));
  fill_back(backdrop);
  // 1281 columns fit nowhere on a screen of 1280. INT_MAX also puts the right edge beyond the
  // range of int, and it must be refused like the others and not wrap round.
  const std::pair<int, int> positions[] = {{0, 0}, {-1, 10}, {0, 801}, {INT_MAX, 0}};
  for (const auto& [x, y] : positions) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    restart_message_log();
    draw_bitmap(x, y, bitmap);
    EXPECT_TRUE(back_is_all(backdrop));
    // Two reports per call: one for the rectangle and one from draw_bitmap, which gives up because
    // of it. Nothing is clipped and drawn in part.
    EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 1);
    EXPECT_EQ(reports_of("draw_bitmap() : unable to set drawing rectangle"), 1);
    EXPECT_EQ(log().size(), 2u);
  }
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, DrawAndFreeReportWhatIsMissing) {
  TestBitmap picture;
  BITMAP* bitmap = load(picture);
  ASSERT_NE(bitmap, nullptr);
  BITMAP empty;  // no pixels
  struct Case {
    std::function<void()> call;
    const char* report;
  };
  // The order matters: the last row takes the back surface away, so rows that need one stand
  // before it.
  const Case cases[] = {
      {[] { draw_bitmap(0, 0, nullptr); }, "draw_bitmap() : bitmap passed is null"},
      {[&] { draw_bitmap(0, 0, &empty); }, "draw_bitmap() : bitmap has no data"},
      {[] { free_bitmap(nullptr); }, "free_bitmap() : bitmap passed is null"},
      {[&] {
         // The surface is restored within the same row, so that the loss does not reach the next
         // one.
         back().lose();
         draw_bitmap(0, 0, bitmap);
         back().restore();
       },
       "draw_bitmap() : unable to lock back surface"},
      {[&] {
         start_over();
         draw_bitmap(0, 0, bitmap);
       },
       "draw_bitmap() : no back surface exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    restart_message_log();
    c.call();
    EXPECT_EQ(reports_of(c.report), 1);
    EXPECT_EQ(log().size(), 1u);
  }
  // The bitmap outlives the restart of the layer and still has to be freed by the test.
  free_bitmap(bitmap);
}

TEST_P(BitmapTest, WhileTheLayerIsNotReadyNothingIsLoadedDrawnOrReported) {
  TestBitmap picture;
  BITMAP* bitmap = load(picture);
  ASSERT_NE(bitmap, nullptr);
  fill_back(backdrop);
  graphics_not_ready = 1;
  // The file is still there from the load above, so null can only come from the flag. The null
  // name that follows would otherwise be reported.
  EXPECT_EQ(load_bitmap(0, "pic.bmp"), nullptr);
  EXPECT_EQ(load_bitmap(0, nullptr), nullptr);
  draw_bitmap(0, 0, bitmap);
  free_bitmap(nullptr);
  free_bitmap(bitmap);  // still released
  // The flag is a global, so it has to be cleared before anything else uses the layer.
  graphics_not_ready = 0;
  EXPECT_TRUE(back_is_all(backdrop));
  EXPECT_TRUE(log().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
