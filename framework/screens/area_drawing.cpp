// Drawing an area, its scroll bar, scrolling it and moving it.

#include <algorithm>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/graph.h"
#include "framework/screens/area.h"
#include "framework/screens/guio.h"
#include "framework/screens/marks.h"
#include "framework/screens/screen_host.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "Area";

// Width at the right edge left out when the content is saved, and when it is copied to the front
// after scrolling.
constexpr int scroll_bar_room = 22;
constexpr int grid_line_width = 2;
constexpr int arrow_box_size = 20;
constexpr int raised_box = box_fill | box_border;
constexpr int pressed_offset = 2;

// Menus open within the picture size that the screens were designed for.
constexpr int menu_space_right = 799;
constexpr int menu_space_bottom = 599;

// One arrow box of the scroll bar with its arrow centred in the top 20 x 20 square.
template <size_t N>
void draw_arrow_box(int x1, int y1, int x2, int y2, bool pressed,
                    const std::array<uint8_t, N>& arrow) {
  draw_box(x1, y1, x2, y2, raised_box | (pressed ? box_pressed : 0), colour_grey);
  const int offset = pressed ? pressed_offset : 0;
  draw_pattern(x1 + (arrow_box_size - marks::width_of(arrow)) / 2 + offset,
               y1 + (arrow_box_size - marks::height_of(arrow)) / 2 + offset, colour_black,
               arrow.data());
}

}  // namespace

void AREA::draw_area(int recapture) {
  if (top_guio == no_object) {
    report_user_error(source_unit, __LINE__, "top_guio is -1 in area.cpp!!\nCALL VARN NOW !!!");
    init_area();
  }
  // A menu's background is taken before the box is drawn, or it would hold the menu itself instead
  // of what the menu covers.
  if (is_menu() && (recapture || !saved_background)) capture_into(saved_background, x1, y1, x2, y2);

  draw_box(x1, y1, x2, y2, int(flags), colour);

  if (is_grid_only()) {
    for (int i = 1; i < rows; ++i) {
      const int y = (y2 - y1 + 1) * i / rows + y1;
      draw_rectangle(x1, y, x2, y + grid_line_width - 1, 0, colour_grey);
    }
    for (int i = 1; i < columns; ++i) {
      const int x = (x2 - x1 + 1) * i / columns + x1;
      draw_rectangle(x, y1, x + grid_line_width - 1, y2, 0, colour_grey);
    }
    return;
  }

  // Taken after the box but before the guios, so it holds the empty box. `scroll_area` puts it
  // back to wipe the old lines before drawing the new ones.
  if (has_scroll_bar && (recapture || !saved_background))
    capture_into(saved_background, x1, y1, x2 - scroll_bar_room, y2);
  for (int position = top_guio; is_shown(position); ++position)
    if (place_guio(position)) guio_pool[guios[position]].draw(recapture);
  if (has_scroll_bar) draw_scrollbar();
}

void AREA::draw_scrollbar() {
  if (!has_scroll_bar) {
    report_user_error(source_unit, __LINE__, "draw_scrollbar() : No scrollbar setup");
    return;
  }
  // Captured only while none is held, before the bar is first drawn; a later capture would contain
  // the bar.
  if (!bar_background) bar_background.reset(capture_region(bar.x1, bar.top, bar.x2, bar.bottom));
  draw_arrow_box(bar.x1, bar.top, bar.x2, bar.track_top - 1, pressed == arrow_up, marks::up_arrow);
  draw_box(bar.x1, bar.track_top, bar.x2, bar.track_bottom, box_darken, colour_black);
  // Drawn after the track, because the thumb lies on top of it.
  draw_box(bar.x1, bar.thumb_top, bar.x2, bar.thumb_bottom, raised_box, colour_grey);
  draw_arrow_box(bar.x1, bar.track_bottom + 1, bar.x2, bar.bottom, pressed == arrow_down,
                 marks::down_arrow);
}

void AREA::scroll_area(int lines) {
  if (rows == 0) {
    report_error(source_unit, __LINE__, "scroll_area() : no scrolling is required", severity_note);
    return;
  }
  if (guio_count == 0 || top_guio < 0) return;
  // Without this the guios drawn below would land on top of the lines shown before.
  if (saved_background) restore_region(x1, y1, saved_background.get());

  auto row_at = [this](int position) { return guio_pool[guios[position]].row; };
  int position = std::min<int>(top_guio, guio_count - 1);
  const int32_t old_top = row_at(position);
  auto scrolled_off = [] {
    report_error(source_unit, __LINE__, "AREA::scroll_area() : Scrolled off area", severity_note);
  };
  if (lines >= 1) {
    // Counts in rows, not guios, and stops at the first guio at least `lines` rows down. With rows
    // 0, 0, 1, 3 and the first on top, scrolling by 2 stops at row 3, as there is no row 2. At the
    // end of the list the last guio becomes the top one.
    while (row_at(position) - old_top < lines) {
      if (position + 1 >= guio_count) {
        scrolled_off();
        break;
      }
      ++position;
    }
  } else {
    // Zero or negative `lines` walk up the same way, then on to the first guio of the row reached,
    // so that the row is shown whole. With rows 0, 1, 1, 2 and the last on top, -1 reaches
    // position 2 and then settles on position 1.
    while (row_at(position) - old_top > lines) {
      if (position == 0) {
        scrolled_off();
        break;
      }
      --position;
    }
    while (position > 0 && row_at(position - 1) == row_at(position)) --position;
  }

  top_guio = int16_t(position);
  for (int shown = top_guio; is_shown(shown); ++shown)
    if (place_guio(shown)) guio_pool[guios[shown]].draw(0);
  blit_to_front(x1, y1, x2 - scroll_bar_room, y2);
  // Reports the row now on top, which can differ from the distance asked when rows are missing or
  // the list ended.
  host_area_scrolled(index, row_at(top_guio));
}

void AREA::move_area(int x, int y) {
  int dx = x - x1;
  int dy = y - y1;
  auto moved_off = [] {
    report_user_error(source_unit, __LINE__, "move_area() : area moved off the screen");
  };
  // Each check shortens the move to end at the edge instead of refusing it. An area from x 700 to
  // 749 asked to go to 760 has dx cut from 60 to 50 and ends at 750 to 799.
  if (x1 + dx < 0) {
    moved_off();
    dx = -x1;
  }
  if (x2 + dx > menu_space_right) {
    moved_off();
    dx = menu_space_right - x2;
  }
  if (y1 + dy < 0) {
    moved_off();
    dy = -y1;
  }
  if (y2 + dy > menu_space_bottom) {
    moved_off();
    dy = menu_space_bottom - y2;
  }
  if (dx == 0 && dy == 0) {
    report_error(source_unit, __LINE__, "move_area() : no movement is required", severity_note);
    return;
  }
  // Only the corners change here and nothing is drawn. The grid cell edges are relative to x1 and
  // y1, so they stay valid.
  x1 += dx;
  x2 += dx;
  y1 += dy;
  y2 += dy;
}

void AREA::redraw_scrollbar() {
  // What lies under the bar does not change while it moves: it is kept for the next redraw.
  if (bar_background) restore_region(bar.x1, bar.top, bar_background.get());
  // On the first call nothing has been saved yet, and this call makes the capture that later
  // redraws put back.
  draw_scrollbar();
  blit_to_front(bar.x1, bar.top, bar.x2, bar.bottom);
}
