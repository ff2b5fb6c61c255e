// Pressing and dragging an area's scroll bar.

#include "tests/framework/screens/screens_fixture.h"

namespace {

class ScrollBarInputTest : public ScreensTest {
 protected:
  // An area of 5 rows with lines 0..9: its bar runs from y 108 to 291, its track from 128 to
  // 271, and its thumb is 72 high over a range of 5 lines.
  void SetUp() override {
    ScreensTest::SetUp();
    host_.background = "";
    list_ = display().add_area(100, 100, 399, 299, 1, nullptr, 5, nullptr, 0x20, colour_navy, -1);
    for (int line = 0; line < 10; ++line) add_button(0, 0, 0, 0, "line", list_, line);
    display().display_screen(-1, -1, -1, -1);
  }

  AREA& list() { return display().areas[list_]; }
  static void press(int x, int y) {
    input_state.mouse_x = x;
    input_state.mouse_y = y;
    input_state.left_button_down = 1;
  }
  int top_row() { return display().guios[list().guios[list().top_guio]].row; }

  int16_t list_ = -1;
  static constexpr int bar_x = 387;
};
INSTANTIATE_SCREENS_TEST(ScrollBarInputTest);

TEST_P(ScrollBarInputTest, ArrowsStepALineAndTheTrackAPage) {
  struct Case {
    int y;         // where the press lands
    int position;  // the position after it
    uint8_t pressed;
    int scrolled;  // what update_scrollbar says
  };
  const Case cases[] = {
      {110, 0, arrow_up, 0},    // already at the top
      {285, 1, arrow_down, 1},  // the down arrow
      {285, 2, arrow_down, 1},
      {265, 5, arrow_none, 1},  // the track below the thumb: a page, up to the range
      {291, 5, arrow_down, 0},  // nothing more below
      {130, 0, arrow_none, 1},  // the track above the thumb: a page back
  };
  for (const Case& c : cases) {
    input_state.left_button_down = 0;
    display().update_scrollbar(list_);
    press(bar_x, c.y);
    EXPECT_EQ(display().update_scrollbar(list_), c.scrolled) << c.y;
    EXPECT_EQ(list().bar.position, c.position) << c.y;
    EXPECT_EQ(list().pressed, c.pressed) << c.y;
    EXPECT_EQ(top_row(), c.position) << c.y;
    EXPECT_EQ(list().bar.thumb_top, 72 * c.position / 5 + 128) << c.y;
  }
  input_state.left_button_down = 0;
  display().update_scrollbar(list_);
  EXPECT_EQ(list().pressed, arrow_none);
  ASSERT_FALSE(host_.scrolls.empty());
  EXPECT_EQ(host_.scrolls.back().area, list_);
  EXPECT_EQ(host_.scrolls.back().top_row, 0);
}

TEST_P(ScrollBarInputTest, AHeldArrowStepsAtOnceThenAfterAPauseAtASteadyPace) {
  struct Step {
    int time;
    int position;
  };
  // However often the loop asks, a held arrow steps at 0, after 400 ms, then every 60 ms.
  const Step steps[] = {{1000, 1}, {1010, 1}, {1399, 1}, {1400, 2}, {1420, 2},
                        {1460, 3}, {1519, 3}, {1520, 4}, {1580, 5}, {1640, 5}};
  for (const Step s : steps) {
    input_state.last_message_time = s.time;
    press(bar_x, 285);
    display().update_scrollbar(list_);
    EXPECT_EQ(list().bar.position, s.position) << s.time;
    EXPECT_EQ(list().pressed, arrow_down) << s.time;
  }
  // Let go and press again: a step at once.
  input_state.left_button_down = 0;
  display().update_scrollbar(list_);
  press(bar_x, 110);
  display().update_scrollbar(list_);
  EXPECT_EQ(list().bar.position, 4);
}

TEST_P(ScrollBarInputTest, TheThumbFollowsThePointerWithinTheTrack) {
  press(bar_x, 140);  // on the thumb
  EXPECT_EQ(display().monitor(), -1);
  ASSERT_EQ(display().monitor_mode, monitor_drag_scrollbar);
  EXPECT_EQ(display().drag_area, list_);

  input_state.mouse_y = 176;
  display().monitor();
  EXPECT_EQ(list().bar.thumb_top, 164);
  EXPECT_EQ(list().bar.position, 36 * 5 / 72);
  EXPECT_EQ(top_row(), 2);

  input_state.mouse_y = 700;  // far below: the thumb stops at the track's bottom
  display().monitor();
  EXPECT_EQ(list().bar.thumb_bottom, 271);
  EXPECT_EQ(list().bar.position, 5);
  EXPECT_EQ(top_row(), 5);
  // The thumb is drawn where it now is.
  EXPECT_EQ(back().pixel(bar_x, 230), colour_grey);
  EXPECT_NE(back().pixel(bar_x, 150), colour_grey);

  input_state.left_button_down = 0;
  display().monitor();
  EXPECT_EQ(display().monitor_mode, monitor_normal);
}

}  // namespace
