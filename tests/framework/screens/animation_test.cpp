// Alternating texts swap once a second and flashing guios swap their colours every 100 ms.

#include "tests/framework/screens/screens_fixture.h"

namespace {

class AnimationTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    host_.background = "";
  }
  // The box is red with yellow text and covers x 100 to 300 and y 100 to 130, so the point (150,
  // 115) read by the tests lies inside it.
  int16_t add_animated(uint32_t flags, const char* text) {
    return display().add_guio(flags, 100, 100, 300, 130, 0, 0, 0x10, colour_red, colour_red, 0, 1,
                              colour_yellow, text, 0, 0, 0, -1);
  }
  // The time is set by hand and monitor() is run once, so the animations depend on no real clock
  // and a test can land just before or exactly on a swap.
  void step_at(int milliseconds) {
    input_state.last_message_time = milliseconds;
    display().monitor();
  }
  const GUIO& guio(int16_t index) { return display().guios[index]; }
};
INSTANTIATE_SCREENS_TEST(AnimationTest);

// The cases run in order on one screen, each starting from the text the last one left. At 1999
// only 999 ms have passed since the swap at 1000, so nothing changes. At 500 the counter is behind
// the 2000 of the last swap, which counts as due. A text without the \x01 separator has no second
// part and stays as it is.
TEST_P(AnimationTest, AlternatingTextsSwapTheirPartsOnceASecond) {
  const int16_t both = add_animated(guio_alternating_text, "one\x01two");
  const int16_t single = add_animated(guio_alternating_text, "only");
  display().display_screen(-1, -1, -1, -1);
  struct Case {
    int time;
    const char* text;
  };
  // The clock also fires when the millisecond counter goes backwards.
  const Case cases[] = {{999, "one\x01two"},
                        {1000, "two\x01one"},
                        {1999, "two\x01one"},
                        {2000, "one\x01two"},
                        {500, "two\x01one"}};
  for (const Case& c : cases) {
    step_at(c.time);
    EXPECT_STREQ(guio(both).text, c.text) << c.time;
  }
  EXPECT_STREQ(guio(single).text, "only");
}

// The text is empty, so the pixel read shows the box's own colour. At 99 ms nothing happens, at
// 100 the box and text colours change places, and at 200 they change back. The pixel is read from
// the front surface, so the redraw must have reached the screen too.
TEST_P(AnimationTest, FlashingGuiosSwapTheirColoursEvery100Milliseconds) {
  const int16_t flashing = add_animated(guio_flashing, "");
  display().display_screen(-1, -1, -1, -1);
  EXPECT_EQ(front().pixel(150, 115), colour_red);
  step_at(99);
  EXPECT_EQ(guio(flashing).colour, colour_red);
  step_at(100);
  EXPECT_EQ(guio(flashing).colour, colour_yellow);
  EXPECT_EQ(guio(flashing).text_colour, colour_red);
  EXPECT_EQ(front().pixel(150, 115), colour_yellow);
  step_at(200);
  EXPECT_EQ(front().pixel(150, 115), colour_red);
}

TEST_P(AnimationTest, AFlashingGuioStaysUnderTheMenuThatCoversIt) {
  const int16_t title = add_button(90, 60, 140, 90, "Menu");
  const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, area_drop_down,
                                          colour_grey, title);
  display().add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x10, colour_navy, colour_navy, 0, 1,
                     colour_black, "Item", 0, 1, 0, menu);
  add_animated(guio_flashing, "");  // drawn after the title, under the menu once it opens
  display().display_screen(-1, -1, -1, -1);
  display().areas[menu].open_menu();
  const AREA& opened = display().areas[menu];
  // The flashing box begins at y 100, so the menu has to open this high for the two to overlap
  // near the point read below.
  ASSERT_LE(opened.y1, 110);
  const int x = opened.x1 + 20, y = 105;
  EXPECT_EQ(front().pixel(x, y), colour_navy);
  step_at(100);
  EXPECT_EQ(front().pixel(x, y), colour_navy);
  // At x 280 this point is still inside the flashing box but clear of the menu, which proves that
  // the flash did take place and was only held back where the menu lies.
  EXPECT_EQ(front().pixel(280, 120), colour_yellow);  // the part the menu leaves free flashes
}

TEST_P(AnimationTest, ATypedCharacterOutlivesTheRedrawOfAnAnimation) {
  char buffer[16] = "";
  const int16_t box =
      display().add_guio(guio_edit_box | guio_start_editing, 100, 200, 400, 230, 0, 0, 0x30,
                         colour_grey, colour_grey, 0, 1, colour_black, buffer, 10, 0, 0, -1);
  add_animated(guio_alternating_text, "one\x01two");
  display().display_screen(-1, -1, -1, -1);
  // The key is waiting when the clock reaches 1000, so a single monitor() pass has both a text
  // swap to draw and a character to take in. The redraw must not lose the key or reset the cursor.
  input_state.last_char = 'k';
  step_at(1000);
  EXPECT_STREQ(buffer, "k");
  EXPECT_EQ(display().guios[box].cursor, 1);
}

}  // namespace
