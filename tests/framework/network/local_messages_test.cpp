// The messages with which the screen manager changes the local screen: status, text change,
// redisplay, scroll change and the other change elements.

#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/colours.h"
#include "framework/graphics/cursor.h"
#include "tests/framework/network/stream_fixture.h"

namespace {

// The tests build a request in the one message_ buffer and pass it straight to the display under
// test, with no transport in between. Where pixels matter, a test copies the front surface first
// and compares afterwards, since drawing overwrites what was there.
class LocalMessagesTest : public StreamTest {
 protected:
  NETWORK_MSG message_{screen_buffer_capacity};

  int16_t hand_over() { return receive_message(display(), message_, 0); }

  // Whether the front surface shows the same as `before` inside the guio.
  bool guio_unchanged(const GUIO& guio, const std::vector<uint16_t>& before) const {
    // Both corners belong to the guio, hence <= on each axis. `before` must come from
    // front_pixels(), whose rows are 1280 pixels wide: pixel (300, 140) is found at 140 * 1280 +
    // 300 = 179500.
    for (int y = guio.y1; y <= guio.y2; ++y)
      for (int x = guio.x1; x <= guio.x2; ++x)
        if (front().pixel(x, y) != before[size_t(y) * 1280 + x]) return false;
    return true;
  }
  std::vector<uint16_t> front_pixels() const {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 1280; ++x) pixels.push_back(front().pixel(x, y));
    return pixels;
  }
};

TEST_P(LocalMessagesTest, StatusShowsAProgressBarAndKeepsTheBusyCursorWhileTheManagerRuns) {
  add_button(100, 100, 300, 140, "Go");
  display().display_screen(-1, -1, -1, -1);
  // Set by hand, so that the check for 0 below proves that the status message cleared it.
  display().complete = 1;
  const std::vector<uint16_t> before = front_pixels();
  host_.running = true;

  build_status_message(message_, 3, 10, "Saving the picture");
  EXPECT_EQ(hand_over(), received_nothing);

  EXPECT_EQ(current_cursor_kind, cursor_busy);
  EXPECT_EQ(display().complete, 0);
  EXPECT_NE(front_pixels(), before) << "no progress bar was shown";
}

TEST_P(LocalMessagesTest, StatusLeavesTheCursorAloneWithoutARunningManager) {
  set_cursor(cursor_normal);
  build_status_message(message_, 1, 2, "Loading");
  hand_over();
  EXPECT_EQ(current_cursor_kind, cursor_normal);
}

TEST_P(LocalMessagesTest, TextChangeWaitsForTheRedisplayToBeDrawn) {
  const int16_t guio = add_button(100, 100, 300, 140, "Cancel");
  // The screen has to be drawn once before the messages come, because a redisplay draws nothing on
  // a screen that was not yet shown.
  display().display_screen(-1, -1, -1, -1);
  const std::vector<uint16_t> before = front_pixels();

  build_text_change(message_, guio, "Ok");
  hand_over();
  EXPECT_STREQ(display().guios[guio].text, "Ok");
  // At this point the new text is stored while the pixels are still the old ones: a text change
  // alone does not draw.
  EXPECT_TRUE(guio_unchanged(display().guios[guio], before));

  build_redisplay(message_);
  hand_over();
  EXPECT_FALSE(guio_unchanged(display().guios[guio], before));
  EXPECT_EQ(display().complete, 1);
}

TEST_P(LocalMessagesTest, TextChangeKeepsWhatAGuioHolds) {
  const int16_t guio = add_button(100, 100, 300, 140, "Cancel");
  // 400 characters are more than the guio's text takes; the first 255 are kept and the rest is
  // dropped.
  build_text_change(message_, guio, std::string(400, 'x').c_str());
  hand_over();
  EXPECT_EQ(std::string(display().guios[guio].text), std::string(255, 'x'));
}

TEST_P(LocalMessagesTest, RedisplayClearsTheDarkeningAndDrawsOnlyADrawnScreen) {
  add_button(100, 100, 300, 140, "Go");
  display().darkened = 1;
  // No display_screen() came before, so drawn is still 0. The redisplay has to leave it so, yet
  // clear the darkening.
  build_redisplay(message_);
  hand_over();
  EXPECT_EQ(display().darkened, 0);
  EXPECT_EQ(display().drawn, 0) << "a screen not yet shown is not drawn by a redisplay";
}

