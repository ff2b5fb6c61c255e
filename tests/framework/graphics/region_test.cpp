#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region.h"
#include "tests/framework/graphics/graphics_fixture.h"
#include "tests/framework/graphics/resource_limits.h"

namespace {

using testing_support::names_in;
using testing_support::read_file;
using testing_support::write_file;

// No pixel of the 10 x 10 regions captured from the screen corner has this value, so a single
// stray pixel drawn over the backdrop is noticed.
constexpr uint16_t backdrop = 0x1234;

// A step right adds 31 and a step down adds 977, wrapped to 16 bits, so pattern(1, 0) is 36 and
// pattern(0, 1) is 982. Swapped axes or a copy that is off by one row or column therefore give
// other values.
uint16_t pattern(int x, int y) {
  return static_cast<uint16_t>(x * 31 + y * 977 + 5);
}

// A region file put together field by field, independently of the code under test.
struct RegionFile {
  int32_t width = 2;
  int32_t height = 2;
  // Kept apart from width, height and pixels, so that a test can make the header contradict itself
  // or the data. The defaults agree: 2 x 2 pixels of 2 bytes are 8 bytes.
  int32_t data_size = 8;
  PixelFormat format = format_565;
  std::vector<uint16_t> pixels = {1, 2, 3, 4};

  // Four fields and the eight of the pixel format, 4 bytes each, make a 48-byte header; the
  // default file is 48 + 8 = 56 bytes. The fields are written as they stand, with no check that
  // they fit together.
  std::string bytes() const {
    ByteWriter out;
    out.i32(width);
    out.i32(height);
    out.i32(data_size);
    out.u32(0xDEADBEEF);  // the writer's pointer: whatever it was, readers ignore it
    for (uint32_t field : {format.size, format.flags, format.four_cc, format.bits_per_pixel,
                           format.red_mask, format.green_mask, format.blue_mask, format.alpha_mask})
      out.u32(field);
    for (uint16_t pixel : pixels) out.u16(pixel);
    return std::string(out.data().begin(), out.data().end());
  }
  void write(const std::string& name) const { write_file(name, bytes()); }
};

// The region must have pixels. The cast to size_t comes before the product, so the count is not
// worked out in 32-bit int.
std::vector<uint16_t> pixels_of(const REGION& region) {
  return std::vector<uint16_t>(region.data.get(),
                               region.data.get() + size_t(region.width) * region.height);
}

class RegionTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
  }

  // Paints the whole back surface with pattern(x + shift, y).
  void paint(int shift = 0) {
    platform::SurfaceLock lock(back(), {0, 0, screen_width, screen_height},
                               platform::LockMode::write);
    // A fatal assertion in a helper ends only the helper, so the test itself would go on with an
    // unpainted surface. The lock rectangle ends at the width and height themselves, unlike the
    // inclusive corners that capture_region takes.
    ASSERT_TRUE(lock.locked());
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x) lock.row(y)[x] = pattern(x + shift, y);
  }

  void fill_back(uint16_t colour) {
    ASSERT_TRUE(back().fill({0, 0, screen_width, screen_height}, colour));
  }

  // True when the region holds the painted pattern of the rectangle from (left, top).
  static bool holds_pattern(const REGION& region, int left, int top, int shift = 0) {
    // After paint(1), a capture from (10, 10) must begin with pattern(11, 10) = 341 + 9770 + 5 =
    // 10116. A region without rows or columns would pass too, so sizes need a check of their own.
    for (int y = 0; y < region.height; ++y)
      for (int x = 0; x < region.width; ++x)
        if (region.data[size_t(y) * region.width + x] != pattern(left + x + shift, top + y))
          return false;
    return true;
  }

  // The layout that the screen does not have, and its green mask.
  PixelFormat other_format() const { return is_555() ? format_565 : format_555; }
};

