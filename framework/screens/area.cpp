/*
 * Fills an area's record from a request, keeps its guio list in row order and frees its saved
 * pixels. `initialise` has to run before `add_guio`, which reads the guio pool, the flags and the
 * row limits set there.
 */
#include "framework/screens/area.h"

#include <algorithm>
#include <utility>

#include "framework/screens/guio.h"

namespace {

// The first `count` weights from `given` when there is an array and the count leaves room in
// the grid, else equal weights.
void take_weights(std::array<uint8_t, grid_limit>& weights, const uint8_t* given, int count) {
  const int kept = std::min(count, grid_limit);
  if (given && count >= 1 && count < grid_limit) {
    std::copy(given, given + kept, weights.begin());
  } else {
    std::fill(weights.begin(), weights.begin() + kept, uint8_t{1});
  }
}

}  // namespace

void AREA::initialise(AREA* areas, GUIO* guios_of_display, int16_t own_index,
                      const AreaRequest& request) {
  area_pool = areas;
  guio_pool = guios_of_display;
  index = own_index;
  flags = request.flags;
  colour = request.colour;
  owner = request.owner;

  if (is_menu()) {
    // A menu is built at the origin, grows with its items and moves beside its title to open.
    x1 = y1 = x2 = y2 = 0;
    columns = 1;
    rows = 0;
    column_weights.fill(1);
    row_weights.fill(1);
  } else {
    // The two corners may come in either order; from here on x1 <= x2 and y1 <= y2 before clipping
    // to the picture.
    x1 = std::min(request.x1, request.x2);
    x2 = std::max(request.x1, request.x2);
    y1 = std::min(request.y1, request.y2);
    y2 = std::max(request.y1, request.y2);
    columns = request.columns;
    rows = request.rows;
  }
  x2 = std::min(x2, picture_width - 1);
  y2 = std::min(y2, picture_height - 1);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);

  // The highest int32, so that the first guio added always lowers it to its own row.
  first_row = 0x7FFFFFFF;
  last_row = 0;
  bar = ScrollBar{};
  // Marks the area as not laid out: `draw_area` calls `init_area` on this value and `scroll_area`
  // does nothing.
  top_guio = no_object;
  highlighted = no_object;
  visible = 1;
  has_scroll_bar = 0;
  saved_background.reset();
  start_line = -1;

  if (!is_grid_only() && !is_menu()) {
    take_weights(column_weights, request.column_weights, columns);
    take_weights(row_weights, request.row_weights, rows);
  }
}

void AREA::add_guio(int16_t guio) {
  if (guio == no_object || guio_count >= guio_pool_size || is_grid_only()) return;
  const int32_t row = guio_pool[guio].row;
  first_row = std::min(first_row, row);
  last_row = std::max(last_row, row);
  int position = guio_count++;
  // Shifts only guios of a greater row, so guios of one row stay in the order they were added.
  // Adding row 2 to rows 1, 2, 5 moves the 5 up and lands at position 2.
  while (position > 0 && guio_pool[guios[position - 1]].row > row) {
    guios[position] = guios[position - 1];
    --position;
  }
  guios[position] = guio;
}

void AREA::release() {
  saved_background.reset();
  bar_background.reset();
}
