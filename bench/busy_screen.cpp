/*
 * Fills a DISPLAY with a fixed, repeatable mix of areas and guios for benchmarks to draw. Both
 * constructors go through build(), which clears the display, adds the top bar with its menus, then
 * walks the tiles and takes the kind of each from a repeating pattern. The methods that add guios
 * share two running counters, label_number_ for the texts and font_turn_ for the fonts, so the
 * order of the calls decides what a guio shows. The numbers of two guios are noted on the way,
 * worked out from the display's guios_allocated.
 */
#include "bench/busy_screen.h"

#include <cstdio>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/text.h"

namespace bench {

namespace {

constexpr int bar_height = 28;
constexpr int tile_columns = 8;
constexpr int tile_width = 160;
constexpr int tile_height = 128;
constexpr int tiles_top = 32;
// Twice the 23 letters of tile_pattern, laid out as five full rows of eight and a last row of six.
constexpr int tile_count = 46;
constexpr int tile_gap = 2;
constexpr int font_count = 7;

// The height of a line in each kind of box, which the font of its text must fit.
constexpr int tool_room = bar_height - 4;
constexpr int menu_room = 20;
// A tile's box is 124 pixels high, so an even split gives 31 to each of four rows and 24 to each
// of five; the rooms below stay within that.
constexpr int grid_room = 30;
constexpr int list_room = 24;
constexpr int form_room = 27;
constexpr int table_room = 27;

constexpr uint32_t panel = box_fill | box_border;
constexpr uint32_t outline = box_border;

// Spreads the kinds over the screen: 20 grids, 10 lists, 10 forms and 6 tables in 46 tiles.
constexpr char tile_pattern[] = "GLGFGTGLFGGLFTGLGFGTLGF";
// Leaves out the terminating zero. Counted in, it would be taken as a letter at tile 23 and fall
// to the default case of build(), a table.
constexpr int tile_pattern_length = sizeof tile_pattern - 1;

// The tile of the grid whose middle button the pointer rests on.
constexpr int resting_tile = 18;

}  // namespace

BusyScreen::BusyScreen()
    : own_display_(std::make_unique<DISPLAY>(0)), display_(own_display_.get()) {
  host_ = std::make_unique<BenchScreenHost>(display_, KIT_DATA_DIR "/default_pic.rgn");
  // Installed before build(), so that the set-up runs under a host here as it does on a borrowed
  // display.
  set_screen_host(host_.get());
  build();
  display_->display_screen(-1, -1, -1, -1);
}

BusyScreen::BusyScreen(DISPLAY& display) : display_(&display) {
  build();
}

BusyScreen::~BusyScreen() {
  if (!host_) return;
  // Members are destroyed in reverse order, which would free host_ before own_display_. Resetting
  // the display first lets it go while its host still exists and is installed. A borrowed display
  // and its host are left alone by the return above.
  own_display_.reset();
  set_screen_host(nullptr);
}

void BusyScreen::build() {
  display_->clear_display(1);
  add_top_bar();
  for (int tile = 0; tile < tile_count; ++tile) {
    switch (tile_pattern[tile % tile_pattern_length]) {
      case 'G': add_tile(tile, TileKind::grid); break;
      case 'L': add_tile(tile, TileKind::list); break;
      case 'F': add_tile(tile, TileKind::form); break;
      default: add_tile(tile, TileKind::table); break;
    }
  }
}

// Deals fonts 1 to 7 in turn and passes over those taller than `room`; a font passed over has used
// up its turn. With font_turn_ at 5 the tries are 6, 7, 1 and so on. After seven misses it returns
// font 1, whether that fits or not.
int16_t BusyScreen::next_font(int room) {
  for (int tried = 0; tried < font_count; ++tried) {
    const int16_t font = int16_t(1 + font_turn_++ % font_count);
    if (get_font_height(font) <= room) return font;
  }
  return 1;
}

int16_t BusyScreen::add_button(int x1, int y1, int x2, int y2, int column, int row,
                               const char* text, int16_t area, int room) {
  return display_->add_guio(guio_clickable, x1, y1, x2, y2, column, row, panel, colour_grey,
                            colour_red, 0, next_font(room), colour_black, text, 0, 1, 0, area);
}

// Three menu titles with their drop-down menus (one item opens a submenu) and twelve tool
// buttons, some with a tick or a marker.
void BusyScreen::add_top_bar() {
  const char* titles[] = {"File", "Picture", "View"};
  const int items[] = {9, 8, 8};
  for (int i = 0; i < 3; ++i) {
    const int16_t title = display_->add_guio(guio_clickable, 4 + i * 94, 2, 94 + i * 94,
                                             bar_height - 2, 0, 0, panel, colour_grey, colour_red,
                                             0, 2, colour_black, titles[i], 0, 0, 0, no_object);
    add_menu(title, items[i], area_drop_down | panel, i == 0);
  }
  const uint32_t tool_flags[] = {0, guio_tick, guio_right_marker, guio_up_marker, guio_down_marker};
  char text[32];
  for (int i = 0; i < 12; ++i) {
    // The last two tools flash and alternate their texts, so that idle steps animate too; the
    // one before can be dragged.
    std::snprintf(text, sizeof text, i == 11 ? "Tool %d\x01Busy" : "Tool %d", i + 1);
    const uint32_t animation = i == 9    ? uint32_t{guio_draggable}
                               : i == 10 ? uint32_t{guio_flashing}
                               : i == 11 ? uint32_t{guio_alternating_text}
                                         : 0u;
    // Read before the guio is added: this relies on guios being numbered from 0 in the order they
    // are added, so that the count so far is the next one's number.
    if (i == 9) dragged_tool_ = display_->guios_allocated;
    // The last tool spans 1203 to 1272, inside the 1280 pixels that the eight tile columns take.
    const int x1 = 400 + i * 73;
    display_->add_guio(guio_clickable | tool_flags[i % 5] | animation, x1, 2, x1 + 69,
                       bar_height - 2, 0, 0, panel, colour_light_grey, colour_yellow, 0,
                       next_font(tool_room), colour_black, text, 0, 100 + i, 0, no_object);
  }
}

void BusyScreen::add_menu(int16_t title, int items, uint32_t flags, bool with_submenu) {
  const int16_t menu =
      display_->add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, flags, colour_grey, title);
  char text[32];
  int16_t opener = no_object;
  for (int i = 0; i < items; ++i) {
    std::snprintf(text, sizeof text, "Menu item %d", ++label_number_);
    const int16_t item = add_button(0, 0, 0, 0, 0, 0, text, menu, menu_room);
    // Only noted here, so that all of this menu's items are added before the submenu's: File has
    // items 1 to 9 and its submenu 10 to 17.
    if (i == 4 && with_submenu) opener = item;
  }
  // The fifth item opens a submenu of eight more.
  if (opener != no_object) add_menu(opener, 8, panel, false);
}