TEST_P(RegionTest, CaptureTakesBothCornersWhicheverWayRoundTheyCome) {
  paint();
  // The corners are inclusive and come here in reverse order: columns 0 to 257 make 258, rows 0 to
  // 335 make 336.
  REGION* region = capture_region(257, 335, 0, 0);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->width, 258);
  EXPECT_EQ(region->height, 336);
  EXPECT_EQ(region->data_size, 258 * 336 * 2);
  EXPECT_TRUE(holds_pattern(*region, 0, 0));
  EXPECT_EQ(region->format.green_mask, screen_format.green_mask);
  EXPECT_EQ(region->format.red_mask, screen_format.red_mask);
  free_region(region);

  // Up to the last row and column of the screen.
  region = capture_region(1000, 700, 1279, 801);
  ASSERT_NE(region, nullptr);
  // Columns 1000 to 1279 make 280 and rows 700 to 801 make 102 on the 1280 x 802 screen.
  EXPECT_EQ(region->width, 280);
  EXPECT_EQ(region->height, 102);
  EXPECT_TRUE(holds_pattern(*region, 1000, 700));
  free_region(region);
  EXPECT_TRUE(log().empty());
}

TEST_P(RegionTest, CaptureRefillsAReuseRegionOfTheSameSizeOnly) {
  paint();
  REGION* first = capture_region(0, 0, 9, 9);
  ASSERT_NE(first, nullptr);

  // With the pattern moved by one column, the refilled pixels can be told from the ones captured
  // before.
  paint(1);
  EXPECT_EQ(capture_region(10, 10, 19, 19, first), first);
  EXPECT_TRUE(holds_pattern(*first, 10, 10, 1));

  // Another size: a new region, and the one offered keeps its pixels and stays the caller's.
  REGION* other = capture_region(0, 0, 4, 9, first);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(other->width, 5);
  EXPECT_TRUE(holds_pattern(*other, 0, 0, 1));
  EXPECT_EQ(first->width, 10);
  EXPECT_TRUE(holds_pattern(*first, 10, 10, 1));
  // Two separate regions by now, so each needs its own release.
  free_region(first);
  free_region(other);
}

TEST_P(RegionTest, RestoreCopiesTheRegionAtItsPositionAndNothingElse) {
  paint();
  REGION* region = capture_region(0, 0, 9, 4);
  ASSERT_NE(region, nullptr);
  fill_back(backdrop);

  restore_region(600, 400, region);
  // The window reaches 10 pixels beyond the region on every side, so a copy that is too wide, too
  // tall or misplaced hits the backdrop check.
  for (int y = 390; y < 415; ++y)
    for (int x = 590; x < 620; ++x) {
      const bool inside = x >= 600 && x < 610 && y >= 400 && y < 405;
      ASSERT_EQ(back().pixel(x, y), inside ? pattern(x - 600, y - 400) : backdrop) << x << "," << y;
    }
  // Flush with the bottom-right corner.
  restore_region(1270, 797, region);
  // The region is 10 x 5, so from (1270, 797) its last pixel lands on 1270 + 9 = 1279 and 797 + 4
  // = 801, the corner of the screen.
  EXPECT_EQ(back().pixel(1279, 801), pattern(9, 4));
  EXPECT_TRUE(log().empty());
  free_region(region);
}

