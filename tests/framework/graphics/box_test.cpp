/*
 * Draws panels with draw_box and reads single pixels back from the surface to check what each
 * style bit does: bevels, shading, underlines, outlines, lines, highlights and fills. Both corners
 * passed to draw_box belong to the box. Expected colours come from shade_colour with a percentage,
 * so the checks hold in the 565 and the 555 layout alike.
 */
#include <gtest/gtest.h>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/pixel_format.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

class BoxTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
    // Packed only after start(). A middle grey leaves room on both sides: 166 percent of 128 is
    // about 212, still below 255.
    grey_ = make_colour(128, 128, 128);
  }
  uint16_t pixel(int x, int y) const { return back().pixel(x, y); }
  uint16_t grey_ = 0;
};

struct BevelCase {
  int y1, y2;
  int thickness;
};

TEST_P(BoxTest, BevelIsFourPixelsOnlyForLargeFilledPanelsNearTheTop) {
  // The last two panels differ by one row: a bottom edge at 100 gives 2 pixels, at 99 gives 4. The
  // second panel is 61 rows high like the third and still gets 4, so height alone does not decide.
  const BevelCase cases[] = {{300, 329, 2}, {10, 70, 4}, {40, 100, 2}, {40, 99, 4}};
  for (const BevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y1 << "-" << c.y2);
    draw_rectangle(0, 0, 1279, 801, 0, colour_black);
    draw_box(100, c.y1, 299, c.y2, 0x30, grey_);
    // Ring k of t is inset t - k and lit to 100 + 66k/t percent: the outer ring always at 166.
    EXPECT_EQ(pixel(150, c.y1), shade_colour(grey_, 166));
    EXPECT_EQ(pixel(150, c.y2), shade_colour(grey_, 34));
    const int t = c.thickness;
    // The innermost ring is k = 1, with integer division: 100 + 66 / 2 = 133 percent for two
    // rings, 100 + 66 / 4 = 116 for four.
    EXPECT_EQ(pixel(150, c.y1 + t - 1), shade_colour(grey_, 100 + 66 / t));
    EXPECT_EQ(pixel(150, c.y1 + t), grey_);  // the fill inside the bevel
  }
}

TEST_P(BoxTest, RingsLightTheTopLeftAndDarkenTheBottomRight) {
  draw_box(10, 10, 60, 30, 0x30, grey_);
  const uint16_t light = shade_colour(grey_, 166);
  const uint16_t dark = shade_colour(grey_, 34);
  EXPECT_EQ(pixel(10, 10), light);  // the top-left corner belongs to the light lines
  EXPECT_EQ(pixel(10, 30), light);  // so does the left edge's bottom pixel
  EXPECT_EQ(pixel(60, 30), dark);
  EXPECT_EQ(pixel(60, 10), light);  // the top edge's right pixel
  EXPECT_EQ(pixel(60, 11), dark);

  // 0x70 is 0x30 with 0x40 added, and that bit turns the light round.
  draw_box(10, 10, 60, 30, 0x70, grey_);  // pressed: the two swap
  EXPECT_EQ(pixel(10, 10), dark);
  EXPECT_EQ(pixel(60, 30), light);
}

TEST_P(BoxTest, ABlackPanelIsLitInNavy) {
  // Black stays black at any percentage, so the light edges are shaded from navy instead while the
  // dark ones remain black.
  draw_box(10, 10, 60, 30, 0x20, colour_black);
  EXPECT_EQ(pixel(10, 10), shade_colour(colour_navy, 166));
  EXPECT_EQ(pixel(60, 30), colour_black);
}

TEST_P(BoxTest, ShadingFadesFromTheColourToBlack) {
  const uint16_t white = make_colour(255, 255, 255);
  draw_box(100, 10, 200, 20, 0x4, white);
  EXPECT_EQ(pixel(100, 15), white);
  // The fade runs over x2 - x1 = 100 steps, so halfway, at 150, half the colour is left.
  // Downwards, 25 of 100 rows leave 75 percent.
  EXPECT_EQ(pixel(150, 15), shade_colour(white, 50));
  EXPECT_EQ(pixel(200, 15), colour_black);
  draw_box(300, 10, 310, 110, 0x8, white);
  EXPECT_EQ(pixel(305, 10), white);
  EXPECT_EQ(pixel(305, 35), shade_colour(white, 75));
  EXPECT_EQ(pixel(305, 110), colour_black);
  // A one-column panel cannot fade: its column is the colour itself.
  draw_box(400, 10, 400, 20, 0x4, white);
  // Here x2 - x1 is 0, so the fade must not divide by it.
  EXPECT_EQ(pixel(400, 15), white);
  EXPECT_EQ(log().size(), 0u);
}

TEST_P(BoxTest, UnderlinesOutlinesLinesAndHighlights) {
  const uint16_t white = make_colour(255, 255, 255);
  struct Expect {
    int x, y;
    uint16_t colour;
  };
  struct Case {
    int style;
    std::vector<Expect> expect;
  };
  // 0x2000 breaks the outline of 0x220 into dashes: 14 and 15 go dark, 16 is lit again. 0x400 runs
  // from corner to corner, 0x4400 level through the middle, 0xC400 along the top. 0x800 lies one
  // pixel outside the box, in yellow whatever colour is passed.
  const Case cases[] = {
      // Underline from x1 + 2 to x2 - 2, dashed, at 90 %.
      {0x80, {{10, 30, 0}, {11, 30, 0}, {12, 30, shade_colour(white, 90)}, {16, 30, 0}}},
      {0x220, {{10, 10, white}, {11, 20, 0}, {14, 10, white}, {15, 10, white}}},
      {0x2220, {{10, 10, white}, {14, 10, 0}, {15, 10, 0}, {16, 10, white}}},
      {0x400, {{10, 10, white}, {30, 30, white}, {20, 20, white}, {20, 10, 0}}},
      {0x4400, {{10, 20, white}, {60, 20, white}, {10, 10, 0}}},
      {0xC400, {{10, 10, white}, {60, 10, white}, {10, 20, 0}}},
      {0x800, {{9, 9, colour_yellow}, {61, 31, colour_yellow}, {10, 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    draw_rectangle(0, 0, 100, 100, 0, colour_black);
    // The plain line gets a square box, so its diagonal passes exactly through (20, 20).
    draw_box(10, 10, c.style == 0x400 ? 30 : 60, 30, c.style, white);
    for (const Expect& e : c.expect) EXPECT_EQ(pixel(e.x, e.y), e.colour) << e.x << "," << e.y;
  }
}

TEST_P(BoxTest, TheColourCanComeFromTheScreenAndTheFillCanDarken) {
  const uint16_t white = make_colour(255, 255, 255);
  draw_rectangle(0, 0, 100, 100, 0, white);
  draw_box(10, 10, 20, 20, 0x1010, colour_black);  // fill in whatever lies at (10, 10)
  EXPECT_EQ(pixel(15, 15), white);
  // 0x2 keeps what is on the screen and darkens it to 60 percent, up to x2 = 20 and no further.
  draw_box(10, 10, 20, 20, 0x2, 0);
  EXPECT_EQ(pixel(15, 15), shade_colour(white, 60));
  EXPECT_EQ(pixel(21, 15), white);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BoxTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
