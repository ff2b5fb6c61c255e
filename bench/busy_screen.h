#pragma once
// A busy screen for the screen benchmarks, as a large editor screen would be: a bar of menu
// titles and tool buttons along the top, and 46 tiles below it (grids of buttons, lists and
// tables with more lines than rows, forms with edit boxes), 50 areas and 600 guios in all, on
// the bundled background picture, with a screen host installed. Start the graphics first.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"

namespace bench {

// A screen manager that shows one display and runs.
class BenchScreenHost : public ScreenHost {
 public:
  BenchScreenHost(DISPLAY* display, std::string background)
      : display_(display), background_(std::move(background)) {}

  const char* background_name() const override { return background_.c_str(); }
  DISPLAY* current_player_display() override { return display_; }
  void area_scrolled(int16_t, int32_t) override {}
  bool is_running() const override { return true; }
  DISPLAY* local_display() override { return display_; }
  int set_current_player(int) override { return 0; }
  void set_background_name(const char* name) override { background_ = name ? name : ""; }
  void record_scroll_change(int, int16_t, int32_t) override {}

 private:
  DISPLAY* display_;
  std::string background_;
};

class BusyScreen {
 public:
  static constexpr int edit_box_count = 40;
  static constexpr int edit_box_length = 24;

  // Builds the screen on a display of its own, installs its host and draws it once.
  BusyScreen();
  // Builds the screen into `display` (cleared first) as a screen's set-up does, under the host
  // installed already; draws nothing.
  explicit BusyScreen(DISPLAY& display);
  ~BusyScreen();
  BusyScreen(const BusyScreen&) = delete;
  BusyScreen& operator=(const BusyScreen&) = delete;

  DISPLAY& display() { return *display_; }
  // A button in a grid near the middle of the screen.
  int16_t resting_button() const { return resting_button_; }
  int16_t dragged_tool() const { return dragged_tool_; }

 private:
  enum class TileKind { grid, list, form, table };

  void add_top_bar();
  void add_menu(int16_t title, int items, uint32_t flags, bool with_submenu);
  void add_tile(int tile, TileKind kind);
  void add_grid(int x1, int y1, int x2, int y2);
  void add_list(int x1, int y1, int x2, int y2);
  void add_form(int x1, int y1, int x2, int y2);
  void add_table(int x1, int y1, int x2, int y2);
  // A clickable button with a text, in `area` (-1: on the screen itself).
  int16_t add_button(int x1, int y1, int x2, int y2, int column, int row, const char* text,
                     int16_t area, int room);
  // The next of the seven bundled fonts whose lines fit `room` pixels, so that every font
  // that fits somewhere is drawn.
  int16_t next_font(int room);

  void build();

  std::unique_ptr<DISPLAY> own_display_;
  DISPLAY* display_ = nullptr;
  std::unique_ptr<BenchScreenHost> host_;
  // The edit boxes write their texts here; each holds the box's maximum length and a zero.
  std::array<std::array<char, edit_box_length + 1>, edit_box_count> edit_texts_{};
  int edit_boxes_ = 0;
  int16_t resting_button_ = no_object;
  int16_t dragged_tool_ = no_object;
  int font_turn_ = 0;
  int label_number_ = 0;
};

}  // namespace bench
