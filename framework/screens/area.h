#pragma once
// An area: a rectangle of a screen that lays its guios out on a grid of up to 30 columns and 30
// rows, scrolls them with a scroll bar when there are more lines than rows, and draws a framed
// box behind them. The same record serves as a menu (an area owned by the guio that opens it)
// and as a bare grid of lines.

#include <array>
#include <cstdint>

#include "framework/graphics/region.h"
#include "framework/screens/pool_limits.h"

class GUIO;

// Area flags; the whole word is also the style of the area's framed box.
enum AreaFlag : uint32_t {
  area_no_margin = 0x1,
  area_small_margin = 0x10,  // vertical margin 2 instead of 8
  area_drop_down = 0x100,    // a menu that opens below or above its title
  area_grid_only = 0x80000,
  area_menu_left = 0x100000,
  area_menu_right = 0x200000,
  area_menu_bottom_aligned = 0x400000,
  area_menu_top_aligned = 0x800000,
};

// The scroll bar of an area, in screen pixels.
struct ScrollBar {
  int32_t x1 = 0;
  int32_t top = 0;
  int32_t x2 = 0;
  int32_t bottom = 0;
  int32_t track_top = 0;
  int32_t track_bottom = 0;
  int32_t range = 0;     // lines that can be scrolled past
  int32_t position = 0;  // lines scrolled past now
  int32_t thumb_height = 0;
  int32_t thumb_top = 0;
  int32_t thumb_bottom = 0;
};

enum ScrollArrow : uint8_t { arrow_none = 0, arrow_up = 1, arrow_down = 2 };

// The place where `add_area` asks an area to be, with its grid.
struct AreaRequest {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  uint8_t columns = 0;
  const uint8_t* column_weights = nullptr;  // null: equal columns
  uint8_t rows = 0;
  const uint8_t* row_weights = nullptr;
  uint32_t flags = 0;
  uint16_t colour = 0;
  int16_t owner = no_object;  // the guio whose menu this is
};

class AREA {
 public:
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t first_row = 0;  // smallest line number among the guios
  int32_t last_row = 0;   // largest line number among the guios
  uint32_t flags = 0;
  // Grid cell edges relative to x1 and y1.
  std::array<int32_t, grid_limit> column_left{};
  std::array<int32_t, grid_limit> row_top{};
  std::array<int32_t, grid_limit> column_right{};
  std::array<int32_t, grid_limit> row_bottom{};
  int32_t start_line = -1;  // line to show first once the scroll bar is set up
  // Under a menu: the whole rectangle; under a scrolling area: its content part.
  OwnedRegion saved_background;
  AREA* area_pool = nullptr;
  GUIO* guio_pool = nullptr;
  uint16_t colour = 0;
  int16_t owner = no_object;
  int16_t highlighted = no_object;
  std::array<int16_t, guio_pool_size> guios{};  // sorted by row
  int16_t index = no_object;
  int16_t guio_count = 0;
  int16_t top_guio = no_object;  // list position of the first guio shown; -1 before layout
  int16_t iterator = 0;
  ScrollBar bar;
  OwnedRegion bar_background;
  uint8_t pressed = arrow_none;
  uint8_t columns = 0;
  uint8_t rows = 0;  // rows shown
  std::array<uint8_t, grid_limit> column_weights{};
  std::array<uint8_t, grid_limit> row_weights{};
  int32_t visible = 0;
  int32_t has_scroll_bar = 0;

  // Takes the place and grid asked for; the pools and the own index let the area reach the
  // guios and the other areas.
  void initialise(AREA* areas, GUIO* guios_of_display, int16_t own_index,
                  const AreaRequest& request);
  // Puts a guio into the list after every guio whose row is at most its own.
  void add_guio(int16_t guio);
  // Frees the saved backgrounds.
  void release();

  // Lays out the grid and sets up the scroll bar when there are more lines than rows. A menu
  // is hidden and made its owner's submenu.
  void init_area();
  // Draws the box, the shown guios and the scroll bar; with `recapture` every saved background
  // is taken anew.
  void draw_area(int recapture);
  // Moves the area so that its top-left corner is (x, y), kept on the 800 x 600 picture that
  // menus open in.
  void move_area(int x, int y);
  void draw_scrollbar();
  // Puts back what the bar covered, draws it again and copies it to the front.
  void redraw_scrollbar();
  // Scrolls by `lines` (negative: up), draws the lines now shown and tells the screen manager.
  void scroll_area(int lines);
  // The line shown first: the top guio's row with a scroll bar, else 0.
  int32_t top_line() const;
  // The line to show first once the scroll bar is set up, kept within the lines there are.
  void set_start_line(int line);

  // Menus: where to open beside the owner, opening and closing (with every open submenu).
  void get_menu_position(int* x, int* y) const;
  void open_menu();
  void close_menu();

  // Whether the guio at list position `position` lies within the rows shown.
  bool is_shown(int position) const;
  // Places the guio at list position `position` in its grid cell. False when its cell lies
  // outside the grid's tables; it is then neither placed nor drawn.
  bool place_guio(int position);

  bool is_menu() const { return owner != no_object; }
  bool is_grid_only() const { return (flags & area_grid_only) != 0; }
};