TEST_P(RegionTest, NothingIsCapturedOrRestoredPastAnEdgeOfTheScreen) {
  paint();
  REGION* region = capture_region(0, 0, 9, 9);
  ASSERT_NE(region, nullptr);
  // One rectangle for each edge of the screen. The right, left and bottom ones go just one pixel
  // too far: 1280, -1 and 802.
  const ScreenRect captures[] = {
      {1271, 0, 1280, 9}, {-1, 0, 8, 9}, {0, 793, 9, 802}, {0, -5, 9, 4}};
  for (const ScreenRect& r : captures) {
    SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " - " << r.x2 << "," << r.y2);
    restart_message_log();
    EXPECT_EQ(capture_region(r.x1, r.y1, r.x2, r.y2), nullptr);
    // The same refusal when a region to reuse is offered, which keeps its pixels.
    EXPECT_EQ(capture_region(r.x1, r.y1, r.x2, r.y2, region), nullptr);
    EXPECT_TRUE(holds_pattern(*region, 0, 0));
    // Each refused call leaves two lines, one from the rectangle check and one from capture_region
    // itself, so the two calls make four.
    EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 2);
    EXPECT_EQ(reports_of("capture_region() : unable to set drawing rectangle"), 2);
    EXPECT_EQ(log().size(), 4u);
  }

  fill_back(backdrop);
  // A 10 x 10 region at 1271 would end at 1280, one column too far. In the last two rows, adding
  // the size to the position passes INT_MAX, and a sum that wrapped to a negative number would
  // look as if it were inside the right or bottom edge.
  const std::pair<int, int> positions[] = {{1271, 0}, {-1, 0},          {0, 793},
                                           {0, -1},   {INT_MAX - 5, 0}, {0, INT_MAX}};
  for (const auto& [x, y] : positions) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    restart_message_log();
    restore_region(x, y, region);
    // A partly off-screen region is refused whole, not clipped to the part that would fit.
    EXPECT_TRUE(back_is_all(backdrop));
    EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 1);
    EXPECT_EQ(reports_of("restore_region() : unable to set drawing rectangle"), 1);
    EXPECT_EQ(log().size(), 2u);
  }
  free_region(region);
}

