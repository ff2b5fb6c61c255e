// An area as a menu: where it opens beside its title, opening and closing.

#include <algorithm>

#include "framework/graphics/graph.h"
#include "framework/screens/area.h"
#include "framework/screens/guio.h"
#include "framework/support/failure_reports.h"

namespace {

constexpr const char* source_unit = "Area";

constexpr int menu_gap = 3;
// A menu whose bottom would reach this line opens upwards instead.
constexpr int menu_space_height = 600;
// A title left of this column has its menu open to the right.
constexpr int menu_left_half = 400;

}  // namespace

void AREA::get_menu_position(int* x, int* y) const {
  if (!is_menu() || owner < 0 || owner >= guio_pool_size) {
    report_user_error(source_unit, __LINE__, "get_menu_position() : area is not a menu area");
    *x = x1;
    *y = y1;
    return;
  }
  const GUIO& title = guio_pool[owner];
  const int height = y2 - y1;
  const int width = x2 - x1;
  const AREA* parent =
      title.area >= 0 && title.area < area_pool_size ? &area_pool[title.area] : nullptr;
  auto beside_y = [&](bool top_aligned) {
    return top_aligned ? title.y1 : std::max(title.y2 - height, 0);
  };

  if (parent && parent->is_menu() && !(parent->flags & area_drop_down)) {
    // A submenu carries on in the direction its parent opened.
    *y = beside_y(height + title.y1 < menu_space_height);
    const GUIO& parent_title = guio_pool[parent->owner];
    *x = parent_title.x2 < parent->x1 ? title.x2 + menu_gap : title.x1 - width - menu_gap;
  } else if (!(flags & area_drop_down)) {
    *y = beside_y((height + title.y1 < menu_space_height || (flags & area_menu_top_aligned)) &&
                  !(flags & area_menu_bottom_aligned));
    const bool right =
        (title.x1 <= menu_left_half || (flags & area_menu_right)) && !(flags & area_menu_left);
    *x = right ? title.x2 + menu_gap : title.x1 - width - menu_gap;
  } else {
    *y = title.y2 + menu_gap + height < menu_space_height ? title.y2 + menu_gap
                                                          : title.y1 - height - menu_gap;
    *x = title.x1 <= menu_left_half ? title.x1 : title.x2 - width;
  }
}

void AREA::open_menu() {
  int x = 0, y = 0;
  get_menu_position(&x, &y);
  if (x != x1 || y != y1) move_area(x, y);
  visible = 1;
  draw_area(0);
  blit_to_front(x1, y1, x2, y2);
}

void AREA::close_menu() {
  if (!visible) return;
  // Hidden first, so that a menu reachable again through its own items closes only once.
  visible = 0;
  for (int position = top_guio < 0 ? 0 : top_guio; position < guio_count; ++position) {
    GUIO& item = guio_pool[guios[position]];
    item.highlighted = 0;
    if (item.submenu >= 0 && item.submenu < area_pool_size) area_pool[item.submenu].close_menu();
  }
  if (saved_background) {
    restore_region(x1, y1, saved_background.get());
    saved_background.reset();
    blit_to_front(x1, y1, x2, y2);
  }
}
