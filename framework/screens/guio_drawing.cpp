// Drawing a guio, lighting it up, and changing its text.

#include <algorithm>
#include <cstring>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graphics_context.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/text.h"
#include "framework/screens/area.h"
#include "framework/screens/display.h"
#include "framework/screens/guio.h"
#include "framework/screens/marks.h"
#include "framework/screens/screen_host.h"
#include "framework/support/failure_reports.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "Guio";

constexpr int pressed_offset = 2;
constexpr int mark_inset = 4;
constexpr int menu_item_shade_percent = 110;
constexpr int marker_text_format = 0x48;

// The top of a mark of height `height` centred between y1 and y2.
int centred_y(int y1, int y2, int height) {
  // With y1 10, y2 29 and height 8 the top is 16, leaving six rows free above and six below.
  return (y2 - height - y1 + 1) / 2 + y1;
}

// The left of a mark of width `width` whose right column is `mark_inset` inside x2.
int inset_from_right(int x2, int width) {
  // With x2 100 and width 7 the left is 90, so the mark covers columns 90 to 96.
  return x2 - mark_inset - width + 1;
}

template <size_t N>
void draw_mark(int x, int y1, int y2, int offset, uint16_t colour,
               const std::array<uint8_t, N>& mark) {
  draw_pattern(x + offset, centred_y(y1, y2, marks::height_of(mark)) + offset, colour, mark.data());
}

}  // namespace

void GUIO::draw(int recapture) {
  // The flag is cleared with the first draw; otherwise each redraw would shade the already shaded
  // colour again.
  if (shade_pending) {
    shade_pending = 0;
    colour = shade_colour(colour, menu_item_shade_percent);
  }
  if (style & guio_style_no_background) {
    if (recapture) saved_background.reset();
  } else if (recapture || !saved_background) {
    // This must come before anything is painted, or the guio's own pixels would be saved as its
    // background. A background already held is kept unless `recapture` is set.
    capture_into(saved_background, x1, y1, x2, y2);
  }

  // For a picture guio the text tells which picture to take. While none is held, each draw tries
  // again.
  if ((flags & guio_picture) && !picture.get()) picture.take(text);
  if (picture.get()) restore_region(x1, y1, picture.get());

  // guio_no_pressed_look only stops the look that comes from highlighting; guio_style_pressed
  // shows it regardless. The bit is added for the box call alone and the stored style stays as it
  // was.
  const bool pressed_look = (style & guio_style_pressed) ||
                            (highlighted && (style & guio_style_pressed_when_highlighted) &&
                             !(flags & guio_no_pressed_look));
  draw_box(x1, y1, x2, y2, int(style | (pressed_look ? uint32_t{guio_style_pressed} : 0u)),
           highlighted ? highlight_colour : colour);
  const int d = pressed_look ? pressed_offset : 0;
  const uint16_t mark_colour = colour == colour_black ? colour_light_grey : colour_black;

  if (submenu != no_object && !(flags & guio_no_submenu_arrow)) {
    const AREA& menu = area_pool[submenu];
    int menu_x = 0, menu_y = 0;
    menu.get_menu_position(&menu_x, &menu_y);
    const int menu_right = menu_x + (menu.x2 - menu.x1);
    const int menu_bottom = menu_y + (menu.y2 - menu.y1);
    const bool centred = text[0] == '\0';
    auto arrow_x = [&](int width, bool at_left) {
      if (centred) return (x1 + x2 - width + 1) / 2;
      return at_left ? x1 + mark_inset : inset_from_right(x2, width);
    };
    // The arrow points to the side where the submenu lies. Above and below are tested first, so a
    // menu both below and to the right gets the down arrow, and one that overlaps the guio gets
    // none.
    if (menu_bottom < y1) {
      draw_mark(arrow_x(7, false), y1, y2, d, mark_colour, marks::up_arrow);
    } else if (menu_y > y2) {
      draw_mark(arrow_x(7, false), y1, y2, d, mark_colour, marks::down_arrow);
    } else if (menu_right < x1) {
      draw_mark(arrow_x(4, true), y1, y2, d, mark_colour, marks::left_arrow);
    } else if (menu_x > x2) {
      draw_mark(arrow_x(4, false), y1, y2, d, mark_colour, marks::right_arrow);
    }
  }

  if (flags & guio_tick) draw_mark(x1 + mark_inset, y1, y2, d, mark_colour, marks::tick);

  const bool scalable_text = graphics_context().font_mode != 0;
  struct Marker {
    uint32_t flag;
    char character;
  };
  // The markers share the right edge, so a guio is expected to carry one at a time. With scalable
  // fonts they are characters in the text colour, otherwise bit patterns in fixed colours.
  for (const Marker marker : {Marker{guio_right_marker, '+'}, Marker{guio_up_marker, ','},
                              Marker{guio_down_marker, '-'}}) {
    if (!(flags & marker.flag)) continue;
    if (scalable_text) {
      const char mark_text[2] = {marker.character, '\0'};
      draw_formatted_text(x1 + d, y1 + d, x2 - mark_inset + d, y2 + d, marker_text_format, 0,
                          text_colour, mark_text, -1);
    } else if (marker.flag == guio_right_marker) {
      draw_mark(inset_from_right(x2, 6), y1, y2, d, colour_orange, marks::right_marker);
    } else if (marker.flag == guio_up_marker) {
      draw_mark(inset_from_right(x2, 7), y1, y2, d, colour_orange, marks::up_marker);
    } else {
      draw_mark(inset_from_right(x2, 7), y1, y2, d, colour_red, marks::down_marker);
    }
  }

  // The text of a picture guio selects the picture and is not printed.
  if (flags & guio_picture) return;
  char shown[guio_text_capacity];
  std::memcpy(shown, text, sizeof shown);
  // The cut is made in the copy, so the guio keeps both texts; here only the part before the
  // separator is shown.
  if (flags & guio_alternating_text) {
    if (char* separator = std::strchr(shown, alternating_separator)) *separator = '\0';
  }
  draw_formatted_text(x1 + d, y1 + d, x2 + d, y2 + d, int(text_format), font, text_colour, shown,
                      cursor);
}