TEST_P(RegionTest, MissingArgumentsAreReportedOnce) {
  REGION empty;  // no pixels: nothing to draw or write
  REGION* captured = capture_region(0, 0, 1, 1);
  ASSERT_NE(captured, nullptr);
  // std::function lets lambdas with and without captures share one table. Those that capture do so
  // by reference, so empty and captured have to outlive the loop.
  struct Case {
    std::function<void()> call;
    const char* report;
  };
  const Case cases[] = {
      {[] { restore_region(0, 0, nullptr); }, "restore_region() : region passed is null"},
      {[&] { restore_region(0, 0, &empty); }, "restore_region() : region has no data"},
      {[] { free_region(nullptr); }, "free_region() : region passed is null"},
      {[] { EXPECT_EQ(save_region(nullptr, "a.rgn"), 0); },
       "save_region() : region passed is null"},
      {[&] { EXPECT_EQ(save_region(captured, nullptr), 0); },
       "save_region() : file_name passed is null"},
      {[&] { EXPECT_EQ(save_region(&empty, "a.rgn"), 0); }, "save_region() : region has no data"},
      {[&] { EXPECT_EQ(save_region(captured, ""), 0); },
       "save_region() : unable to open output file"},
      {[] { EXPECT_EQ(load_region(nullptr), nullptr); },
       "load_region() : file_name passed is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    restart_message_log();
    c.call();
    // One line in all and one matching line together mean that the expected report is the only
    // one. The match runs to the end of the line, so a row has to give the full text.
    EXPECT_EQ(log().size(), 1u);
    EXPECT_EQ(reports_of(c.report), 1);
  }
  // The refused saves left no a.rgn behind; the log is the only file.
  EXPECT_EQ(names_in("."), std::vector<std::string>{"msg.out"});
  free_region(captured);
}

TEST_P(RegionTest, WithoutABackSurfaceNothingIsCapturedOrRestored) {
  REGION* region = capture_region(0, 0, 1, 1);
  ASSERT_NE(region, nullptr);
  // Also begins a new log, so the counts below cover only the two calls that follow. The region
  // keeps its own pixels and can still be released at the end.
  start_over();  // graphics not started again: no surfaces
  EXPECT_EQ(capture_region(0, 0, 1, 1), nullptr);
  restore_region(0, 0, region);
  EXPECT_EQ(log().size(), 2u);
  EXPECT_EQ(reports_of("capture_region() : no back surface exists"), 1);
  EXPECT_EQ(reports_of("restore_region() : no back surface exists"), 1);
  free_region(region);
}

TEST_P(RegionTest, WhileTheLayerIsNotReadyEverythingFailsSilently) {
  paint();
  REGION* region = capture_region(0, 0, 1, 1);
  ASSERT_NE(region, nullptr);
  // Saved while the layer is still ready. Without a file to find, the null from load_region below
  // could just as well mean a missing file.
  save_region(region, "kept.rgn");
  graphics_not_ready = 1;
  EXPECT_EQ(capture_region(0, 0, 1, 1), nullptr);
  restore_region(5, 5, region);
  save_region(region, "new.rgn");
  EXPECT_EQ(load_region("kept.rgn"), nullptr);
  // Both null arguments are reported when the layer is ready; here even those reports are held
  // back.
  EXPECT_EQ(load_region(nullptr), nullptr);
  free_region(nullptr);
  free_region(region);  // still released
  EXPECT_TRUE(log().empty());
  graphics_not_ready = 0;
  // Had the restore gone through, pattern(0, 0) = 5 would stand here in place of pattern(5, 5) =
  // 5045.
  EXPECT_EQ(back().pixel(5, 5), pattern(5, 5));
  EXPECT_FALSE(std::filesystem::exists("new.rgn"));
}

TEST_P(RegionTest, ALockedOutSurfaceGivesNoRegionAndKeepsTheReuseRegion) {
  paint();
  REGION* region = capture_region(0, 0, 9, 9);
  ASSERT_NE(region, nullptr);
  back().lose();
  EXPECT_EQ(capture_region(0, 0, 9, 9), nullptr);
  // The result is null, not the region offered, so a caller must keep its own pointer: assigning
  // the result over its only copy would lose the region.
  EXPECT_EQ(capture_region(10, 10, 19, 19, region), nullptr);
  EXPECT_TRUE(holds_pattern(*region, 0, 0));
  restore_region(0, 0, region);
  EXPECT_EQ(reports_of("capture_region() : unable to lock back surface"), 2);
  EXPECT_EQ(reports_of("restore_region() : unable to lock back surface"), 1);
  EXPECT_EQ(log().size(), 3u);
  free_region(region);
}

TEST_P(RegionTest, TheFileIsTheHeaderFieldByFieldThenThePixelsLowByteFirst) {
  paint();
  REGION* region = capture_region(3, 4, 5, 5);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(save_region(region, "pic.rgn"), 1);
  const std::string bytes = read_file("pic.rgn");
  // Columns 3 to 5 and rows 4 to 5 make 3 x 2 pixels, 12 bytes after the 48 of the header.
  ASSERT_EQ(bytes.size(), 48u + 12u);

  ByteReader in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_EQ(in.i32(), 3);
  EXPECT_EQ(in.i32(), 2);
  EXPECT_EQ(in.i32(), 12);
  // The pointer field goes out as zero, so no memory address ends up in the file.
  EXPECT_EQ(in.u32(), 0u);
  EXPECT_EQ(in.u32(), 32u);
  EXPECT_EQ(in.u32(), screen_format.flags);
  EXPECT_EQ(in.u32(), 0u);
  EXPECT_EQ(in.u32(), 16u);
  EXPECT_EQ(in.u32(), is_555() ? 0x7C00u : 0xF800u);
  EXPECT_EQ(in.u32(), is_555() ? 0x03E0u : 0x07E0u);
  EXPECT_EQ(in.u32(), 0x001Fu);
  EXPECT_EQ(in.u32(), 0u);
  // Rows run from top to bottom and pixels from left to right, with no padding between rows even
  // though the width is odd.
  for (int y = 4; y <= 5; ++y)
    for (int x = 3; x <= 5; ++x) EXPECT_EQ(in.u16(), pattern(x, y));
  EXPECT_TRUE(in.ok());
  free_region(region);
  EXPECT_TRUE(log().empty());
}

TEST_P(RegionTest, SaveThenLoadGivesBackTheSameRegion) {
  paint();
  REGION* saved = capture_region(0, 0, 257, 335);
  ASSERT_NE(saved, nullptr);
  save_region(saved, "Pic.rgn");
  // Replacing a file leaves no second one beside it.
  save_region(saved, "pic.RGN");
  // The second save replaced the first file and kept its spelling. There is no msg.out either,
  // because nothing has been reported yet.
  EXPECT_EQ(names_in("."), std::vector<std::string>{"Pic.rgn"});

  REGION* loaded = load_region("PIC.RGN");  // names match without regard to case
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width, 258);
  EXPECT_EQ(loaded->height, 336);
  EXPECT_EQ(loaded->data_size, saved->data_size);
  EXPECT_EQ(pixels_of(*loaded), pixels_of(*saved));
  EXPECT_EQ(loaded->format.green_mask, screen_format.green_mask);

  // Into a region of the same size: that one comes back; another size gives a new one.
  paint(7);
  REGION* reuse = capture_region(0, 0, 257, 335);
  // The region offered held the pattern moved by 7 columns, so matching pixels prove that the load
  // really overwrote it.
  EXPECT_EQ(load_region("pic.rgn", reuse), reuse);
  EXPECT_EQ(pixels_of(*reuse), pixels_of(*saved));
  REGION* small = capture_region(0, 0, 1, 1);
  REGION* fresh = load_region("pic.rgn", small);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, small);
  EXPECT_EQ(small->width, 2);
  EXPECT_TRUE(holds_pattern(*small, 0, 0, 7));
  EXPECT_TRUE(log().empty());
  // The load into reuse returned that same pointer, so it is listed once; releasing it twice would
  // be an error.
  for (REGION* r : {saved, loaded, reuse, small, fresh}) free_region(r);
}

