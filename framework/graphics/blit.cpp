#include <algorithm>

#include "framework/graphics/cursor.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/platform/video.h"
#include "framework/support/process_state.h"

namespace {

// The pointer is drawn from its hot spot down and to the right; this box covers it.
bool near_pointer(const ScreenRect& r) {
  const int x = input_state.mouse_x;
  const int y = input_state.mouse_y;
  return std::min(x + 15, r.x2) - std::max(x - 5, r.x1) > 0 &&
         std::min(y + 15, r.y2) - std::max(y - 5, r.y1) > 0;
}

}  // namespace

int set_drawing_rect(int x1, int y1, int x2, int y2, ScreenRect* rect) {
  if (graphics_not_ready) return 0;
  if (!rect) {
    graph_report("set_drawing_rect() : rectangle passed is null");
    return 0;
  }
  rect->x1 = std::min(x1, x2);
  rect->y1 = std::min(y1, y2);
  rect->x2 = std::max(x1, x2);
  rect->y2 = std::max(y1, y2);

  int clipped = 0;
  auto clip = [&clipped](int& edge, int limit, bool below) {
    if (below ? edge < limit : edge > limit) {
      edge = limit;
      ++clipped;
      graph_report("set_drawing_rect() : rectangle is outside the screen");
    }
  };
  clip(rect->x1, 0, true);
  clip(rect->y1, 0, true);
  clip(rect->x2, screen_width - 1, false);
  clip(rect->y2, screen_height - 1, false);
  return clipped == 0 ? 1 : 0;
}

void blit_to_front(int x1, int y1, int x2, int y2) {
  if (graphics_not_ready) return;
  platform::Surface* front = graphics_front_surface();
  platform::Surface* back = graphics_back_surface();
  if (!front) return graph_report("blit_to_front() : no front surface exists");
  if (!back) return graph_report("blit_to_front() : no back surface exists");
  if (back == front) return graph_report("blit_to_front() : only one surface exists");

  ScreenRect rect;
  if (!set_drawing_rect(x1, y1, x2, y2, &rect))
    return graph_report("blit_to_front() : unable to set drawing rectangle");

  platform::Video& video = platform::video();
  const bool hide_pointer = cursor_protection && near_pointer(rect);
  if (hide_pointer) video.show_pointer(false);
  // The front surface is the window's client area, so the rectangle lands where it was drawn.
  // A failed copy is not retried: the next change or repaint copies the rectangle again.
  front->blit(pixel_rect(rect), *back, pixel_rect(rect));
  if (hide_pointer) video.show_pointer(true);
  front_updated = 1;
}
