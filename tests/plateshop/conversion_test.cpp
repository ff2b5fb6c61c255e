// Bitmaps converted into the picture buffers, the buffers started from the default pictures, and
// the file copy, in-process on the null video back end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region.h"
#include "plateshop/conversion.h"
#include "plateshop/picture_kinds.h"
#include "tests/framework/graphics/bitmap_builder.h"
#include "tests/framework/graphics/graphics_fixture.h"
#include "tests/framework/graphics/resource_limits.h"

namespace {

namespace fs = std::filesystem;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::write_file;

// The dimming rule of backgrounds: c x 0.5625 + 16, truncated.
int dim(int c) {
  // Multiplying before dividing matters in integers, since 9 / 16 alone is 0. White gives 255 * 9
  // / 16 + 16 = 143 + 16 = 159, and black gives 16, so a dimmed black pixel differs from the
  // undimmed fill around a small bitmap.
  return c * 9 / 16 + 16;
}

// Every test here runs once per pixel layout listed at the end of the file, so expected pixels are
// computed with make_colour and not written as fixed 16-bit values.
class ConversionTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The base set-up has to come first. A fatal failure here makes GoogleTest skip the test body,
    // so no test runs without a started screen.
    ASSERT_EQ(start(), 1);
  }

  // The texts of the boxes shown so far, each as "Title: text".
  std::vector<std::string> boxes() const {
    std::vector<std::string> shown;
    for (const auto& box : video_->boxes()) shown.push_back(box.title + ": " + box.text);
    return shown;
  }

  // The pixel value expected for a bitmap colour. Dimming works on the full components before they
  // are packed, because packing into 16 bits drops low bits and the order would change the result.
  static uint16_t packed(Rgb c, bool dimmed) {
    if (dimmed) return make_colour(dim(c.red), dim(c.green), dim(c.blue));
    return make_colour(c.red, c.green, c.blue);
  }
};

// One bitmap size and the picture it must become. The kept size belongs to the kind and not to the
// bitmap: the menubar is 122 x 800 from both 90 x 600 and 100 x 803.
struct KindCase {
  PictureKind kind;
  int bitmap_width;
  int bitmap_height;
  int kept_width;
  int kept_height;
  const char* buffer;
};

