// What an area draws, how it scrolls and where it moves.

#include "framework/graphics/draw.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

class AreaDrawingTest : public ScreensTest {
 protected:
  AREA& area(int16_t index) { return display().areas[index]; }

  // The buttons are added with empty boxes because the area gives them their cells. init_area()
  // comes after them so that it sees every line. With more lines than rows, the surplus has to be
  // scrolled to.
  int16_t scrolling_area(int lines, uint8_t rows = 5) {
    const int16_t index =
        display().add_area(100, 100, 399, 299, 1, nullptr, rows, nullptr, 0x10, colour_navy, -1);
    for (int line = 0; line < lines; ++line) add_button(0, 0, 0, 0, "", index, line);
    area(index).init_area();
    return index;
  }

  // Walks the area's own order from its top guio until is_shown() says no. The entries of
  // `a.guios` are indexes into the display's list, not guios themselves, hence the second lookup.
  std::vector<int16_t> shown_rows(const AREA& a) {
    std::vector<int16_t> rows;
    for (int p = a.top_guio; a.is_shown(p); ++p)
      rows.push_back(int16_t(display().guios[a.guios[p]].row));
    return rows;
  }
};
INSTANTIATE_SCREENS_TEST(AreaDrawingTest);

TEST_P(AreaDrawingTest, AGridOnlyAreaDrawsTwoPixelLinesBetweenItsCells) {
  // A black ground ensures that the grey points counted below come from the grid alone.
  draw_rectangle(0, 0, 1279, 799, 0, colour_black);
  // Three columns and two rows over 300 x 100 pixels need one line across and two down. That makes
  // 300 * 2 + 2 * 100 * 2 = 1000 points, less the two crossings of 2 x 2 that would be counted
  // twice: 992.
  const int16_t index = display().add_area(100, 100, 399, 199, 3, nullptr, 2, nullptr,
                                           area_grid_only, colour_black, -1);
  area(index).init_area();
  area(index).draw_area(0);
  // Rows at 100 + 100 * 1 / 2 = 150; columns at 100 + 300 * i / 3 = 200 and 300.
  EXPECT_EQ(points_in({100, 100, 399, 199}, colour_grey).size(),
            size_t(300 * 2 + 2 * 100 * 2 - 2 * 2 * 2));
  for (auto [x, y] : {std::pair{250, 150}, {250, 151}, {200, 120}, {201, 120}, {301, 180}})
    EXPECT_EQ(back().pixel(x, y), colour_grey) << x << "," << y;
  // The pixels just outside each line, which pin its thickness to exactly two.
  for (auto [x, y] : {std::pair{250, 149}, {250, 152}, {199, 120}, {202, 120}})
    EXPECT_NE(back().pixel(x, y), colour_grey) << x << "," << y;
}

TEST_P(AreaDrawingTest, ShownGuiosTakeTheirCellsAndTheRestWaitBelow) {
  const int16_t index = scrolling_area(8, 5);
  area(index).draw_area(0);
  const AREA& a = area(index);
  EXPECT_EQ(shown_rows(a), (std::vector<int16_t>{0, 1, 2, 3, 4}));
  for (int line = 0; line < 5; ++line) {
    const GUIO& g = display().guios[a.guios[line]];
    // The cell tables are relative to the area's corner, so its 100, 100 is added to compare with
    // screen positions.
    EXPECT_EQ(g.x1, 100 + a.column_left[0]);
    EXPECT_EQ(g.y1, 100 + a.row_top[line]);
    EXPECT_EQ(g.y2, 100 + a.row_bottom[line]);
  }
}

TEST_P(AreaDrawingTest, LinesWhoseGridRowLiesOutsideTheTablesAreNeitherPlacedNorDrawn) {
  // Lines numbered from 10 with 30 rows: the grid rows run from 10 to 39.
  const int16_t index =
      display().add_area(0, 0, 600, 790, 1, nullptr, 30, nullptr, area_no_margin, 0, -1);
  for (int line = 10; line < 40; ++line) add_button(0, 0, 0, 0, "", index, line);
  area(index).init_area();
  area(index).draw_area(0);
  const AREA& a = area(index);
  EXPECT_EQ(display().guios[a.guios[19]].y1, a.row_top[29]);
  EXPECT_EQ(display().guios[a.guios[20]].y1, 0);
  EXPECT_FALSE(display().guios[a.guios[20]].saved_background);
}

TEST_P(AreaDrawingTest, ScrollBarShowsArrowsTrackAndThumbWhereTheyBelong) {
  // A navy ground lets the darkened track be told from both the untouched ground and the grey
  // thumb.
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  const int16_t index = scrolling_area(10);
  area(index).draw_area(0);
  const ScrollBar& bar = area(index).bar;
  // The up arrow's tip in the middle of its box, the down arrow's tip below its base.
  EXPECT_EQ(back().pixel(bar.x1 + 6 + 3, bar.top + 8), colour_black);
  // The up arrow widens downwards: at its top row only the middle is black, and three rows lower
  // the black reaches the left end of the base. The down arrow is checked the other way round.
  EXPECT_EQ(back().pixel(bar.x1 + 6, bar.top + 8 + 3), colour_black);
  EXPECT_NE(back().pixel(bar.x1 + 6, bar.top + 8), colour_black);
  // The down arrow's box begins on the pixel just below the track.
  const int down_top = bar.track_bottom + 1;
  EXPECT_EQ(back().pixel(bar.x1 + 6, down_top + 8), colour_black);
  EXPECT_EQ(back().pixel(bar.x1 + 6 + 3, down_top + 8 + 3), colour_black);
  EXPECT_NE(back().pixel(bar.x1 + 6, down_top + 8 + 3), colour_black);
  // The thumb is grey in its middle; the track around it is darkened.
  const int middle = (bar.x1 + bar.x2) / 2;
  EXPECT_EQ(back().pixel(middle, (bar.thumb_top + bar.thumb_bottom) / 2), colour_grey);
  // Five pixels under the thumb is track, and being neither grey nor navy shows that it was
  // darkened rather than left out or covered.
  EXPECT_NE(back().pixel(middle, bar.thumb_bottom + 5), colour_grey);
  EXPECT_NE(back().pixel(middle, bar.thumb_bottom + 5), colour_navy);
}

