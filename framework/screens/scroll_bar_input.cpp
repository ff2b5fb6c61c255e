// A press on an area's scroll bar: the arrow boxes step a line, the track a page, and the thumb
// starts a drag that the display follows in its own mode.

#include <algorithm>

#include "framework/screens/display.h"
#include "framework/screens/pointer_hit.h"
#include "framework/support/process_state.h"

namespace {

// The first part of the bar that holds the pointer, in this order.
ScrollPart part_under_pointer(const AREA& area) {
  const ScrollBar& bar = area.bar;
  if (pointer_within(bar.x1, bar.top, bar.x2, bar.track_top - 1)) return ScrollPart::up;
  if (pointer_within(bar.x1, bar.track_bottom + 1, bar.x2, bar.bottom)) return ScrollPart::down;
  if (pointer_within(bar.x1, bar.track_top, bar.x2, bar.thumb_top - 1)) return ScrollPart::page_up;
  if (pointer_within(bar.x1, bar.thumb_bottom + 1, bar.x2, bar.track_bottom))
    return ScrollPart::page_down;
  if (pointer_within(bar.x1, bar.thumb_top, bar.x2, bar.thumb_bottom)) return ScrollPart::thumb;
  return ScrollPart::none;
}

}  // namespace

int DISPLAY::update_scrollbar(int16_t area_index) {
  AREA* area = area_at(area_index);
  if (!area || !area->has_scroll_bar) return 0;
  ScrollBar& bar = area->bar;
  const int old_position = bar.position;
  const uint8_t old_pressed = area->pressed;
  area->pressed = arrow_none;

  const ScrollPart part =
      input_state.left_button_down ? part_under_pointer(*area) : ScrollPart::none;
  if (part == ScrollPart::thumb) {
    monitor_mode = monitor_drag_scrollbar;
    drag_area = area_index;
    drag.last_y = input_state.mouse_y;
  }
  if (part == ScrollPart::up) area->pressed = arrow_up;
  if (part == ScrollPart::down) area->pressed = arrow_down;
  if (steps_now(area_index, part)) {
    switch (part) {
      case ScrollPart::up: bar.position = std::max(bar.position - 1, 0); break;
      case ScrollPart::down: bar.position = std::min(bar.position + 1, bar.range); break;
      case ScrollPart::page_up: bar.position = std::max(bar.position - area->rows, 0); break;
      case ScrollPart::page_down:
        bar.position = std::min(bar.position + area->rows, bar.range);
        break;
      default: break;
    }
  }

  if (bar.position != old_position) {
    const int travel = bar.track_bottom - bar.thumb_height - bar.track_top + 1;
    bar.thumb_top =
        bar.range > 0 ? travel * bar.position / bar.range + bar.track_top : bar.track_top;
    bar.thumb_bottom = bar.thumb_top + bar.thumb_height - 1;
    area->redraw_scrollbar();
    area->scroll_area(bar.position - old_position);
    return 1;
  }
  if (area->pressed != old_pressed) area->redraw_scrollbar();
  return 0;
}

// A press on an arrow or the track steps at once; held, it steps again after a pause and then
// at a steady pace, however often the main loop asks.
bool DISPLAY::steps_now(int16_t area_index, ScrollPart part) {
  const bool steps = part != ScrollPart::none && part != ScrollPart::thumb;
  if (!steps) {
    if (scroll_repeat_.area == area_index) scroll_repeat_ = {};
    return false;
  }
  const int32_t now = input_state.last_message_time;
  if (scroll_repeat_.area != area_index || scroll_repeat_.part != part) {
    scroll_repeat_ = {area_index, part, now + scroll_repeat_delay_ms};
    return true;
  }
  // A clock that went backwards starts the pause again.
  if (now < scroll_repeat_.next_time - scroll_repeat_delay_ms) {
    scroll_repeat_.next_time = now + scroll_repeat_delay_ms;
    return false;
  }
  if (now < scroll_repeat_.next_time) return false;
  scroll_repeat_.next_time = now + scroll_repeat_period_ms;
  return true;
}