TEST_P(ConversionTest, EachKindKeepsItsRectangleCutOrBlackBeyondTheBitmap) {
  const KindCase cases[] = {
      {PictureKind::menubar, 90, 600, 122, 800, "~MB.MBR"},        // black right and below
      {PictureKind::background, 1280, 800, 1280, 800, "~BG.RGN"},  // exact, dimmed
      {PictureKind::history, 300, 400, 258, 336, "~HIS.HSR"},      // cropped both ways
      {PictureKind::help, 200, 350, 401, 301, "~HELP.RGN"},        // wider kept, cropped below
      // Larger than the screen: cut like any larger bitmap, never left black.
      {PictureKind::background, 1920, 1080, 1280, 800, "~BG.RGN"},  // a wallpaper
      {PictureKind::help, 1281, 10, 401, 301, "~HELP.RGN"},         // one column too wide
      {PictureKind::menubar, 100, 803, 122, 800, "~MB.MBR"},        // one row too tall
  };
  // Declared outside the loop on purpose, so that a region filled for one case is handed on to the
  // next, such as from a 1280 x 800 background to a 258 x 336 history picture.
  OwnedRegion composed;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.buffer);
    const TestBitmap picture{.width = c.bitmap_width, .height = c.bitmap_height};
    write_file("pic.bmp", picture.bytes());
    ASSERT_EQ(convert_bitmap(c.kind, "pic.bmp"), 1);

    // Two bytes a pixel and 48 bytes besides: a menubar buffer is 48 + 2 * 122 * 800 = 195248
    // bytes.
    EXPECT_EQ(fs::file_size(c.buffer), 48u + 2u * c.kept_width * c.kept_height);
    REGION* kept = load_region(c.buffer);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->width, c.kept_width);
    ASSERT_EQ(kept->height, c.kept_height);
    const bool dimmed = c.kind == PictureKind::background;
    // Mismatches are counted and checked once, as a wrong background could otherwise report up to
    // 1280 * 800 = 1024000 failures.
    int wrong = 0;
    for (int y = 0; y < c.kept_height; ++y)
      for (int x = 0; x < c.kept_width; ++x) {
        // The bitmap sits at the top left corner, unscaled. For the 200 x 350 help picture,
        // columns 200 to 400 must be black, and bitmap rows 301 to 349 are dropped.
        const bool inside = x < c.bitmap_width && y < c.bitmap_height;
        const uint16_t expected = inside ? packed(picture.colour(x, y), dimmed) : colour_black;
        if (kept->data[size_t(y) * c.kept_width + x] != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0);

    // The batch's conversion, off the screen, into a region reused from case to case, makes
    // the same picture.
    ASSERT_TRUE(compose_region(c.kind, "pic.bmp", composed));
    // The sizes are asserted, not just expected, because the pixel comparison below reads
    // kept_width * kept_height values from both regions.
    ASSERT_EQ(composed->width, c.kept_width);
    ASSERT_EQ(composed->height, c.kept_height);
    EXPECT_EQ(composed->data_size, kept->data_size);
    // The green mask tells the two layouts apart: green has six bits in 565 and five in 555.
    EXPECT_EQ(composed->format.green_mask, screen_format.green_mask);
    EXPECT_TRUE(std::equal(kept->data.get(), kept->data.get() + c.kept_width * c.kept_height,
                           composed->data.get()));
    free_region(kept);
  }
  // Cutting or filling is normal work, so even the bitmaps larger than the screen must not raise a
  // box.
  EXPECT_TRUE(boxes().empty());
}

TEST_P(ConversionTest, ABackgroundIsStoredDimmed) {
  const TestBitmap white{.width = 2, .height = 2, .colour = [](int, int) {
                           return Rgb{255, 255, 255};
                         }};
  write_file("white.bmp", white.bytes());
  ASSERT_EQ(convert_bitmap(PictureKind::background, "white.bmp"), 1);
  REGION* kept = load_region("~BG.RGN");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->data[0], make_colour(159, 159, 159));
  // Rows are 1280 pixels wide, so index 1281 is column 1 of row 1, the last pixel of the 2 x 2
  // bitmap.
  EXPECT_EQ(kept->data[1281], make_colour(159, 159, 159));
  // Column 2 is already beyond the bitmap. The fill is plain black and does not go through the
  // dimming, which would have made it 16, 16, 16.
  EXPECT_EQ(kept->data[2], colour_black);
  free_region(kept);
}

TEST_P(ConversionTest, AFailedConversionLeavesTheBufferAsItWas) {
  const std::string old_picture = "the old picture";
  write_file("~MB.MBR", old_picture);
  write_file("broken.bmp", "BM and nothing else");
  EXPECT_EQ(convert_bitmap(PictureKind::menubar, "broken.bmp"), 0);
  EXPECT_EQ(convert_bitmap(PictureKind::menubar, "missing.bmp"), 0);
  // Comparing the whole list also proves that each failure shows exactly one box.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Error: Unable to load bitmap",
                                               "Error: Unable to load bitmap"}));
  EXPECT_EQ(read_file("~MB.MBR"), old_picture);

  // A buffer that cannot be written is said so, not passed over.
  fs::create_directory("~HIS.HSR");
  // This bitmap is sound, so the failures that follow can come only from writing the buffer.
  write_file("good.bmp", TestBitmap{}.bytes());
  EXPECT_EQ(convert_bitmap(PictureKind::history, "good.bmp"), 0);
  EXPECT_EQ(boxes().back(), "Error: Unable to save region");
  EXPECT_TRUE(fs::is_directory("~HIS.HSR"));

  // The line beside the box says why the writer refused a read-only buffer.
  fs::permissions("~MB.MBR", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(convert_bitmap(PictureKind::menubar, "good.bmp"), 0);
  EXPECT_EQ(boxes().back(), "Error: Unable to save region");
  const auto log = testing_support::read_lines("msg.out");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("convert_bitmap() : unable to save \"good.bmp\" into \"~MB.MBR\": "
                            "save_region() : unable to open output file (the file is read-only)"),
            std::string::npos)
      << log.back();
  EXPECT_EQ(read_file("~MB.MBR"), old_picture);
}

