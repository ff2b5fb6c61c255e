// Alternating texts swap once a second and flashing guios swap their colours every 100 ms.

#include "tests/framework/screens/screens_fixture.h"

namespace {

class AnimationTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    host_.background = "";
  }
  int16_t add_animated(uint32_t flags, const char* text) {
    return display().add_guio(flags, 100, 100, 300, 130, 0, 0, 0x10, colour_red, colour_red, 0, 1,
                              colour_yellow, text, 0, 0, 0, -1);
  }
  void step_at(int milliseconds) {
    input_state.last_message_time = milliseconds;
    display().monitor();
  }
  const GUIO& guio(int16_t index) { return display().guios[index]; }
};
INSTANTIATE_SCREENS_TEST(AnimationTest);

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

TEST_P(AnimationTest, ATypedCharacterOutlivesTheRedrawOfAnAnimation) {
  char buffer[16] = "";
  const int16_t box =
      display().add_guio(guio_edit_box | guio_start_editing, 100, 200, 400, 230, 0, 0, 0x30,
                         colour_grey, colour_grey, 0, 1, colour_black, buffer, 10, 0, 0, -1);
  add_animated(guio_alternating_text, "one\x01two");
  display().display_screen(-1, -1, -1, -1);
  input_state.last_char = 'k';
  step_at(1000);
  EXPECT_STREQ(buffer, "k");
  EXPECT_EQ(display().guios[box].cursor, 1);
}

}  // namespace