void BusyScreen::add_tile(int tile, TileKind kind) {
  // Tile 18 is in column 2 of row 2, so its box runs from (322, 290) to (477, 413), both corners
  // included.
  const int x1 = tile % tile_columns * tile_width + tile_gap;
  const int y1 = tiles_top + tile / tile_columns * tile_height + tile_gap;
  const int x2 = x1 + tile_width - 2 * tile_gap - 1;
  const int y2 = y1 + tile_height - 2 * tile_gap - 1;
  switch (kind) {
    case TileKind::grid:
      add_grid(x1, y1, x2, y2);
      // The grid has just added twelve buttons, so the count less 8 is its fifth, at row 1, column
      // 1 counted from 0. A new pattern must keep a G at this tile, or resting_button_ stays
      // no_object.
      if (tile == resting_tile) resting_button_ = int16_t(display_->guios_allocated - 8);
      break;
    case TileKind::list: add_list(x1, y1, x2, y2); break;
    case TileKind::form: add_form(x1, y1, x2, y2); break;
    case TileKind::table: add_table(x1, y1, x2, y2); break;
  }
}

// Three columns of four buttons.
void BusyScreen::add_grid(int x1, int y1, int x2, int y2) {
  const int16_t area =
      display_->add_area(x1, y1, x2, y2, 3, nullptr, 4, nullptr, panel, colour_navy, no_object);
  char text[32];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) {
      std::snprintf(text, sizeof text, "B%d", ++label_number_);
      add_button(0, 0, 0, 0, column, row, text, area, grid_room);
    }
}

// Sixteen lines in five rows: the list gets a scroll bar.
void BusyScreen::add_list(int x1, int y1, int x2, int y2) {
  const int16_t area =
      display_->add_area(x1, y1, x2, y2, 1, nullptr, 5, nullptr, panel, colour_grey, no_object);
  char text[32];
  for (int line = 0; line < 16; ++line) {
    std::snprintf(text, sizeof text, "Player %d", ++label_number_);
    display_->add_guio(guio_clickable, 0, 0, 0, 0, 0, line, 0, colour_grey, colour_yellow,
                       text_left, next_font(list_room), colour_black, text, 0, 1, line, area);
  }
}

// Four labelled edit boxes.
void BusyScreen::add_form(int x1, int y1, int x2, int y2) {
  static const uint8_t weights[] = {2, 3};
  const int16_t area = display_->add_area(x1, y1, x2, y2, 2, weights, 4, nullptr,
                                          box_shade_down | outline, colour_pale_cyan, no_object);
  for (int row = 0; row < 4; ++row) {
    char label[32];
    std::snprintf(label, sizeof label, "Field %d", ++label_number_);
    display_->add_guio(0, 0, 0, 0, 0, 0, row, 0, 0, 0, text_left, next_font(form_room),
                       colour_black, label, 0, 0, 0, area);
    // Ten forms of four boxes use up the 40 entries of edit_texts_ exactly, so another form in the
    // pattern needs a larger edit_box_count. The boxes write into this memory, so this object must
    // live as long as they are in use.
    char* text = edit_texts_[edit_boxes_++].data();
    std::snprintf(text, edit_box_length + 1, "Value %d", label_number_);
    display_->add_guio(guio_edit_box, 0, 0, 0, 0, 1, row, outline, colour_light_grey,
                       colour_light_grey, text_left, 2, colour_black, text, edit_box_length, 0, 0,
                       area);
  }
}

// Six lines of a name and a figure in four rows: a scroll bar again.
void BusyScreen::add_table(int x1, int y1, int x2, int y2) {
  static const uint8_t weights[] = {3, 1};
  const int16_t area = display_->add_area(x1, y1, x2, y2, 2, weights, 4, nullptr,
                                          box_darken | outline, colour_black, no_object);
  char text[32];
  for (int line = 0; line < 6; ++line) {
    std::snprintf(text, sizeof text, "Club %d", ++label_number_);
    display_->add_guio(guio_clickable, 0, 0, 0, 0, 0, line, 0, 0, colour_orange, text_left,
                       next_font(table_room), colour_yellow, text, 0, 1, line, area);
    // Derived from the club's own number, so that every run shows the same figures: club 58 gives
    // 406 % 100 = 6.
    std::snprintf(text, sizeof text, "%d", label_number_ * 7 % 100);
    display_->add_guio(0, 0, 0, 0, 0, 1, line, 0, 0, 0, text_right, next_font(table_room),
                       colour_yellow, text, 0, 0, 0, area);
  }
}

}  // namespace bench