// The four default pictures in folders of their own, each with different bytes.
struct DefaultPictures {
  DefaultPictures(testing_support::ScopedEnvironment& environment) {
    for (const char* folder : {"data", "bf", "history", "help"}) fs::create_directory(folder);
    environment.set("MG3_DATA", "data");
    environment.set("BF_DATA", "bf");
    environment.set("MG3_HISTORY", "history");
    environment.set("MG3_HELP", "help");
    write_file("data/game.mbr", "menubar picture");
    write_file("bf/default_pic.rgn", std::string(200000, 'b'));  // more than one copy block
    write_file("history/default.hsr", "history picture");
    write_file("help/help.rgn", "help picture");
  }
};

TEST_P(ConversionTest, MissingBuffersStartFromTheDefaultPictures) {
  // The folders and variables must be in place before prepare_buffer_files looks for the defaults.
  const DefaultPictures defaults(environment_);
  prepare_buffer_files();
  EXPECT_EQ(read_file("~MB.MBR"), "menubar picture");
  EXPECT_EQ(read_file("~BG.RGN"), read_file("bf/default_pic.rgn"));
  EXPECT_EQ(read_file("~HIS.HSR"), "history picture");
  EXPECT_EQ(read_file("~HELP.RGN"), "help picture");
  EXPECT_TRUE(boxes().empty());
  // A run with nothing to report does not even create the log.
  EXPECT_FALSE(fs::exists("msg.out"));
}

TEST_P(ConversionTest, ABufferThatExistsIsNeverReplaced) {
  const DefaultPictures defaults(environment_);
  write_file("~his.hsr", "edited history");  // the buffer's name matches without regard to case
  prepare_buffer_files();
  EXPECT_EQ(read_file("~his.hsr"), "edited history");
  // On a file system that tells case apart, an exact-name lookup would have made this second file
  // beside the edited one.
  EXPECT_FALSE(fs::exists("~HIS.HSR"));
  EXPECT_EQ(read_file("~MB.MBR"), "menubar picture");
}

TEST_P(ConversionTest, AMissingDefaultIsOnlyLoggedAndABlockedBufferIsShown) {
  const DefaultPictures defaults(environment_);
  fs::remove("history/default.hsr");
  fs::remove("bf/default_pic.rgn");
  fs::create_directory("~HELP.RGN");  // in the buffer's way
  prepare_buffer_files();

  const auto log = testing_support::read_lines("msg.out");
  // One line for each of the three troubles, in the order history, help, background. The missing
  // defaults add no box, and the menubar is still prepared after the others fail.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].rfind("'plateshop'(", 0), 0u);
  EXPECT_NE(log[0].find("): Unable to open default history picture "), std::string::npos);
  // The box's text is fixed; the line beside it names the file and the reason.
  EXPECT_NE(log[1].find("): prepare_buffer_files() : unable to write \"~HELP.RGN\": it is a "
                        "folder "),
            std::string::npos)
      << log[1];
  EXPECT_NE(log[2].find("): Unable to open default background picture "), std::string::npos);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Error: Unable to open help picture buffer file"});
  EXPECT_EQ(read_file("~MB.MBR"), "menubar picture");
  // Nothing half-made is left beside the buffers.
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"bf", "data", "help", "history", "msg.out",
                                                     "~HELP.RGN", "~MB.MBR"}));
}

