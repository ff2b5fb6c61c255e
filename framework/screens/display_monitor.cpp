// One input step of a display: hot keys and remote clicks, the animations, then the handler of
// the mode the display is in (normal, a menu open, a scroll bar or a guio being dragged).

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/graphics/colours.h"
#include "framework/graphics/cursor.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/graph.h"
#include "framework/screens/display.h"
#include "framework/screens/pointer_hit.h"
#include "framework/screens/screen_host.h"
#include "framework/support/failure_reports.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "display";

// A submenu opens, or closes, once its title has kept its highlight this long.
constexpr int32_t submenu_delay_ms = 299;
constexpr int32_t alternating_period_ms = 1000;
constexpr int32_t flashing_period_ms = 100;

// The button that acts on a guio.
bool button_held(const GUIO& guio) {
  return (guio.flags & guio_right_button) ? input_state.right_button_down != 0
                                          : input_state.left_button_down != 0;
}

bool acts(const GUIO& guio) {
  return guio.action != 0 || guio.submenu != no_object;
}

// A clock that fires when `period` has passed since it last fired, or when time went backwards.
bool clock_fires(int32_t& last_fired, int32_t now, int32_t period) {
  if (now - last_fired < period && now >= last_fired) return false;
  last_fired = now;
  return true;
}

// A rectangle that grows to take in others; empty until the first.
struct Extent {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;

  bool empty() const { return x2 < x1; }
  void take_in(const GUIO& guio) {
    if (empty()) {
      *this = {guio.x1, guio.y1, guio.x2, guio.y2};
      return;
    }
    x1 = std::min<int>(x1, guio.x1);
    y1 = std::min<int>(y1, guio.y1);
    x2 = std::max<int>(x2, guio.x2);
    y2 = std::max<int>(y2, guio.y2);
  }
};

// The outline of a dragged guio, with the parts below the screen left out.
void draw_drag_outline(const DragState& drag, bool dotted) {
  const int style = dotted ? 0 : line_solid;
  const int bottom = std::min(drag.y2, picture_height - 1);
  draw_line(drag.x1, drag.y1, drag.x2, drag.y1, style, colour_red);
  if (drag.y1 > bottom) return;
  draw_line(drag.x1, drag.y1, drag.x1, bottom, style, colour_red);
  draw_line(drag.x2, drag.y1, drag.x2, bottom, style, colour_red);
  if (drag.y2 == bottom) draw_line(drag.x1, drag.y2, drag.x2, drag.y2, style, colour_red);
}

}  // namespace

template <typename Visit, typename AfterArea>
bool DISPLAY::for_each_reachable_guio(Visit visit, AfterArea after_area) {
  for (int i = 0; i < guios_listed; ++i)
    if (visit(guios[guio_list[i]])) return true;
  for (int i = 0; i < areas_listed; ++i) {
    AREA& area = areas[area_list[i]];
    if (!area.visible || area.is_menu()) continue;
    for (int position = area.top_guio; area.is_shown(position); ++position)
      if (visit(guios[area.guios[position]])) return true;
    after_area(area);
  }
  return false;
}

int16_t DISPLAY::monitor() {
  next_cursor_ = cursor_normal;
  if (hot_key != 0 && input_state.last_char == char(hot_key)) {
    set_cursor(cursor_normal);
    input_state.last_char = 0;
    return hot_key_guio;
  }
  if (input_state.left_clicked) {
    input_state.left_clicked = 0;
    if (remote_left_click != no_object) {
      set_cursor(cursor_normal);
      return std::exchange(remote_left_click, no_object);
    }
  }
  if (input_state.right_clicked) {
    input_state.right_clicked = 0;
    if (remote_right_click != no_object) {
      set_cursor(cursor_normal);
      return std::exchange(remote_right_click, no_object);
    }
  }
  animate_guios();

  int16_t selected = 0;
  switch (monitor_mode) {
    case monitor_normal: selected = monitor_screen_normal(); break;
    case monitor_menu: selected = monitor_screen_menu(); break;
    case monitor_drag_scrollbar: selected = monitor_screen_drag_scrollbar(); break;
    case monitor_drag_guio: selected = monitor_screen_drag_guio(); break;
    default:
      report_user_error(source_unit, __LINE__, "DISPLAY::monitor() : unknown monitor mode");
      break;
  }
  set_cursor(next_cursor_);
  return selected;
}