// A pixel value as it stands in the file and the value expected in memory after loading.
struct Conversion {
  uint16_t stored;
  uint16_t loaded;
};

TEST_P(RegionTest, AFileOfTheOtherLayoutIsConvertedOnLoad) {
  // 5-5-5 to 5-6-5: red and green up a bit, new low green bit 0, bit 15 dropped.
  const std::vector<Conversion> to_565 = {{0x0000, 0x0000}, {0x7FFF, 0xFFDF}, {0xFFFF, 0xFFDF},
                                          {0x8000, 0x0000}, {0x7C00, 0xF800}, {0x03E0, 0x07C0},
                                          {0x001F, 0x001F}, {0x0421, 0x0841}};
  // 5-6-5 to 5-5-5: the low green bit dropped.
  const std::vector<Conversion> to_555 = {{0x0000, 0x0000}, {0xFFFF, 0x7FFF}, {0xF800, 0x7C00},
                                          {0x07E0, 0x03E0}, {0x0020, 0x0000}, {0x0040, 0x0020},
                                          {0x001F, 0x001F}, {0x0841, 0x0421}};
  // The table is chosen by the screen's layout, and the file is then written in the other one. For
  // example 0x0421, one step of each component in 5-5-5, becomes 0x0800 + 0x0040 + 0x0001 = 0x0841
  // in 5-6-5.
  const std::vector<Conversion>& table = is_555() ? to_555 : to_565;

  RegionFile file;
  file.width = static_cast<int32_t>(table.size());
  file.height = 1;
  file.data_size = file.width * 2;
  file.format = other_format();
  file.pixels.clear();
  for (const Conversion& c : table) file.pixels.push_back(c.stored);
  file.write("other.rgn");

  REGION* region = load_region("other.rgn");
  ASSERT_NE(region, nullptr);
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(region->data[i], table[i].loaded) << std::hex << table[i].stored;
  // The record still says what the file said.
  EXPECT_EQ(region->format.green_mask, file.format.green_mask);
  // A conversion is logged even though the load succeeds, so a log line does not by itself mean
  // failure.
  EXPECT_EQ(reports_of("load_region() : converting pixel format"), 1);
  EXPECT_EQ(log().size(), 1u);

  // Into a reuse region: converted as well, and the reuse region keeps its own record.
  REGION* reuse = capture_region(0, 0, file.width - 1, 0);
  ASSERT_NE(reuse, nullptr);
  EXPECT_EQ(load_region("other.rgn", reuse), reuse);
  EXPECT_EQ(pixels_of(*reuse), pixels_of(*region));
  // Both regions now hold equal pixels under different masks: a new region takes the file's format
  // record, a reused one does not.
  EXPECT_EQ(reuse->format.green_mask, screen_format.green_mask);
  free_region(region);
  free_region(reuse);
}

