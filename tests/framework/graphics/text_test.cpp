#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graphics_context.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/text.h"
#include "tests/framework/graphics/font_builder.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

using testing_support::block_font;

// Slot 2 holds a font of solid 3 x 4 blocks with 8-pixel spaces: a gap of 6 between characters.
class TextTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
    white_ = make_colour(255, 255, 255);
    FontFile font = block_font(4, 3, 8);
    testing_support::set_coverage(font.glyphs['B'], 0, 0, 0);
    testing_support::set_coverage(font.glyphs['B'], 0, 1, 7);
    testing_support::write_font("blocks.fnt", font);
    ASSERT_EQ(load_font(2, "blocks.fnt"), 1);
  }

  // The columns of row `y` from x1 to x2 that are not black, as a string of '#' and '.'.
  std::string row_of(int y, int x1, int x2) const {
    std::string row;
    for (int x = x1; x <= x2; ++x) row += back().pixel(x, y) == colour_black ? '.' : '#';
    return row;
  }

  uint16_t white_ = 0;
};

TEST_P(TextTest, DrawsGlyphsWithGapsAndSkipsControlCharacters) {
  draw_text(10, 20, 2, white_, "A\x01 A|A", -1);
  // A, gap, space, gap, A, gap, bar (a space), gap, A: the control character takes no room.
  const std::string gap(6, '.');
  const std::string space(8, '.');
  EXPECT_EQ(row_of(21, 10, 58), "###" + gap + space + gap + "###" + gap + space + gap + "###");
  EXPECT_EQ(row_of(19, 10, 58), std::string(49, '.'));
  EXPECT_EQ(row_of(24, 10, 58), std::string(49, '.'));
}

TEST_P(TextTest, BlendsByCoverage) {
  const uint16_t background = make_colour(200, 100, 40);
  draw_rectangle(0, 0, 40, 40, 0, background);
  draw_text(10, 10, 2, white_, "B", -1);
  EXPECT_EQ(back().pixel(10, 10), background);  // coverage 0 leaves the pixel
  int text[3], under[3];
  split_colour(white_, &text[0], &text[1], &text[2]);
  split_colour(background, &under[0], &under[1], &under[2]);
  int mixed[3];
  for (int c = 0; c < 3; ++c) mixed[c] = (text[c] * 7 + under[c] * 8) / 15;
  EXPECT_EQ(back().pixel(11, 10), make_colour(mixed[0], mixed[1], mixed[2]));
  EXPECT_EQ(back().pixel(12, 10), white_);  // coverage 15 is the colour itself
}

TEST_P(TextTest, AGlyphCrossingTheEdgeIsLeftOutButTheTextGoesOnBeingMeasured) {
  draw_text(1270, 0, 2, white_, "AAA", -1);
  EXPECT_EQ(row_of(1, 1270, 1279), "###.......");
  EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 2);
  EXPECT_EQ(log().size(), 2u);
}

TEST_P(TextTest, TheCursorStandsBeforeItsCharacterOrAfterTheLast) {
  const struct {
    int index;
    int cursor_x;  // -1: no cursor
  } cases[] = {{0, 10}, {1, 18}, {2, 22}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    draw_rectangle(0, 0, 60, 30, 0, colour_black);
    draw_text(10, 20, 2, white_, "AA", c.index);
    // Row 19 is above the glyphs and 24 below: only the cursor line reaches neither.
    for (int x = 0; x <= 60; ++x) {
      const bool glyph = (x >= 10 && x <= 12) || (x >= 19 && x <= 21);
      EXPECT_EQ(back().pixel(x, 22) != colour_black, glyph || x == c.cursor_x) << x;
    }
  }
}

