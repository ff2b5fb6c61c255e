// The grid of an area, its scroll bar set-up, and which guios it shows where.

#include <algorithm>
#include <numeric>

#include "framework/screens/area.h"
#include "framework/screens/guio.h"
#include "framework/support/failure_reports.h"

namespace {

constexpr const char* source_unit = "Area";

constexpr int scroll_bar_width = 20;
constexpr int scroll_bar_room = 22;  // taken off the grid: the bar and a gap
constexpr int arrow_box_height = 20;
constexpr int min_thumb_height = 10;

// Cell edges along one axis from the weights: cells split `length` in proportion, one blank
// pixel between neighbours. A weight sum of 0 would divide by nothing; the cells are then equal.
void lay_out_cells(int count, const std::array<uint8_t, grid_limit>& weights, int length,
                   int margin, std::array<int32_t, grid_limit>& starts,
                   std::array<int32_t, grid_limit>& ends) {
  int total = std::accumulate(weights.begin(), weights.begin() + count, 0);
  const bool equal = total == 0;
  if (equal) total = count;
  int running = 0;
  for (int i = 0; i < count; ++i) {
    running += equal ? 1 : weights[i];
    starts[i] = i == 0 ? margin : ends[i - 1] + 2;
    ends[i] = i == count - 1 ? length - 1 + margin : running * length / total - 1 + margin;
  }
}

}  // namespace

void AREA::init_area() {
  if (is_menu()) {
    visible = 0;
    if (owner >= 0 && owner < guio_pool_size) guio_pool[owner].submenu = index;
  }
  top_guio = 0;

  if (is_grid_only() || columns == 0) return;
  if (columns > grid_limit) {
    report_user_error(source_unit, __LINE__, "init_area() : area has too many columns");
    return;
  }
  if (rows == 0) return;
  if (rows > grid_limit) {
    report_user_error(source_unit, __LINE__, "init_area() : area has too many rows");
    return;
  }

  int mx = 0, my = 0;
  if (!(flags & area_no_margin)) {
    mx = 2;
    my = (flags & area_small_margin) || rows == 1 ? 2 : 8;
  }
  int width = x2 - x1 - 2 * mx + 1;
  const int height = y2 - y1 - 2 * my + 1;

  if (rows < last_row + 1) {
    // Scroll bar: 20 pixels wide at the right, arrow boxes of 20 at both ends of the track.
    bar.x2 = x2 - mx;
    bar.x1 = bar.x2 - (scroll_bar_width - 1);
    bar.top = y1 + my;
    bar.bottom = y2 - my;
    bar.track_top = bar.top + arrow_box_height;
    bar.track_bottom = bar.bottom - arrow_box_height;
    bar.position = 0;
    if (start_line != -1) {
      start_line = std::clamp(start_line, 0, last_row);
      int position = 0;
      while (position < guio_count && guio_pool[guios[position]].row < start_line) ++position;
      top_guio = int16_t(position);
      bar.position = start_line;
    }
    bar.range = last_row - rows + 1;
    const int track = bar.track_bottom - bar.track_top + 1;
    bar.thumb_height = track * rows / (bar.range + rows);
    if (bar.thumb_height <= min_thumb_height) bar.thumb_height = min_thumb_height;
    bar_background.reset();
    pressed = arrow_none;
    has_scroll_bar = 1;
    // A start line past the range still keeps the thumb on its track.
    bar.thumb_top =
        (track - bar.thumb_height) * std::min(bar.position, bar.range) / bar.range + bar.track_top;
    bar.thumb_bottom = bar.thumb_top + bar.thumb_height - 1;
    width -= scroll_bar_room;
  }

  lay_out_cells(columns, column_weights, width, mx, column_left, column_right);
  lay_out_cells(rows, row_weights, height, my, row_top, row_bottom);
}

bool AREA::is_shown(int position) const {
  if (top_guio < 0 || position < top_guio || position >= guio_count) return false;
  return guio_pool[guios[position]].row - guio_pool[guios[top_guio]].row <= rows - 1;
}

bool AREA::place_guio(int position) {
  GUIO& guio = guio_pool[guios[position]];
  const int64_t grid_row = int64_t(first_row) + guio.row - int64_t(guio_pool[guios[top_guio]].row);
  const bool row_in_table = grid_row >= 0 && grid_row < grid_limit;
  const bool column_in_table = guio.column >= 0 && guio.column < grid_limit;
  if ((guio.wanted_x1 == 0 && !column_in_table) || (guio.wanted_y1 == 0 && !row_in_table))
    return false;
  if (guio.wanted_x1 == 0) {
    guio.x1 = x1 + column_left[guio.column];
    guio.x2 = x1 + column_right[guio.column];
  } else {
    guio.x1 = guio.wanted_x1;
    guio.x2 = guio.wanted_x2;
  }
  if (guio.wanted_y1 == 0) {
    guio.y1 = y1 + row_top[grid_row];
    guio.y2 = y1 + row_bottom[grid_row];
  } else {
    guio.y1 = guio.wanted_y1;
    guio.y2 = guio.wanted_y2;
  }
  return true;
}

int32_t AREA::top_line() const {
  if (!has_scroll_bar || top_guio < 0 || top_guio >= guio_count) return 0;
  return guio_pool[guios[top_guio]].row;
}

void AREA::set_start_line(int line) {
  start_line = std::max(std::min(line, last_row - int(rows) + 1), 0);
}