// Mode 0: presses on clickable guios, edit boxes and scroll bars.
int16_t DISPLAY::monitor_screen_normal() {
  int16_t candidate = no_object;
  for (int pass = 1; pass <= 2; ++pass) {
    int16_t finished_box = no_object;
    for_each_reachable_guio(
        [&](GUIO& guio) {
          if (pass == 1 && guio.is_clickable()) track_press(guio, candidate);
          if (guio.is_edit_box() && update_editbox(guio.index) == 1) finished_box = guio.index;
          return finished_box != no_object;
        },
        [&](AREA& area) {
          if (pass == 1 && area.has_scroll_bar) update_scrollbar(area.index);
        });
    if (finished_box != no_object) {
      offer_focus_after(finished_box);
      return finished_box;
    }
  }
  if (candidate == no_object) return no_object;

  GUIO& chosen = guios[candidate];
  if (AREA* menu = area_at(chosen.submenu)) {
    menu->open_menu();
    monitor_mode = monitor_menu;
    menu_area = chosen.submenu;
    input_state.left_button_down = 0;
    if (chosen.action == 0) return no_object;
  }
  if (chosen.flags & guio_draggable) {
    monitor_mode = monitor_drag_guio;
    dragged_guio = candidate;
    drag = {input_state.mouse_x, input_state.mouse_y, chosen.x1, chosen.y1, chosen.x2, chosen.y2};
    drag_outline_shown_ = false;
    return no_object;
  }
  return candidate;
}

void DISPLAY::track_press(GUIO& guio, int16_t& candidate) {
  const bool inside = pointer_over(guio);
  if (inside && button_held(guio)) {
    if (!guio.highlighted) guio.set_highlight(1);
    candidate = guio.index;
  } else if (guio.highlighted) {
    guio.set_highlight(0);
  }
  if (inside && acts(guio)) next_cursor_ = cursor_pointing;
}

void DISPLAY::offer_focus_after(int16_t finished_box) {
  auto nothing = [](AREA&) {};
  // The boxes after it in screen order first, then those from the start up to it.
  bool after = false;
  for_each_reachable_guio(
      [&](GUIO& guio) {
        if (guio.index == finished_box) {
          after = true;
        } else if (after && guio.is_edit_box()) {
          update_editbox(guio.index);
        }
        return false;
      },
      nothing);
  for_each_reachable_guio(
      [&](GUIO& guio) {
        if (guio.index == finished_box) return true;
        if (guio.is_edit_box()) update_editbox(guio.index);
        return false;
      },
      nothing);
}

// Mode 1: hovering lights the items of the open menus and opens or closes their submenus after
// a short wait; any press closes the menu, and a press on an item selects it.
int16_t DISPLAY::monitor_screen_menu() {
  int16_t candidate = no_object;
  for (int pass = 1; pass <= 2; ++pass) {
    for (int i = 0; i < areas_listed; ++i) {
      AREA& menu = areas[area_list[i]];
      if (!menu.visible || !menu.is_menu()) continue;
      for (int position = menu.top_guio; menu.is_shown(position); ++position) {
        GUIO& item = guios[menu.guios[position]];
        if (item.is_clickable()) track_menu_item(menu, item, pass, candidate);
      }
    }
  }
  const bool item_chosen = candidate != no_object && guios[candidate].submenu == no_object;
  if (item_chosen || input_state.left_button_down) {
    if (AREA* menu = area_at(menu_area)) menu->close_menu();
    monitor_mode = monitor_normal;
    input_state.left_button_down = 0;
  }
  return candidate;
}

void DISPLAY::track_menu_item(AREA& menu, GUIO& item, int pass, int16_t& candidate) {
  const int32_t now = input_state.last_message_time;
  AREA* submenu = area_at(item.submenu);
  if (!pointer_over(item)) {
    if (item.highlighted && !submenu) {
      item.set_highlight(0);
    } else if (pass == 1 && !item.highlighted && submenu && submenu->visible &&
               now - item.change_time > submenu_delay_ms) {
      submenu->close_menu();
    }
  } else {
    if (!item.highlighted) {
      if (GUIO* lit = guio_at(menu.highlighted); lit && lit != &item) lit->set_highlight(0);
      item.set_highlight(1);
      // Keep the chain of titles that leads to this menu lit.
      if (GUIO* title = guio_at(menu.owner); title && !title->highlighted) {
        if (AREA* parent = area_at(title->area)) {
          if (GUIO* lit = guio_at(parent->highlighted); lit && lit != title) lit->set_highlight(0);
        }
        title->set_highlight(1);
      }
    }
    if (input_state.left_button_down) candidate = item.index;
    if (acts(item)) next_cursor_ = cursor_pointing;
  }
  if (pass == 2 && item.highlighted && submenu && !submenu->visible &&
      now - item.change_time > submenu_delay_ms)
    submenu->open_menu();
}