void GUIO::set_highlight(int on) {
  highlighted = on ? 1 : 0;
  change_time = input_state.last_message_time;
  // A redraw is worth doing only if something can look different: the pressed look is allowed, or
  // the two colours differ.
  if ((style & guio_style_redraw_on_highlight) &&
      (!(flags & guio_no_pressed_look) || colour != highlight_colour)) {
    // Putting the background back first removes the old look, and draw(0) then keeps the saved
    // copy for the next change.
    if (saved_background) restore_region(x1, y1, saved_background.get());
    draw(0);
    blit_to_front(x1, y1, x2, y2);
  }
  if (area == no_object) return;
  AREA& owner_area = area_pool[area];
  if (on) {
    // The area remembers one highlighted guio. Switching off clears that only if it is still this
    // one, so lighting item 4 before putting back item 3 leaves 4 recorded.
    owner_area.highlighted = index;
  } else if (owner_area.highlighted == index) {
    owner_area.highlighted = no_object;
  }
}

void GUIO::set_guio_text(const char* new_text, int redraw) {
  if (!new_text) {
    report_user_error(source_unit, __LINE__, "set_guio_text() : text passed is null");
    return;
  }
  // Without this the next draw would still find the old picture held and ignore the new text.
  if (flags & guio_picture) picture.let_go();
  copy_guio_text(text, new_text);
  if (is_edit_box() && user_buffer) {
    // With room 20 and a text of 30 characters, 20 are copied and the terminator goes to index 20.
    const size_t length = std::min(std::strlen(text), size_t(user_buffer_room));
    std::memmove(user_buffer, text, length);
    user_buffer[length] = '\0';
  }
  const DISPLAY* shown = host_current_player_display();
  if (shown && shown->drawn && redraw) {
    // The order matters: the old text is wiped with the saved background, which is then dropped so
    // that draw(0) captures the clean surface anew.
    if (saved_background) restore_region(x1, y1, saved_background.get());
    saved_background.reset();
    draw(0);
    blit_to_front(x1, y1, x2, y2);
  }
}