TEST_P(TextTest, FormattedLinesAreAlignedAndCentredAsABlock) {
  // Box 100..199 x 100..139 (W 100, H 40); lines 4 high. "AA" is 12 wide.
  const struct {
    int format;
    int first_x, first_y;
  } cases[] = {
      {0, 100 + (100 - 12) / 2, 100 + (40 - 12) / 2},
      {text_left, 100, 114},
      {text_right, 199 - 12 + 1, 114},
      {text_left | text_right, 100, 114},
      {text_left | text_top, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    draw_rectangle(0, 0, 300, 300, 0, colour_black);
    draw_formatted_text(100, 100, 199, 139, c.format, 2, white_, "AA\nAA\nAA", -1);
    EXPECT_EQ(back().pixel(c.first_x, c.first_y), white_);
    EXPECT_EQ(back().pixel(c.first_x - 1, c.first_y), colour_black);
    EXPECT_EQ(back().pixel(c.first_x, c.first_y - 1), colour_black);
    EXPECT_EQ(back().pixel(c.first_x, c.first_y + 8), white_);  // the third line
    EXPECT_EQ(back().pixel(c.first_x, c.first_y + 12), colour_black);
  }
}

TEST_P(TextTest, LongLinesAreCutOrWrapped) {
  // The box is 21 wide: "AAA" (3 + 6 + 3 + 6 + 3) just fits.
  const std::string three = "###......###......###";
  draw_formatted_text(0, 0, 20, 11, text_left | text_top, 2, white_, "AAAB\nA", -1);
  EXPECT_EQ(row_of(1, 0, 30), three + std::string(10, '.'));
  EXPECT_EQ(row_of(5, 0, 10), "###........");  // the cut dropped "B" only

  draw_rectangle(0, 0, 300, 300, 0, colour_black);
  draw_formatted_text(0, 0, 20, 11, text_left | text_top | text_wrap, 2, white_, "AAAAB", -1);
  // The fourth A does not fit: it opens the next line, and "B" follows it there.
  EXPECT_EQ(row_of(1, 0, 30), three + std::string(10, '.'));
  EXPECT_EQ(row_of(5, 0, 30), "###......###" + std::string(19, '.'));
}

TEST_P(TextTest, MaskedEngravedAndCursorOnlyTexts) {
  FontFile font = block_font(4, 3, 8);
  font.glyphs['*'].width = 1;
  font.glyphs['*'].row_bytes = 1;
  font.glyphs['*'].data.assign(4, 0xF0);
  testing_support::write_font("star.fnt", font);
  ASSERT_EQ(load_font(3, "star.fnt"), 1);
  draw_formatted_text(0, 0, 99, 3, text_left | text_masked, 3, white_, "AA", -1);
  EXPECT_EQ(row_of(1, 0, 9), "#......#..");

  const uint16_t panel = make_colour(100, 100, 100);
  draw_rectangle(0, 0, 300, 300, 0, panel);
  draw_formatted_text(0, 0, 99, 9, text_left | text_top | text_engraved, 2, white_, "A", -1);
  EXPECT_EQ(back().pixel(0, 0), shade_colour(panel, 66));
  EXPECT_EQ(back().pixel(3, 4), shade_colour(panel, 166));  // the light copy, one pixel down

  draw_rectangle(0, 0, 300, 300, 0, colour_black);
  draw_formatted_text(0, 0, 99, 3, text_left, 2, white_, "", 0);
  EXPECT_EQ(back().pixel(0, 1), white_);  // an empty line with its cursor
}

TEST_P(TextTest, HugeMeasuresOfAFontMadeInMemoryNeitherOverflowNorDrawOffTheScreen) {
  // The reader refuses such fonts; measuring and drawing must hold without trusting that.
  FontFile wide = block_font(4, 3, 8);
  wide.glyphs['W'] = {INT32_MAX, 0, INT32_MIN, INT32_MIN, {}};
  wide.glyphs['*'] = {INT32_MAX, 0, 0, 0, {}};
  wide.glyphs[' '].width = INT32_MAX;
  graphics_context().fonts[4] = wide;
  EXPECT_EQ(get_text_width(4, "W"), longest_text_width);
  EXPECT_EQ(get_text_width(4, "AWWA W"), longest_text_width);
  EXPECT_EQ(get_character_space(4, "AW", 1), longest_text_width);

  draw_text(10, 20, 4, white_, "AWA", 3);
  EXPECT_EQ(row_of(21, 0, 30), std::string(10, '.') + "###" + std::string(18, '.'));
  const int formats[] = {0, text_right, text_right | text_masked, text_masked | text_wrap};
  for (const int format : formats)
    draw_formatted_text(-50, 0, 99, 9, format, 4, white_, "AW\nW A", 1);

  FontFile tall = block_font(4, 3, 8);
  tall.height = INT32_MAX;
  graphics_context().fonts[5] = tall;
  draw_rectangle(0, 0, 300, 300, 0, colour_black);
  draw_text(10, 20, 5, white_, "AA", 0);
  draw_formatted_text(0, -100, 99, 9, 0, 5, white_, "A\nA\nA", 1);
  // Every glyph and cursor runs off the screen, so nothing is drawn.
  EXPECT_EQ(row_of(21, 0, 30), std::string(31, '.'));
}

TEST_P(TextTest, TheProgressBarFillsItsTroughInProportion) {
  int pumps = 0;
  int darkenings = 0;
  static int* pump_count = nullptr;
  static int* darken_count = nullptr;
  pump_count = &pumps;
  darken_count = &darkenings;
  GraphicsCallbacks callbacks;
  callbacks.process_messages = [] { ++*pump_count; };
  callbacks.darken_display_once = [] { ++*darken_count; };
  set_graphics_callbacks(callbacks);

  EXPECT_EQ(display_progress_bar("Loading", 0, 4), 1);
  EXPECT_EQ(display_progress_bar("Loading", 2, 4), 1);
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(darkenings, 1);
  EXPECT_EQ(front().pixel(272 + 248, 572), colour_navy);
  EXPECT_NE(front().pixel(272 + 249, 572), colour_navy);
  EXPECT_EQ(display_progress_bar(nullptr, 1, 4), 0);
  EXPECT_EQ(reports_of("display_progress_bar() : text passed is null"), 1);
  set_graphics_callbacks({});
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