// Mode 2: the thumb follows the pointer and the area scrolls with it.
int16_t DISPLAY::monitor_screen_drag_scrollbar() {
  AREA* area = area_at(drag_area);
  if (!area || !input_state.left_button_down) {
    monitor_mode = monitor_normal;
    return no_object;
  }
  ScrollBar& bar = area->bar;
  int dy = input_state.mouse_y - drag.last_y;
  if (dy != 0) {
    dy = std::clamp(dy, bar.track_top - bar.thumb_top, bar.track_bottom - bar.thumb_bottom);
    if (dy != 0) {
      bar.thumb_top += dy;
      bar.thumb_bottom += dy;
      area->redraw_scrollbar();
      const int travel = bar.track_bottom - bar.thumb_height - bar.track_top + 1;
      const int position = travel > 0 ? (bar.thumb_top - bar.track_top) * bar.range / travel : 0;
      if (position != bar.position) {
        const int scrolled = position - bar.position;
        bar.position = position;
        area->scroll_area(scrolled);
      }
    }
  }
  drag.last_y = input_state.mouse_y;
  return no_object;
}

// Mode 3: an outline follows the pointer; on release the guio under it becomes the drop target.
int16_t DISPLAY::monitor_screen_drag_guio() {
  GUIO* guio = guio_at(dragged_guio);
  if (!guio) {
    monitor_mode = monitor_normal;
    return no_object;
  }
  if (button_held(*guio)) {
    int dx = input_state.mouse_x - drag.last_x;
    int dy = input_state.mouse_y - drag.last_y;
    if (dx != 0 || dy != 0 || !drag_outline_shown_) {
      if (drag.x1 + dx < 0) dx = -drag.x1;
      if (drag.x2 + dx > picture_width - 1) dx = picture_width - 1 - drag.x2;
      if (drag.y1 + dy < 0) dy = -drag.y1;
      if (dx != 0 || dy != 0 || !drag_outline_shown_) {
        put_back_drag_background();
        drag.x1 += dx;
        drag.x2 += dx;
        drag.y1 += dy;
        drag.y2 += dy;
        const int bottom = std::min(drag.y2, picture_height - 1);
        capture_into(drag_background, drag.x1, drag.y1, drag.x2, bottom);
        drag_outline_shown_ = drag_background != nullptr;
        draw_drag_outline(drag, (guio->style & guio_style_dotted_drag) != 0);
        blit_to_front(drag.x1, drag.y1, drag.x2, bottom);
      }
    }
    drag.last_x = input_state.mouse_x;
    drag.last_y = input_state.mouse_y;
    return no_object;
  }

  put_back_drag_background();
  guio->drop_target = drop_target_under_pointer();
  if (guio->drop_target != no_object) {
    guio->drop_x1 = drag.x1;
    guio->drop_y1 = drag.y1;
    guio->drop_x2 = drag.x2;
    guio->drop_y2 = drag.y2;
  }
  monitor_mode = monitor_normal;
  return dragged_guio;
}

void DISPLAY::put_back_drag_background() {
  if (!drag_outline_shown_) return;
  // The region is kept to be captured into again at the next place.
  restore_region(drag.x1, drag.y1, drag_background.get());
  blit_to_front(drag.x1, drag.y1, drag.x2, std::min(drag.y2, picture_height - 1));
  drag_outline_shown_ = false;
}

int16_t DISPLAY::drop_target_under_pointer() {
  int16_t target = no_object;
  for_each_reachable_guio(
      [&](GUIO& guio) {
        if (guio.is_clickable() && !(guio.flags & guio_not_drop_target) && pointer_over(guio))
          target = guio.index;
        return target != no_object;
      },
      [](AREA&) {});
  return target;
}

