/*
 * Checks how 16-bit colours are packed, split, shaded and named under both screen layouts. Four of
 * the tests start graphics first, because calls without a format argument work in the screen's own
 * layout, and compare the results with hand-worked values or with a split and a re-pack. The last
 * one marks graphics as not ready and expects 0 from the packing helpers and untouched outputs
 * from the split.
 */
#include <gtest/gtest.h>

#include "framework/graphics/colours.h"
#include "framework/graphics/pixel_format.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

struct ColourCase {
  int red, green, blue;
  uint16_t packed_565, packed_555;
};

class ColourTest : public GraphicsTest {};

TEST_P(ColourTest, MakeColourPacksEachLayoutAndWrapsComponents) {
  ASSERT_EQ(start(), 1);
  // In the wrapping row 264, 260, 264 counts as 8, 4, 8. In 5-6-5 that is one step of each field,
  // 0x0800 + 0x0020 + 0x0001 = 0x0821; in 5-5-5 green's step is 8, so 4 is lost and 0x0401
  // remains.
  const ColourCase cases[] = {
      {255, 255, 255, 0xFFFF, 0x7FFF},
      {0, 0, 0, 0x0000, 0x0000},
      {255, 0, 0, 0xF800, 0x7C00},
      {0, 255, 0, 0x07E0, 0x03E0},
      {0, 0, 255, 0x001F, 0x001F},
      {7, 3, 7, 0x0000, 0x0000},                    // below the first step of every component
      {256 + 8, 256 + 4, 256 + 8, 0x0821, 0x0401},  // taken modulo 256
      {0, 4, 0, 0x0020, 0x0000},                    // green's sixth bit exists only in 5-6-5
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
    EXPECT_EQ(make_colour(c.red, c.green, c.blue), is_555() ? c.packed_555 : c.packed_565);
    EXPECT_EQ(make_colour(c.red, c.green, c.blue, &format_565), c.packed_565);
    EXPECT_EQ(make_colour(c.red, c.green, c.blue, &format_555), c.packed_555);
  }
}

TEST_P(ColourTest, SplitColourDropsTheBitsTheFormatCannotHold) {
  ASSERT_EQ(start(), 1);
  int r = -1, g = -1, b = -1;
  split_colour(0xFFFF, &r, &g, &b, &format_565);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{248, 252, 248}));
  split_colour(0x7FFF, &r, &g, &b, &format_555);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{248, 248, 248}));
  // Every colour survives a split and a re-pack in the screen's own layout.
  for (int colour = 0; colour < 0x10000; colour += 7) {
    // No field uses bit 15 in 5-5-5, so a value with it set could not come back from the re-pack.
    const auto c = static_cast<uint16_t>(is_555() ? colour & 0x7FFF : colour);
    split_colour(c, &r, &g, &b);
    ASSERT_EQ(make_colour(r, g, b), c);
  }
}

TEST_P(ColourTest, ShadeColourTruncatesAndSaturates) {
  ASSERT_EQ(start(), 1);
  // Green comes back from a split as 100 in 5-6-5 but as 96 in 5-5-5, so the expected values start
  // from r0, g0 and b0.
  const uint16_t grey = make_colour(200, 100, 48);
  int r, g, b;
  split_colour(shade_colour(grey, 50), &r, &g, &b);
  int r0, g0, b0;
  split_colour(grey, &r0, &g0, &b0);
  EXPECT_EQ(make_colour(r, g, b), make_colour(r0 / 2, g0 / 2, b0 / 2));
  // Red 200 doubled is 400 and stops at 255.
  EXPECT_EQ(shade_colour(grey, 200), make_colour(255, g0 * 2, b0 * 2));
  EXPECT_EQ(shade_colour(grey, 0), 0);
  EXPECT_EQ(shade_colour(grey, 100), grey);
}

TEST_P(ColourTest, NamedColoursArePackedForTheScreen) {
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(colour_black, 0);
  EXPECT_EQ(colour_red, is_555() ? 0x7C00 : 0xF800);
  EXPECT_EQ(colour_navy, make_colour(0, 0, 128));
  EXPECT_EQ(colour_light_grey, make_colour(224, 224, 224));
  EXPECT_EQ(colour_pale_cyan, make_colour(128, 255, 255));
  EXPECT_EQ(colour_orange, make_colour(255, 128, 0));
  EXPECT_EQ(screen_format.green_mask, is_555() ? 0x03E0u : 0x07E0u);
}

TEST_P(ColourTest, HelpersGiveNothingWhileGraphicsAreNotReady) {
  graphics_not_ready = 1;
  int r = -1;
  EXPECT_EQ(make_colour(255, 255, 255), 0);
  EXPECT_EQ(shade_colour(0xFFFF, 50), 0);
  split_colour(0xFFFF, &r, nullptr, nullptr);
  // No split yields -1, so this shows that r was not written.
  EXPECT_EQ(r, -1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ColourTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
