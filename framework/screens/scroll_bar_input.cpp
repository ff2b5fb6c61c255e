// A press on an area's scroll bar: the arrow boxes step a line, the track a page, and the thumb
// starts a drag that the display follows in its own mode.

#include <algorithm>

#include "framework/screens/display.h"
#include "framework/support/process_state.h"

namespace {

bool pointer_within(int x1, int y1, int x2, int y2) {
  return x1 <= input_state.mouse_x && input_state.mouse_x <= x2 && y1 <= input_state.mouse_y &&
         input_state.mouse_y <= y2;
}

}  // namespace

int DISPLAY::update_scrollbar(int16_t area_index) {
  AREA* area = area_at(area_index);
  if (!area || !area->has_scroll_bar) return 0;
  ScrollBar& bar = area->bar;
  const int old_position = bar.position;
  const uint8_t old_pressed = area->pressed;
  area->pressed = arrow_none;

  if (input_state.left_button_down) {
    if (pointer_within(bar.x1, bar.top, bar.x2, bar.track_top - 1)) {
      bar.position = std::max(bar.position - 1, 0);
      area->pressed = arrow_up;
    } else if (pointer_within(bar.x1, bar.track_bottom + 1, bar.x2, bar.bottom)) {
      bar.position = std::min(bar.position + 1, bar.range);
      area->pressed = arrow_down;
    } else if (pointer_within(bar.x1, bar.track_top, bar.x2, bar.thumb_top - 1)) {
      bar.position = std::max(bar.position - area->rows, 0);
    } else if (pointer_within(bar.x1, bar.thumb_bottom + 1, bar.x2, bar.track_bottom)) {
      bar.position = std::min(bar.position + area->rows, bar.range);
    } else if (pointer_within(bar.x1, bar.thumb_top, bar.x2, bar.thumb_bottom)) {
      monitor_mode = monitor_drag_scrollbar;
      drag_area = area_index;
      drag.last_y = input_state.mouse_y;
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