TEST_P(LocalMessagesTest, ScrollChangeIsRecordedForThePlayer) {
  const int16_t area =
      display().add_area(10, 10, 200, 200, 1, nullptr, 3, nullptr, 0, colour_grey, no_object);
  build_scroll_change(message_, area, 7);
  // Handed in as player 1, so that the recorded entry shows the player of this call and not a
  // fixed 0.
  EXPECT_EQ(receive_message(display(), message_, 1), received_nothing);
  ASSERT_EQ(host_.recorded_scrolls.size(), 1u);
  EXPECT_EQ(host_.recorded_scrolls[0].player, 1);
  EXPECT_EQ(host_.recorded_scrolls[0].area, area);
  EXPECT_EQ(host_.recorded_scrolls[0].line, 7);
}

// Each element of a change request sets its field, colours unchanged on the local path.
TEST_P(LocalMessagesTest, ChangeElementsSetTheirFields) {
  const int16_t guio = add_button(100, 100, 300, 140, "Go");
  struct Case {
    Bytes value;
    int element;
    std::function<bool(const GUIO&)> holds;
  };
  const Case cases[] = {
      {Bytes().i32(0x2002), element_flags, [](const GUIO& g) { return g.flags == 0x2002; }},
      {Bytes().i16(5).i16(6).i16(50).i16(60), element_rectangle,
       [](const GUIO& g) {
         // The rectangle element sets the corners in use and the wanted ones together; the wanted
         // ones are sampled at x1 and y2.
         return g.x1 == 5 && g.y1 == 6 && g.x2 == 50 && g.y2 == 60 && g.wanted_x1 == 5 &&
                g.wanted_y2 == 60;
       }},
      {Bytes().i32(0x40), element_style, [](const GUIO& g) { return g.style == 0x40; }},
      {Bytes().i16(0x1234), element_colour, [](const GUIO& g) { return g.colour == 0x1234; }},
      {Bytes().i16(0x0F0F), element_highlight_colour,
       [](const GUIO& g) { return g.highlight_colour == 0x0F0F; }},
      {Bytes().i32(0x41), element_text_format, [](const GUIO& g) { return g.text_format == 0x41; }},
      {Bytes().u8(3), element_font, [](const GUIO& g) { return g.font == 3; }},
      {Bytes().i16(0x7777), element_text_colour,
       [](const GUIO& g) { return g.text_colour == 0x7777; }},
      {Bytes().i32(-9), element_action, [](const GUIO& g) { return g.action == -9; }},
      {Bytes().i32(77), element_user_data, [](const GUIO& g) { return g.user_data == 77; }},
  };
  // All cases run on the same guio, so earlier changes stay in place; each check therefore looks
  // at nothing but the fields of its own element.
  for (const Case& c : cases) {
    Bytes message;
    message.u8(message_change).i16(guio).u8(c.element);
    for (uint8_t byte : c.value.bytes()) message.u8(byte);
    deliver(display(), message, 0);
    EXPECT_TRUE(c.holds(display().guios[guio])) << "element " << c.element;
  }
}

TEST_P(LocalMessagesTest, UnknownElementIsReported) {
  const int16_t guio = add_button(100, 100, 300, 140, "Go");
  deliver(display(), Bytes().u8(message_change).i16(guio).u8(11).i32(0), 0);
  EXPECT_EQ(log_lines_ending("DIPLAY::receive() : Unknown guio element on change request"), 1);
}

TEST_P(LocalMessagesTest, ChangesWaitUntilEveryAnnouncedPartIsBuilt) {
  const int16_t guio = add_button(100, 100, 300, 140, "Go");
  // One guio is built but two are announced, so the display counts as incomplete and has to turn
  // down both requests.
  display().expected_guios = 2;

  build_text_change(message_, guio, "Ok");
  hand_over();
  build_redisplay(message_);
  // Cleared just before the redisplay is handed over: one that went through would set it to 1, as
  // TextChangeWaitsForTheRedisplayToBeDrawn shows.
  display().complete = 0;
  hand_over();

  EXPECT_STREQ(display().guios[guio].text, "Go");
  EXPECT_EQ(display().complete, 0);
  EXPECT_TRUE(log_has("trying to do a change before we've got all our bits\nCALL VARN NOW !!!"));
  EXPECT_TRUE(log_has("trying to do a redisplay before we've got all our bits\nCALL VARN NOW !!!"));
}

// The TEST_P bodies above are patterns; without this instantiation none of them would run.
INSTANTIATE_SCREENS_TEST(LocalMessagesTest);

}  // namespace
