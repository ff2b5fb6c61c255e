/*
 * Gives screen tests a ready display and a host that returns preset answers and records what it is
 * told. SetUp runs the base fixture first, then routes failure boxes to a list, starts the
 * graphics, empties the picture cache and installs the host; the display is built last and lent to
 * the host. TearDown drops the display while the host is still installed, then undoes the rest.
 * Tests act on the display and read back pixels, log lines, boxes and the host's scroll records.
 */
#pragma once
// Screen tests run a display on the null back end with the graphics started, boxes recorded
// instead of shown, and a screen host whose answers each test sets.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"
#include "framework/screens/picture_cache.h"
#include "framework/screens/screen_host.h"
#include "framework/support/failure_reports.h"
#include "tests/framework/graphics/graphics_fixture.h"

// A screen manager stand-in.
class FakeScreenHost : public ScreenHost {
 public:
  struct Scroll {
    int16_t area;
    int32_t top_row;
  };

  std::string background;
  DISPLAY* player_display = nullptr;
  bool running = false;
  std::vector<Scroll> scrolls;

  const char* background_name() const override { return background.c_str(); }
  DISPLAY* current_player_display() override { return player_display; }
  void area_scrolled(int16_t area, int32_t top_row) override { scrolls.push_back({area, top_row}); }
  bool is_running() const override { return running; }
  DISPLAY* local_display() override { return player_display; }
  // Hands back the player that was current before, so a caller can restore it with a second call.
  int set_current_player(int player) override {
    const int previous = current_player;
    current_player = player;
    return previous;
  }

  void set_background_name(const char* name) override { background = name ? name : ""; }
  void record_scroll_change(int player, int16_t area, int32_t line) override {
    recorded_scrolls.push_back({player, area, line});
  }

  struct RecordedScroll {
    int player;
    int16_t area;
    int32_t line;
  };
  int current_player = 0;
  std::vector<RecordedScroll> recorded_scrolls;
};

inline std::vector<std::string>& shown_boxes() {
  // Static because the handler installed in SetUp is a lambda without captures and cannot reach
  // the fixture. The list outlives a test, so SetUp clears it.
  static std::vector<std::string> boxes;
  return boxes;
}

class ScreensTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    shown_boxes().clear();
    set_failure_handlers({[](const char* title, const char* text) {
                            shown_boxes().push_back(std::string(title) + ": " + text);
                          },
                          nullptr, nullptr});
    ASSERT_EQ(start(), 1);
    reset_picture_cache();
    set_screen_host(&host_);
    display_ = std::make_unique<DISPLAY>(0);
    host_.player_display = display_.get();
  }

  void TearDown() override {
    display_.reset();
    set_screen_host(nullptr);
    reset_picture_cache();
    set_failure_handlers({});
    GraphicsTest::TearDown();
  }

  // The log lines that end with `text`.
  int log_lines_ending(const std::string& text) const {
    int count = 0;
    // The last character of a log line, its line end, is left out of the comparison: "abc" matches
    // a line "xabc" plus one closing character, and a line must be at least one longer than the
    // text.
    for (const std::string& line : log())
      if (line.size() >= text.size() + 1 &&
          line.compare(line.size() - text.size() - 1, text.size(), text) == 0)
        ++count;
    return count;
  }

  // A plain guio on the screen or in an area.
  int16_t add_button(int x1, int y1, int x2, int y2, const char* text = "", int16_t area = -1,
                     int row = 0, int column = 0, uint32_t flags = guio_clickable,
                     uint32_t style = 0x30) {
    // add_guio takes the column before the row, the reverse of this helper's parameters.
    return display_->add_guio(flags, x1, y1, x2, y2, column, row, style, colour_grey, colour_red, 0,
                              1, colour_black, text, 0, 1, 0, area);
  }

  // Whether the 1280 x 800 picture of the back surface is all `colour`.
  bool picture_is_all(uint16_t colour) const {
    // The corners are inclusive, so 0 to 1279 by 0 to 799 must yield 1280 * 800 = 1024000 matching
    // points.
    return points_in({0, 0, 1279, 799}, colour).size() == size_t{1280} * 800;
  }

  DISPLAY& display() { return *display_; }

  // The bytes of the creation log's message.
  static std::vector<uint8_t> creation_log_bytes() {
    const auto message = creation_log().message();
    return {message.begin(), message.end()};
  }

  FakeScreenHost host_;
  std::unique_ptr<DISPLAY> display_;
};

#define INSTANTIATE_SCREENS_TEST(suite)                                                     \
  INSTANTIATE_TEST_SUITE_P(Layouts, suite, testing::Values(Layout::rgb565, Layout::rgb555), \
                           layout_name)