TEST_P(AreaDrawingTest, APressedArrowMovesTwoPixelsRightAndDown) {
  const int16_t index = scrolling_area(10);
  AREA& a = area(index);
  // Set directly instead of through a click, so only the drawing is tested. The tip moves from (9,
  // 8) to (11, 10) within the arrow's box, and its old place must be free.
  a.pressed = arrow_up;
  a.draw_area(0);
  EXPECT_EQ(back().pixel(a.bar.x1 + 6 + 3 + 2, a.bar.top + 8 + 2), colour_black);
  EXPECT_NE(back().pixel(a.bar.x1 + 6 + 3, a.bar.top + 8), colour_black);
}

TEST_P(AreaDrawingTest, ScrollingMovesTheTopLineAndStopsAtTheEnds) {
  const int16_t index = scrolling_area(10);
  AREA& a = area(index);
  a.draw_area(0);
  struct Step {
    int lines;
    int16_t top;
    int scrolled_off_notes;
  };
  // The steps add up. From 0 the top goes to 2, stays, and drops to 1. Then 50 more stops at 9,
  // the last of ten lines, not at the last full page. Back 4 gives 5, and back 20 stops at 0. The
  // last number is the running total of notes in the log, which grows only when a step is cut
  // short. The host hears of every step, even the one of 0 lines.
  const Step steps[] = {{2, 2, 0}, {0, 2, 0}, {-1, 1, 0}, {50, 9, 1}, {-4, 5, 1}, {-20, 0, 2}};
  for (const Step& step : steps) {
    a.scroll_area(step.lines);
    EXPECT_EQ(a.top_line(), step.top) << step.lines;
    EXPECT_EQ(host_.scrolls.back().area, index);
    EXPECT_EQ(host_.scrolls.back().top_row, step.top);
    EXPECT_EQ(log_lines_ending("AREA::scroll_area() : Scrolled off area"), step.scrolled_off_notes);
  }
  EXPECT_EQ(shown_rows(a), (std::vector<int16_t>{0, 1, 2, 3, 4}));
}

TEST_P(AreaDrawingTest, ScrollingUpLandsOnTheFirstGuioOfALine) {
  const int16_t index = display().add_area(100, 100, 399, 299, 2, nullptr, 2, nullptr, 0, 0, -1);
  for (int line = 0; line < 6; ++line) {
    add_button(0, 0, 0, 0, "", index, line, 0);
    add_button(0, 0, 0, 0, "", index, line, 1);
  }
  AREA& a = area(index);
  a.init_area();
  a.scroll_area(3);
  EXPECT_EQ(a.top_guio, 6);
  a.scroll_area(-1);
  EXPECT_EQ(a.top_guio, 4);
}

// With no rows there is nothing to move through, so the call leaves a note in the log and the host
// is not told of a scroll.
TEST_P(AreaDrawingTest, AnAreaWithoutRowsHasNothingToScroll) {
  const int16_t index = display().add_area(0, 0, 50, 50, 1, nullptr, 0, nullptr, 0, 0, -1);
  area(index).init_area();
  area(index).scroll_area(1);
  EXPECT_EQ(log_lines_ending("scroll_area() : no scrolling is required"), 1);
  EXPECT_TRUE(host_.scrolls.empty());
}

// The limits follow from a space of 800 x 600: an area 100 wide and 50 high can start no further
// than 700, 550. Each direction that has to be held back shows a box of its own, so (900, 20)
// gives one and (900, 900) gives two.
TEST_P(AreaDrawingTest, MovingStaysOnTheMenuSpaceAndSaysWhenItCannot) {
  struct Case {
    int x, y;
    int x1, y1;
    int boxes;
  };
  // An area 100 x 50 at (10, 10).
  const Case cases[] = {
      {300, 200, 300, 200, 0}, {900, 20, 700, 20, 1}, {-5, -5, 0, 0, 2},
      {900, 900, 700, 550, 2}, {10, 10, 10, 10, 0},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the number of boxes belongs to that move alone.
    shown_boxes().clear();
    const int16_t index = display().add_area(10, 10, 109, 59, 1, nullptr, 1, nullptr, 0, 0, -1);
    area(index).move_area(c.x, c.y);
    EXPECT_EQ(area(index).x1, c.x1) << c.x << "," << c.y;
    EXPECT_EQ(area(index).y1, c.y1) << c.x << "," << c.y;
    // The width must survive the move: from 10 to 109 the edges are 99 apart.
    EXPECT_EQ(area(index).x2 - area(index).x1, 99);
    EXPECT_EQ(shown_boxes().size(), size_t(c.boxes)) << c.x << "," << c.y;
  }
  // Counted over all the cases, and only the last one asks for the place the area already has.
  EXPECT_EQ(log_lines_ending("move_area() : no movement is required"), 1);
}

}  // namespace
