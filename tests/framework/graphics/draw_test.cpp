/*
 * Draws on the back surface and then collects the pixels that hold the drawing colour, so that
 * lines, outlines, fills and patterns are checked point by point. One fixture starts the graphics
 * before its tests; the other does not, to reach the reports given when no surface exists. Refused
 * operations are judged by counting exact texts in the message log. Both suites run under two
 * pixel layouts.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/pixel_format.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

class DrawTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
    white_ = make_colour(255, 255, 255);
  }
  uint16_t white_ = 0;
};

TEST_P(DrawTest, DashesRunFourOnTwoOffFromTheLeftOrTopEnd) {
  draw_line(20, 10, 10, 10, 1, white_);  // drawn right to left, counted from the left
  // The pattern repeats over six pixels: offsets 0 to 3 are drawn, 4 and 5 skipped, 6 to 9 drawn.
  // Pixel 20 has offset 10, which falls in the second gap.
  EXPECT_EQ(
      points_in({0, 10, 30, 10}, white_),
      (Points{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {16, 10}, {17, 10}, {18, 10}, {19, 10}}));
  // Counted from the end passed first, y = 5, the dash would cover 5 to 2; counting from the top
  // gives 0 to 3.
  draw_line(40, 5, 40, 0, 1, white_);
  EXPECT_EQ(points_in({40, 0, 40, 10}, white_), (Points{{40, 0}, {40, 1}, {40, 2}, {40, 3}}));
}

struct LineCase {
  int x1, y1, x2, y2, style;
  // In the order points_in gives them, top row first and left to right within a row, not in
  // drawing order.
  Points expected;
};

TEST_P(DrawTest, SlopingLinesMoveTheMinorAxisOnATie) {
  // From (0,0) to (4,2) the true height at x = 1 is 0.5, a tie, and the line already steps to y =
  // 1; at x = 3 the tie at 1.5 goes to 2. Swapping the ends must give the same pixels.
  const LineCase cases[] = {
      {0, 0, 4, 2, line_solid, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, line_solid, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 4, line_solid, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {0, 4, 4, 2, line_solid, {{3, 2}, {4, 2}, {1, 3}, {2, 3}, {0, 4}}},
      {4, 0, 0, 4, line_solid, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
      // Dashed: the seventh pixel from the start is the first of the second dash.
      {0, 0, 7, 7, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 6}, {7, 7}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    draw_rectangle(0, 0, 10, 10, 0, colour_black);
    draw_line(c.x1, c.y1, c.x2, c.y2, c.style, white_);
    EXPECT_EQ(points_in({0, 0, 10, 10}, white_), c.expected);
  }
}

TEST_P(DrawTest, ShapesReachingOffTheScreenAreNotDrawnAtAll) {
  struct Refusal {
    const char* operation;
    void (*draw)(uint16_t colour);
  };
  // Static, so that the lambda can name it without a capture; a capturing lambda would not convert
  // to a plain function pointer.
  static const uint8_t pattern[] = {2, 1, 1, 1};
  const Refusal refusals[] = {
      {"draw_line", [](uint16_t c) { draw_line(1270, 5, 1280, 20, line_solid, c); }},
      {"draw_line", [](uint16_t c) { draw_line(-1, 5, 10, 5, line_solid, c); }},
      {"draw_rectangle", [](uint16_t c) { draw_rectangle(1200, 700, 1280, 801, 0, c); }},
      {"draw_pattern", [](uint16_t c) { draw_pattern(1279, 0, c, pattern); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.operation);
    restart_message_log();
    r.draw(white_);
    EXPECT_TRUE(back_is_all(colour_black));
    // Every case crosses a single screen edge, so the rectangle check reports once and the
    // operation adds its own line.
    EXPECT_EQ(log().size(), 2u);
    EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 1);
    EXPECT_EQ(reports_of(std::string(r.operation) + "() : unable to set drawing rectangle"), 1);
  }
  // A dashed outline is four lines; only the one that leaves the screen is refused.
  restart_message_log();
  // Column 1280 is one past the last, so the top, bottom and right lines are refused; the left one
  // at 1270 fits.
  draw_rectangle(1270, 0, 1280, 10, rectangle_dashed, white_);
  EXPECT_EQ(reports_of("draw_line() : unable to set drawing rectangle"), 3);
}

TEST_P(DrawTest, RectanglesFillOrOutline) {
  for (int style : {0, 4, 16}) {
    draw_rectangle(0, 0, 20, 20, 0, colour_black);
    draw_rectangle(8, 6, 2, 1, style, white_);  // corners in either order
    EXPECT_EQ(points_in({0, 0, 20, 20}, white_).size(), 7u * 6u) << style;
  }
  draw_rectangle(0, 0, 20, 20, 0, colour_black);
  draw_rectangle(2, 2, 8, 5, rectangle_solid, white_);
  // Top and bottom have 7 pixels each; the sides add only rows 3 and 4, as the corners are already
  // counted.
  EXPECT_EQ(points_in({0, 0, 20, 20}, white_).size(), 2u * 7 + 2u * 2);
  EXPECT_EQ(back().pixel(5, 3), colour_black);
  draw_rectangle(0, 0, 20, 20, 0, colour_black);
  draw_rectangle(0, 0, 10, 0, rectangle_dashed, white_);
  // A flat rectangle: its edges overlap, and the one-pixel side edges draw (10, 0).
  EXPECT_EQ(points_in({0, 0, 20, 0}, white_),
            (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}));
}

TEST_P(DrawTest, PatternsDrawOnlyTheirMarkedPixels) {
  draw_rectangle(0, 0, 20, 20, 0, colour_black);
  // Width 3, height 2, then one mark per pixel, row by row; a mark other than 0 draws, so 7 counts
  // like 1.
  const uint8_t pattern[] = {3, 2, 1, 0, 1, 0, 7, 0};
  draw_pattern(5, 6, white_, pattern);
  EXPECT_EQ(points_in({0, 0, 20, 20}, white_), (Points{{5, 6}, {7, 6}, {6, 7}}));
  draw_pattern(5, 6, white_, nullptr);
  EXPECT_EQ(reports_of("draw_pattern() : pattern passed is null"), 1);
}

TEST_P(DrawTest, ReadsOnePixel) {
  draw_rectangle(3, 4, 3, 4, 0, white_);
  EXPECT_EQ(get_pixel_colour(3, 4), white_);
  EXPECT_EQ(get_pixel_colour(4, 4), colour_black);
  EXPECT_EQ(get_pixel_colour(1280, 4), 0);
  EXPECT_EQ(reports_of("get_pixel_colour() : unable to set drawing rectangle"), 1);
}

TEST_P(DrawTest, ALostBackSurfaceRefusesTheLockAndKeepsItsPixels) {
  back().lose();
  draw_line(0, 0, 5, 3, line_solid, white_);
  draw_line(0, 0, 5, 0, line_solid, white_);
  EXPECT_EQ(get_pixel_colour(0, 0), 0);
  EXPECT_EQ(reports_of("draw_line() : unable to lock back surface"), 2);
  EXPECT_EQ(reports_of("get_pixel_colour() : unable to lock back surface"), 1);
  // A fill goes through a blit, not a lock, so the lost surface shows up under another report.
  draw_rectangle(0, 0, 5, 5, 0, white_);
  EXPECT_EQ(reports_of("draw_rectangle() : unable to blit"), 1);
  back().restore();
  EXPECT_TRUE(back_is_all(colour_black));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

class DrawBeforeStartTest : public GraphicsTest {};

TEST_P(DrawBeforeStartTest, ReportsThatThereIsNoBackSurface) {
  draw_line(0, 0, 5, 5, line_solid, 1);
  draw_rectangle(0, 0, 5, 5, 0, 1);
  EXPECT_EQ(get_pixel_colour(0, 0), 0);
  EXPECT_EQ(reports_of("draw_line() : no back surface exists"), 1);
  EXPECT_EQ(reports_of("draw_rectangle() : no back surface exists"), 1);
  EXPECT_EQ(reports_of("get_pixel_colour() : no back surface exists"), 1);
  // While a start-up is under way, or after it failed, nothing is even reported.
  graphics_not_ready = 1;
  draw_line(0, 0, 5, 5, line_solid, 1);
  draw_box(0, 0, 5, 5, 0x30, 1);
  // The three reports are those from before the flag was set; the two calls after it add none.
  EXPECT_EQ(log().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawBeforeStartTest,
                         testing::Values(Layout::rgb565, Layout::rgb555), layout_name);

}  // namespace
