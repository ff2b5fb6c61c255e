#pragma once
// A guio: one object on a screen (a button, a label, a menu title or item, an edit box or a
// picture), placed directly on the screen or in an area whose grid then decides its rectangle.
// It keeps the back surface under itself so that it can be redrawn alone.

#include <cstdint>

#include "framework/graphics/region.h"
#include "framework/screens/picture_cache.h"
#include "framework/screens/pool_limits.h"

class AREA;

enum GuioFlag : uint32_t {
  guio_clickable = 0x2,
  guio_no_pressed_look = 0x4,
  guio_edit_box = 0x8,
  guio_start_editing = 0x10,
  guio_keeps_focus = 0x20,
  guio_draggable = 0x40,
  guio_no_submenu_arrow = 0x80,
  guio_right_button = 0x100,
  guio_not_drop_target = 0x200,
  guio_picture = 0x400,
  guio_alternating_text = 0x800,
  guio_flashing = 0x1000,
  guio_tick = 0x2000,
  guio_right_marker = 0x4000,
  guio_accepts_path_characters = 0x8000,  // colon and backslash
  guio_accepts_question_mark = 0x10000,
  guio_up_marker = 0x20000,
  guio_down_marker = 0x40000,
};

// Style bits that the guio itself reads; all of them also go to the framed box.
enum GuioStyle : uint32_t {
  guio_style_no_background = 0x10,
  guio_style_pressed_when_highlighted = 0x20,
  guio_style_pressed = 0x40,
  guio_style_redraw_on_highlight = 0x30,  // any of these bits
  guio_style_keep_reversed_x = 0x400,     // without 0x4000: corners are taken as given
  guio_style_keep_reversed_guard = 0x4000,
  guio_style_dotted_drag = 0x10000,
};

// Separates the two texts of an alternating guio.
constexpr char alternating_separator = 1;

constexpr int guio_text_capacity = 256;  // 255 characters and the terminator

// What `add_guio` asks a guio to be, in the order of its arguments.
struct GuioRequest {
  uint32_t flags = 0;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int column = 0;
  int row = 0;
  uint32_t style = 0;
  uint16_t colour = 0;
  uint16_t highlight_colour = 0;
  uint32_t text_format = 0;
  int16_t font = 0;
  uint16_t text_colour = 0;
  const char* text = nullptr;
  char* user_buffer = nullptr;  // edit boxes: receives the text on every change
  int max_length = 0;
  int action = 0;
  int user_data = 0;
  int16_t area = no_object;
};

class GUIO {
 public:
  AREA* area_pool = nullptr;
  GUIO* guio_pool = nullptr;
  int32_t action = 0;
  uint32_t flags = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t column = 0;
  int32_t row = 0;
  // As asked for at creation; 0 in wanted_x1 (or wanted_y1) takes x (or y) from the grid.
  int32_t wanted_x1 = 0, wanted_x2 = 0, wanted_y1 = 0, wanted_y2 = 0;
  uint32_t style = 0;
  uint32_t text_format = 0;
  int32_t max_length = 0;  // negative: the first key clears the text
  int32_t cursor = -1;     // while editing, else -1
  int32_t user_data = 0;
  OwnedRegion saved_background;
  int32_t change_time = 0;  // when created or last (un)highlighted
  char* user_buffer = nullptr;
  int32_t user_buffer_room = 0;  // characters the user buffer holds besides the terminator
  int32_t peer_value = 0;
  PictureHold picture;
  int32_t drop_x1 = 0, drop_y1 = 0, drop_x2 = 0, drop_y2 = 0;
  int16_t index = no_object;
  uint16_t colour = 0;
  uint16_t highlight_colour = 0;
  int16_t font = 0;
  uint16_t text_colour = 0;
  int16_t area = no_object;
  int16_t submenu = no_object;
  int16_t drop_target = no_object;
  char text[guio_text_capacity] = {};
  int32_t modified = 0;
  int32_t shade_pending = 0;
  int32_t highlighted = 0;

  // Takes what was asked for; a guio in a menu becomes the menu's next item.
  void initialise(AREA* areas, GUIO* guios, int16_t own_index, const GuioRequest& request);
  // Frees the saved background and lets go of the picture.
  void release();

  // Draws the guio with its box, marks and text; with `recapture` the saved background is taken
  // anew.
  void draw(int recapture);
  // Lights the guio up (1) or puts it back (0), redrawing it when its style asks for that.
  void set_highlight(int on);
  // Replaces the text (cut to 255 characters); with `redraw` the guio is drawn again once the
  // screen is shown.
  void set_guio_text(const char* new_text, int redraw);

  bool is_edit_box() const { return (flags & guio_edit_box) != 0; }
  bool is_clickable() const { return (flags & guio_clickable) != 0; }
};

// Copies `source` into a guio text, cut to 255 characters.
void copy_guio_text(char (&destination)[guio_text_capacity], const char* source);