TEST_P(RegionTest, AFileWithTheScreensGreenMaskIsNeverConverted) {
  RegionFile file;
  file.width = 3;
  file.height = 1;
  file.data_size = 6;
  // A needless conversion would change each of these: 0x0020 would turn into 0x0040 on a 5-6-5
  // screen and into 0 on a 5-5-5 one.
  file.pixels = {0xFFFF, 0x8421, 0x0020};
  // Only the green mask decides; the rest of the record may say anything.
  file.format = PixelFormat{0, 0xFFFFFFFF, 0x31545844, 24, 0, screen_format.green_mask, 0, 0xFFFF};
  file.write("same.rgn");
  REGION* region = load_region("same.rgn");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(pixels_of(*region), file.pixels);
  EXPECT_EQ(region->format.bits_per_pixel, 24u);
  EXPECT_TRUE(log().empty());
  free_region(region);
}

TEST_P(RegionTest, AMissingFileIsNoRegionAndNoReport) {
  // Null with an empty log is how a caller can tell a missing file from a damaged one, which is
  // reported.
  EXPECT_EQ(load_region("nothing.rgn"), nullptr);
  EXPECT_EQ(load_region("no_folder/nothing.rgn"), nullptr);
  EXPECT_TRUE(log().empty());
}

TEST_P(RegionTest, UnreadableFilesAreRefusedAndLeaveTheReuseRegionAlone) {
  // Starts from a valid 2 x 2 file and applies one change, so a row fails for the reason it names
  // and for no other.
  const auto with = [](auto change) {
    RegionFile file;
    change(file);
    return file.bytes();
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* report;
  };
  // The header takes 48 bytes, so 47 is one short. For the default 2 x 2 file the right data size
  // is 8, which makes 6 too small.
  const Case cases[] = {
      {"10 bytes", std::string(10, '\0'), "load_region() : unable to read header"},
      {"47 bytes", with([](RegionFile&) {}).substr(0, 47), "load_region() : unable to read header"},
      {"zero width", with([](RegionFile& f) { f.width = 0; }),
       "load_region() : file is not a valid region file"},
      {"negative height", with([](RegionFile& f) { f.height = -2; }),
       "load_region() : file is not a valid region file"},
      {"size short of width x height x 2", with([](RegionFile& f) { f.data_size = 6; }),
       "load_region() : file is not a valid region file"},
      {"negative size", with([](RegionFile& f) { f.data_size = -8; }),
       "load_region() : file is not a valid region file"},
      // 46341 x 46341 x 2 wraps round to 9266 in 32 bits, and 65536 x 32768 x 2 to 0.
      {"size that only a wrapped product matches", with([](RegionFile& f) {
         f.width = f.height = 46341;
         f.data_size = 9266;
         // The file holds exactly the 9266 bytes that it claims, so the read would succeed and
         // only the check of width x height can refuse it.
         f.pixels.assign(9266 / 2, 0);
       }),
       "load_region() : file is not a valid region file"},
      {"size of zero for a wrapped product", with([](RegionFile& f) {
         f.width = 65536;
         f.height = 32768;
         f.data_size = 0;
       }),
       "load_region() : file is not a valid region file"},
      {"pixels cut short", with([](RegionFile& f) { f.pixels.pop_back(); }),
       "load_region() : unable to read data"},
      // A valid header that claims 1.8 GB of pixels in a file of 48 bytes.
      {"pixels missing", with([](RegionFile& f) {
         f.width = f.height = 30000;
         // The product is 1,800,000,000, which still fits in a signed 32-bit field, so the header
         // is consistent and the refusal has to come from the missing pixels.
         f.data_size = 30000 * 30000 * 2;
         f.pixels.clear();
       }),
       "load_region() : unable to read data"},
  };
  paint();
  REGION* reuse = capture_region(0, 0, 1, 1);  // 2 x 2, the size of the default file
  ASSERT_NE(reuse, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart_message_log();
    write_file("bad.rgn", c.bytes);
    {
      // Had the header's size been allocated first, that would fail with another report.
      const AddressSpaceLimit limit(256 << 20);
      // Loaded both without and with a region to reuse, hence two reports for each file.
      EXPECT_EQ(load_region("bad.rgn"), nullptr);
      EXPECT_EQ(load_region("bad.rgn", reuse), nullptr);
    }
    // The file with its pixels cut short has a valid header and the same 2 x 2 size as the reuse
    // region. Its pixels must not be overwritten until the whole of the data is known to be there.
    EXPECT_TRUE(holds_pattern(*reuse, 0, 0));
    EXPECT_EQ(reports_of(c.report), 2);
    EXPECT_EQ(log().size(), 2u);
  }
  free_region(reuse);
}

