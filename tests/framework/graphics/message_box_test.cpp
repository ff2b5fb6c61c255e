#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/pixel_format.h"
#include "framework/language/language.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

// The box driven as a user would: queued input reaches a window procedure that keeps the input
// state, through the pump that the box runs.
class MessageBoxTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    set_main_window_procedure(window_procedure);  // the window is made with it
    ASSERT_EQ(start(), 1);
    select_language_without_texts(language_english);
    video_->pretend_viewer(true);
    current = this;
    GraphicsCallbacks callbacks;
    callbacks.process_messages = pump;
    // The real one never returns; this one lets the box close so that the test can go on.
    callbacks.quit_program = [] {
      ++current->quits_;
      input_state.last_key = platform::vk::return_key;
    };
    set_graphics_callbacks(callbacks);
    system_initialised = 1;
    draw_rectangle(0, 0, 1279, 801, 0, make_colour(0, 128, 0));
    blit_to_front(0, 0, 1279, 801);
  }
  void TearDown() override {
    set_graphics_callbacks({});
    set_main_window_procedure(nullptr);
    system_initialised = 0;
    select_language_without_texts(-1);
    GraphicsTest::TearDown();
  }

  static int64_t window_procedure(const platform::Message& m) {
    namespace msg = platform::msg;
    if (m.message == msg::mouse_move) {
      input_state.mouse_x = platform::position_x(m.lparam);
      input_state.mouse_y = platform::position_y(m.lparam);
    }
    if (m.message == msg::left_button_down) input_state.left_button_down = 1;
    if (m.message == msg::left_button_up) input_state.left_button_down = 0;
    if (m.message == msg::key_down) input_state.last_key = static_cast<int>(m.wparam);
    if (m.message == msg::paint) {  // something else draws over the screen meanwhile
      draw_rectangle(0, 0, 1279, 801, 0, colour_red);
      blit_to_front(0, 0, 1279, 801);
    }
    return 0;
  }

  // One message per pass, as input arrives over time; a box still open when the script has run
  // out is closed with Return, and the test learns of it.
  static void pump() {
    platform::Video& video = platform::video();
    if (video.peek_message()) {
      video.dispatch_message(video.get_message());
    } else if (++current->idle_passes_ > 50) {
      current->ran_out_ = true;
      input_state.last_key = platform::vk::return_key;
    }
  }

  void script(const std::string& input) { ASSERT_TRUE(video_->queue_script(input, nullptr)); }

  static inline MessageBoxTest* current = nullptr;
  int quits_ = 0;
  int idle_passes_ = 0;
  bool ran_out_ = false;
};

TEST_P(MessageBoxTest, AShortMessageGetsTheNarrowestBoxInTheMiddle) {
  int x1 = 0, x2 = 0;
  message_box_columns("Saved", &x1, &x2);
  EXPECT_EQ(x1, 540);
  EXPECT_EQ(x2, 739);
  message_box_columns(std::string(300, 'W').c_str(), &x1, &x2);
  EXPECT_EQ(x1, 239);
  EXPECT_EQ(x2, 1040);
}

TEST_P(MessageBoxTest, OkClosesTheBoxAndTheScreenComesBack) {
  const uint16_t green = front().pixel(600, 300);
  const int kind_before = current_cursor_kind;
  std::vector<uint16_t> seen;
  video_->watch_front(
      [&seen](const platform::MemorySurface& f) { seen.push_back(f.pixel(545, 250)); });
  // "Ok" alone: b = 540 + (200 - 75) / 2 = 602, rows 318 to 342.
  script("move 610 330\nleft-down\nleft-up\n");
  message_box("Info", "Saved");
  EXPECT_FALSE(ran_out_);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), colour_navy);  // the title bar was shown
  EXPECT_EQ(front().pixel(600, 300), green);
  EXPECT_EQ(front().pixel(545, 250), green);
  EXPECT_EQ(current_cursor_kind, kind_before);  // the pointer is put back as it was
}

TEST_P(MessageBoxTest, ReleasingAwayFromOkLeavesTheBoxOpen) {
  script("move 610 330\nleft-down\nmove 100 100\nleft-up\n");
  message_box("Info", "Saved");
  EXPECT_TRUE(ran_out_);  // only the Return that the test sent closed it
}

TEST_P(MessageBoxTest, ReturnClosesEvenWhenPressedBeforeTheBoxOpened) {
  input_state.last_key = platform::vk::return_key;
  message_box("Info", "Saved");
  EXPECT_FALSE(ran_out_);
  EXPECT_EQ(input_state.last_key, 0);
}

TEST_P(MessageBoxTest, QuitEndsTheProgram) {
  // With Quit: b = 540 + (200 - 140) / 2 = 570; Quit from 655 to 729.
  script("move 700 330\nleft-down\nleft-up\n");
  message_box("Fatal", "Out of memory", 1);
  EXPECT_EQ(quits_, 1);
}

TEST_P(MessageBoxTest, TheBoxDrawsItselfAgainAfterARepaint) {
  script("paint\nkey 13\n");
  std::vector<uint16_t> seen;
  video_->watch_front(
      [&seen](const platform::MemorySurface& f) { seen.push_back(f.pixel(545, 250)); });
  message_box("Info", "Saved");
  // Box, the repaint over it, the box again, then the screen put back.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], colour_navy);
  EXPECT_EQ(seen[1], colour_red);
  EXPECT_EQ(seen[2], colour_navy);
}

TEST_P(MessageBoxTest, WithoutAViewerOrBeforeStartUpTheSystemBoxStandsIn) {
  video_->pretend_viewer(false);
  message_box("Info", "Saved");
  system_initialised = 0;
  video_->pretend_viewer(true);
  message_box("Error", "Too early");
  ASSERT_EQ(video_->boxes().size(), 2u);
  EXPECT_EQ(video_->boxes()[1].text, "Too early");
}

INSTANTIATE_TEST_SUITE_P(Layouts, MessageBoxTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
