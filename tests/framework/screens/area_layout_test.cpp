// The grid of an area, its scroll bar and the lines it shows.

#include "tests/framework/screens/screens_fixture.h"

namespace {

class AreaLayoutTest : public ScreensTest {
 protected:
  AREA& area(int16_t index) { return display().areas[index]; }

  // An area with one guio per line in column 0, laid out.
  int16_t area_with_lines(int x1, int y1, int x2, int y2, uint8_t rows, int lines,
                          uint32_t flags = 0, int start_line = -1) {
    // The lines are added before init_area(), which counts them against `rows` to decide on a
    // scroll bar, and the start line is set before it too, so that the thumb is laid out for that
    // line.
    const int16_t index =
        display().add_area(x1, y1, x2, y2, 1, nullptr, rows, nullptr, flags, colour_navy, -1);
    for (int line = 0; line < lines; ++line) add_button(0, 0, 0, 0, "", index, line);
    if (start_line >= 0) area(index).set_start_line(start_line);
    area(index).init_area();
    return index;
  }
};
INSTANTIATE_SCREENS_TEST(AreaLayoutTest);

TEST_P(AreaLayoutTest, CellsFollowTheWeightsWithOneBlankPixelBetween) {
  // The weights add up to 4, so the 100 pixels divide at 25 and 75. Those two pixels stay blank,
  // which leaves the cells 0 to 24, 26 to 74 and 76 to 99.
  const uint8_t weights[] = {1, 2, 1};
  // No margin: the inner width is the area's 100 pixels.
  const int16_t index =
      display().add_area(50, 0, 149, 99, 3, weights, 1, nullptr, area_no_margin, 0, -1);
  area(index).init_area();
  const AREA& a = area(index);
  EXPECT_EQ((std::vector<int>{a.column_left[0], a.column_right[0], a.column_left[1],
                              a.column_right[1], a.column_left[2], a.column_right[2]}),
            (std::vector<int>{0, 24, 26, 74, 76, 99}));
}

TEST_P(AreaLayoutTest, MarginsDependOnTheFlagsAndTheNumberOfRows) {
  struct Case {
    uint32_t flags;
    uint8_t rows;
    int left, top, right, bottom;  // of the first cell, relative to the area
  };
  // A 101 x 101 area with one column.
  const Case cases[] = {
      {0, 2, 2, 8, 98, 8 + (101 - 16) / 2 - 1},
      {area_small_margin, 2, 2, 2, 98, 2 + (101 - 4) / 2 - 1},
      {0, 1, 2, 2, 98, 98},
      {area_no_margin, 1, 0, 0, 100, 100},
      {area_no_margin | area_small_margin, 2, 0, 0, 100, 49},
  };
  // With two rows and no flags the margin above and below is 8: 101 - 16 = 85, half of it is 42,
  // and the first row ends at 8 + 42 - 1 = 49. The last case sets both margin flags and shows that
  // area_no_margin wins.
  for (const Case& c : cases) {
    const int16_t index =
        display().add_area(0, 0, 100, 100, 1, nullptr, c.rows, nullptr, c.flags, 0, -1);
    area(index).init_area();
    const AREA& a = area(index);
    EXPECT_EQ(
        (std::vector<int>{a.column_left[0], a.row_top[0], a.column_right[0], a.row_bottom[0]}),
        (std::vector<int>{c.left, c.top, c.right, c.bottom}))
        << "flags " << c.flags << " rows " << int(c.rows);
  }
}

TEST_P(AreaLayoutTest, MoreLinesThanRowsBringAScrollBar) {
  const int16_t index = area_with_lines(100, 100, 399, 299, 5, 10);
  const AREA& a = area(index);
  ASSERT_EQ(a.has_scroll_bar, 1);
  // The bar is 20 pixels wide and keeps 2 pixels from the right edge of the area. It spans the
  // height within the margins of 8, and its track starts 20 pixels in from either end.
  EXPECT_EQ(a.bar.x2, 399 - 2);
  EXPECT_EQ(a.bar.x1, 399 - 2 - 19);
  EXPECT_EQ(a.bar.top, 108);
  EXPECT_EQ(a.bar.bottom, 291);
  EXPECT_EQ(a.bar.track_top, 128);
  EXPECT_EQ(a.bar.track_bottom, 271);
  // The range is the number of steps the start line can move: 10 lines less the 5 rows in view.
  // The thumb covers the share of the track that is in view, 144 * 5 / 10 = 72 pixels.
  EXPECT_EQ(a.bar.range, 5);
  EXPECT_EQ(a.bar.thumb_height, (271 - 128 + 1) * 5 / 10);
  EXPECT_EQ(a.bar.thumb_top, 128);
  // The grid is 22 pixels narrower than without the bar.
  EXPECT_EQ(a.column_right[0], 300 - 4 - 22 - 1 + 2);

  // As many lines as rows still fit, so no bar appears and the column gets the 22 pixels back.
  const int16_t fits = area_with_lines(100, 100, 399, 299, 10, 10);
  EXPECT_EQ(area(fits).has_scroll_bar, 0);
  EXPECT_EQ(area(fits).column_right[0], 300 - 4 - 1 + 2);
}

TEST_P(AreaLayoutTest, ThumbIsAtLeastTenPixelsAndFollowsTheStartLine) {
  // A track of 56 pixels over 100 lines in 2 rows: 56 * 2 / 100 = 1, drawn 10 high.
  const int16_t index = area_with_lines(0, 0, 200, 95, 2, 100, area_no_margin, 49);
  const AREA& a = area(index);
  // The area is 96 pixels high without margins, and the two ends of the bar take 20 each.
  EXPECT_EQ(a.bar.track_bottom - a.bar.track_top + 1, 56);
  EXPECT_EQ(a.bar.thumb_height, 10);
  EXPECT_EQ(a.bar.position, 49);
  EXPECT_EQ(a.bar.thumb_top, (56 - 10) * 49 / 98 + a.bar.track_top);
  // top_guio is a position in the area's own list, whose entries are indexes into the display's
  // guios, hence the double lookup.
  EXPECT_EQ(display().guios[a.guios[a.top_guio]].row, 49);
  EXPECT_EQ(a.top_line(), 49);
}

TEST_P(AreaLayoutTest, StartLineStaysWithinTheLinesThereAre) {
  // With 20 lines in 5 rows the last start line is 15, which still fills the area. Larger values
  // come down to it and negative ones go up to 0.
  const int16_t index = area_with_lines(0, 0, 200, 200, 5, 20);
  struct Case {
    int asked, kept;
  };
  for (const Case c : {Case{-4, 0}, Case{7, 7}, Case{15, 15}, Case{16, 15}, Case{500, 15}}) {
    area(index).set_start_line(c.asked);
    EXPECT_EQ(area(index).start_line, c.kept) << c.asked;
  }
}

TEST_P(AreaLayoutTest, TooManyColumnsOrRowsAreShownAsErrors) {
  // add_area() accepts the 31 columns or rows and hands out an index; the limit is checked when
  // init_area() lays out the grid.
  const int16_t columns = display().add_area(0, 0, 500, 500, 31, nullptr, 2, nullptr, 0, 0, -1);
  const int16_t rows = display().add_area(0, 0, 500, 500, 2, nullptr, 31, nullptr, 0, 0, -1);
  area(columns).init_area();
  area(rows).init_area();
  EXPECT_EQ(shown_boxes(),
            (std::vector<std::string>{"Error: init_area() : area has too many columns",
                                      "Error: init_area() : area has too many rows"}));
}

TEST_P(AreaLayoutTest, AllWeightsZeroGiveEqualCellsInsteadOfDividingByNothing) {
  const uint8_t weights[] = {0, 0};
  const int16_t index =
      display().add_area(0, 0, 99, 99, 2, weights, 2, weights, area_no_margin, 0, -1);
  // Both cells get half of the 100 pixels. The first ends at 49, pixel 50 is the blank one between
  // them, and the second starts at 51.
  area(index).init_area();
  EXPECT_EQ(area(index).column_right[0], 49);
  EXPECT_EQ(area(index).row_top[1], 51);
}

}  // namespace