TEST_P(ConversionTest, CopyReplacesTheDestinationWhole) {
  std::string source(150000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes, so a repeated or misplaced
  // block would show. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 modulo 256.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 251);
  write_file("Source.rgn", source);
  write_file("out.rgn", std::string(400000, 'x'));  // longer than what replaces it
  EXPECT_EQ(copy_file("SOURCE.RGN", "OUT.RGN"), 1);
  EXPECT_EQ(read_file("out.rgn"), source);
  // The destination is found despite its case and keeps its own spelling, with no third file made.
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"Source.rgn", "out.rgn"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_P(ConversionTest, AFailedCopyLeavesTheDestinationAsItWasAndLogsWhy) {
  const std::string old = "old destination";
  write_file("in.rgn", std::string(100000, 'n'));
  fs::create_directory("folder");
  struct Case {
    const char* source;
    const char* destination;
    const char* box;
    const char* logged;  // the line beside the box: the file and the reason
  };
  const Case cases[] = {
      {"missing.rgn", "out.rgn", "Error: Unable to open input file",
       "copy_file() : unable to open \"missing.rgn\": it does not exist"},
      {"folder", "out.rgn", "Error: Unable to open input file",
       "copy_file() : unable to open \"folder\": it is a folder"},
      {"in.rgn", "folder", "Error: Unable to open output file",
       "copy_file() : unable to write \"folder\": it is a folder"},
      {"in.rgn", "no_such_folder/out.rgn", "Error: Unable to open output file",
       "copy_file() : unable to write \"no_such_folder/out.rgn\": the folder \"no_such_folder\" "
       "does not exist"},
      {"in.rgn", "locked.rgn", "Error: Unable to open output file",
       "copy_file() : unable to write \"locked.rgn\": the file is read-only"},
  };
  write_file("locked.rgn", old);
  // Made read-only only after its contents are written, and once before the loop, since it could
  // not be rewritten in each pass.
  fs::permissions("locked.rgn", fs::perms::owner_read | fs::perms::group_read);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.destination);
    // Each case starts from a known destination, so a change made by one cannot be blamed on the
    // next.
    write_file("out.rgn", old);
    EXPECT_EQ(copy_file(c.source, c.destination), 0);
    EXPECT_EQ(boxes().back(), c.box);
    const auto log = testing_support::read_lines("msg.out");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("ERROR 'plateshop'(", 0), 0u) << log.back();
    EXPECT_NE(log.back().find(std::string("): ") + c.logged + " "), std::string::npos)
        << log.back();
    EXPECT_EQ(read_file("out.rgn"), old);
  }
  {
    // The disk fills up halfway through the copy.
    const FileSizeLimit limit(50000);
    // The source has 100000 bytes, so the copy passes the opening of both files and fails in the
    // middle of writing. The inner scope confines the limit to this call.
    EXPECT_EQ(copy_file("in.rgn", "out.rgn"), 0);
  }
  EXPECT_EQ(boxes().back(), "Error: Unable to write output file");
  EXPECT_NE(testing_support::read_lines("msg.out").back().find(
                "copy_file() : unable to write \"out.rgn\": File too large"),
            std::string::npos);
  // The old contents survive although writing had begun, so the new bytes must not go straight
  // into the destination.
  EXPECT_EQ(read_file("out.rgn"), old);
  EXPECT_EQ(read_file("locked.rgn"), old);
  EXPECT_EQ(names_in("."),
            (std::vector<std::string>{"folder", "in.rgn", "locked.rgn", "msg.out", "out.rgn"}));
}

TEST_P(ConversionTest, CopyingAFileOntoItselfKeepsIt) {
  write_file("pic.rgn", "picture");
  // Both names reach the same file. Emptying the destination before reading the source would lose
  // the picture, yet the call must still report success.
  EXPECT_EQ(copy_file("pic.rgn", "PIC.RGN"), 1);
  EXPECT_EQ(read_file("pic.rgn"), "picture");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConversionTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