void DISPLAY::animate_guios() {
  const int32_t now = input_state.last_message_time;
  if (clock_fires(second_tick_, now, alternating_period_ms)) {
    for (int i = 0; i < guios_allocated; ++i) {
      GUIO& guio = guios[i];
      if (!(guio.flags & guio_alternating_text)) continue;
      const char* separator = std::strchr(guio.text, alternating_separator);
      if (!separator) continue;
      // A, separator, B becomes B, separator, A: the same length as before.
      const size_t first_length = size_t(separator - guio.text);
      const size_t second_length = std::strlen(separator + 1);
      char swapped[guio_text_capacity];
      std::memcpy(swapped, separator + 1, second_length);
      swapped[second_length] = alternating_separator;
      std::memcpy(swapped + second_length + 1, guio.text, first_length);
      swapped[second_length + 1 + first_length] = '\0';
      if (std::strcmp(swapped, guio.text) == 0) continue;
      guio.set_guio_text(swapped, 0);
      if (!draw_alone(guio)) redisplay(guio.x1, guio.y1, guio.x2, guio.y2);
    }
  }
  if (clock_fires(tenth_tick_, now, flashing_period_ms)) {
    const DISPLAY* shown = host_current_player_display();
    const bool visible = shown && shown->drawn;
    Extent flashed;
    for (int i = 0; i < guios_allocated; ++i) {
      GUIO& guio = guios[i];
      if (!(guio.flags & guio_flashing)) continue;
      std::swap(guio.colour, guio.text_colour);
      if (visible && !draw_alone(guio)) flashed.take_in(guio);
    }
    if (!flashed.empty()) redisplay(flashed.x1, flashed.y1, flashed.x2, flashed.y2);
  }
}

int32_t DISPLAY::milliseconds_to_next_animation(int32_t now) const {
  bool flashing = false, alternating = false;
  for (int i = 0; i < guios_allocated; ++i) {
    flashing = flashing || (guios[i].flags & guio_flashing);
    alternating = alternating || (guios[i].flags & guio_alternating_text);
  }
  auto until = [now](int32_t last_fired, int32_t period) {
    return now < last_fired ? 0 : std::max<int32_t>(last_fired + period - now, 0);
  };
  int32_t wait = -1;
  if (flashing) wait = until(tenth_tick_, flashing_period_ms);
  if (alternating) {
    const int32_t second = until(second_tick_, alternating_period_ms);
    wait = wait < 0 ? second : std::min(wait, second);
  }
  return wait;
}

// A guio directly on the screen that nothing drawn after it covers looks the same drawn alone
// over its saved background as with the whole screen drawn again, at a fraction of the cost.
bool DISPLAY::draw_alone(GUIO& guio) {
  if (guio.area != no_object || skip_drawing || !drawn) return false;
  // A guio without a saved background fills its whole rectangle.
  const bool fills = (guio.style & guio_style_no_background) != 0;
  if (!guio.saved_background && !fills) return false;
  if (darkened && host_is_running()) return false;
  auto overlaps = [&guio](int x1, int y1, int x2, int y2) {
    return x1 <= guio.x2 && guio.x1 <= x2 && y1 <= guio.y2 && guio.y1 <= y2;
  };
  int position = 0;
  while (position < guios_listed && guio_list[position] != guio.index) ++position;
  if (position == guios_listed) return false;
  for (int later = position + 1; later < guios_listed; ++later) {
    const GUIO& other = guios[guio_list[later]];
    if (overlaps(other.x1, other.y1, other.x2, other.y2)) return false;
  }
  for (int i = 0; i < areas_listed; ++i) {
    const AREA& menu = areas[area_list[i]];
    if (menu.visible && menu.is_menu() && overlaps(menu.x1, menu.y1, menu.x2, menu.y2))
      return false;
  }
  if (guio.saved_background) restore_region(guio.x1, guio.y1, guio.saved_background.get());
  guio.draw(0);
  blit_to_front(guio.x1, guio.y1, guio.x2, guio.y2);
  return true;
}

void DISPLAY::redisplay(int x1, int y1, int x2, int y2) {
  // Drawing the screen forgets the typed character; a typist's key must not be lost to a clock.
  const char typed = input_state.last_char;
  display_screen(x1, y1, x2, y2);
  input_state.last_char = typed;
}