TEST_P(RegionTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  paint();
  // 64 x 64 pixels of 2 bytes are 8192 bytes, twice the limit set below, while the 48-byte header
  // fits.
  REGION* region = capture_region(0, 0, 63, 63);  // 8 KB of pixels
  ASSERT_NE(region, nullptr);
  const std::string old_picture = "the old picture";
  write_file("pic.rgn", old_picture);

  {
    // Room for the header, not for the pixels.
    const FileSizeLimit limit(4096);
    EXPECT_EQ(save_region(region, "pic.rgn"), 0);
  }
  EXPECT_EQ(reports_of("save_region() : unable to write data"), 1);
  EXPECT_EQ(log().size(), 1u);
  // The old file is replaced only by a complete new one, so a write that fails halfway cannot
  // damage it.
  EXPECT_EQ(read_file("pic.rgn"), old_picture);
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"msg.out", "pic.rgn"}));

  restart_message_log();
  {
    // Not even room for the header; the log line is cut at the limit too, which still leaves
    // enough of it to tell this failure from the one above.
    const FileSizeLimit limit(47);
    // The limit of 47 bytes is one less than the header needs.
    save_region(region, "pic.rgn");
  }
  const std::string line = read_file("msg.out");
  const std::string expected = "save_region() : unable to write header \n";
  // The first "): " closes the line number. The one in "save_region() : " has a space before the
  // colon and does not match.
  const size_t text = line.find("): ");
  ASSERT_NE(text, std::string::npos);
  EXPECT_EQ(line.rfind("'Graph'(", 0), 0u);
  // The fixed text is 32 characters long, and the next one tells "header" from "data". Of 47
  // characters the prefix takes 11 plus the digits of the line number, which leaves the 33 needed
  // as long as there are at most three digits.
  EXPECT_GT(line.size() - text - 3, std::string("save_region() : unable to write ").size());
  // The test is turned round: the expected text has to begin with what was logged, since the end
  // of the line may be cut off.
  EXPECT_EQ(expected.rfind(line.substr(text + 3), 0), 0u) << line;
  EXPECT_EQ(read_file("pic.rgn"), old_picture);
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"msg.out", "pic.rgn"}));
  free_region(region);
}

TEST_P(RegionTest, ASaveThatCannotBeginOrBeRenamedIntoPlaceIsReported) {
  REGION* region = capture_region(0, 0, 3, 3);
  ASSERT_NE(region, nullptr);
  save_region(region, "no_folder/pic.rgn");
  EXPECT_EQ(reports_of("save_region() : unable to open output file"), 1);
  EXPECT_FALSE(std::filesystem::exists("no_folder"));

  // A folder of that name cannot be replaced by a file: refused before anything is written.
  std::filesystem::create_directory("pic.rgn");
  save_region(region, "pic.rgn");
  EXPECT_EQ(reports_of("save_region() : unable to open output file"), 2);
  EXPECT_TRUE(std::filesystem::is_directory("pic.rgn"));
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"msg.out", "pic.rgn"}));
  EXPECT_EQ(log().size(), 2u);
  free_region(region);
}

// The TEST_P bodies run only through this line, once for each layout, with the layout's name at
// the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Layouts, RegionTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
