/*
 * Draws lines, rectangles and byte patterns into the 16-bit back surface and reads single pixels
 * from it. A call fetches the surface, has its corners checked and put in order as a rectangle,
 * then locks pixels or, for a filled rectangle, leaves the work to the surface's own fill.
 * Outlined rectangles go through draw_line, once per side. Corners are inclusive, which is why
 * lengths are a difference plus 1.
 */
#include "framework/graphics/draw.h"

#include <cstdlib>
#include <utility>

#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"

namespace {

using platform::LockMode;
using platform::SurfaceLock;

// Four pixels on, two off, counted from the line's first pixel.
bool pixel_drawn(int style, int n) {
  // Within each run of six, pixels 0 to 3 are drawn and 4 and 5 skipped; pixel 6 starts the next
  // dash.
  return (style & line_solid) || n % 6 < 4;
}

// Walks one axis of a straight line; `step` moves from one pixel to the next.
void draw_straight(uint16_t* first, std::ptrdiff_t step, int length, int style, uint16_t colour) {
  for (int n = 0; n < length; ++n)
    if (pixel_drawn(style, n)) first[n * step] = colour;
}

// Bresenham's line over the locked whole surface. Ties (an error of exactly 0) move the minor
// axis, and the pixels are counted for the dash from the end point that the walk starts at.
void draw_sloping(const SurfaceLock& lock, int x1, int y1, int x2, int y2, int style,
                  uint16_t colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const bool steep = dx < dy;
  // The walk below only ever adds 1 on the major axis, so the end points are swapped when that
  // axis would run backwards; the minor axis may still go either way.
  if (steep ? y1 > y2 : x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int major = steep ? dy : dx;
  const int minor = steep ? dx : dy;
  const int minor_step = steep ? (x2 > x1 ? 1 : -1) : (y2 > y1 ? 1 : -1);
  int x = x1;
  int y = y1;
  // From (0,0) to (4,2) the error starts at 2 * 2 - 4 = 0 and then alternates between -4 and 0,
  // which draws (0,0), (1,1), (2,1), (3,2) and (4,2).
  int error = 2 * minor - major;
  for (int n = 0; n <= major; ++n) {
    if (pixel_drawn(style, n)) lock.row(y)[x] = colour;
    if (error >= 0) {
      (steep ? x : y) += minor_step;
      error += 2 * (minor - major);
    } else {
      error += 2 * minor;
    }
    (steep ? y : x) += 1;
  }
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, int style, uint16_t colour) {
  platform::Surface* back = back_surface_for("draw_line");
  ScreenRect rect;
  if (!back || !drawing_rect_for("draw_line", x1, y1, x2, y2, &rect)) return;

  const bool straight = x1 == x2 || y1 == y2;
  // A straight line locks just its own pixels, so it starts at row 0, column 0 of the lock. A
  // sloping one locks the whole screen, so that screen coordinates index the lock directly.
  const platform::PixelRect locked =
      straight ? pixel_rect(rect) : platform::PixelRect{0, 0, screen_width, screen_height};
  SurfaceLock lock(*back, locked, LockMode::write);
  if (!lock.locked()) return graph_report("draw_line", "unable to lock back surface");

  if (y1 == y2) {
    draw_straight(lock.row(0), 1, rect.x2 - rect.x1 + 1, style, colour);
  } else if (x1 == x2) {
    // The pitch counts bytes and a pixel takes two, so half the pitch moves down one row.
    draw_straight(lock.row(0), lock.pitch() / 2, rect.y2 - rect.y1 + 1, style, colour);
  } else {
    draw_sloping(lock, x1, y1, x2, y2, style, colour);
  }
}

void draw_rectangle(int x1, int y1, int x2, int y2, int style, uint16_t colour) {
  if (graphics_not_ready) return;
  if (style & (rectangle_dashed | rectangle_solid)) {
    // The value 1 lacks the line_solid bit and so gives dashes; a style with both rectangle bits
    // set is therefore dashed.
    const int line_style = (style & rectangle_dashed) ? 1 : line_solid;
    draw_line(x1, y1, x2, y1, line_style, colour);
    draw_line(x2, y1, x2, y2, line_style, colour);
    draw_line(x2, y2, x1, y2, line_style, colour);
    draw_line(x1, y2, x1, y1, line_style, colour);
    return;
  }
  platform::Surface* back = back_surface_for("draw_rectangle");
  ScreenRect rect;
  if (!back || !drawing_rect_for("draw_rectangle", x1, y1, x2, y2, &rect)) return;
  if (!back->fill(pixel_rect(rect), colour)) graph_report("draw_rectangle", "unable to blit");
}

void draw_pattern(int x, int y, uint16_t colour, const uint8_t* pattern) {
  platform::Surface* back = back_surface_for("draw_pattern");
  if (!back) return;
  if (!pattern) return graph_report("draw_pattern", "pattern passed is null");
  // In a 3 by 2 pattern the mark for row 1, column 2 is byte 2 + 1 * 3 + 2 = 7, the last of its 8
  // bytes.
  const int width = pattern[0];
  const int height = pattern[1];
  ScreenRect rect;
  if (!drawing_rect_for("draw_pattern", x, y, x + width - 1, y + height - 1, &rect)) return;
  SurfaceLock lock(*back, pixel_rect(rect), LockMode::write);
  if (!lock.locked()) return graph_report("draw_pattern", "unable to lock back surface");
  // An empty pattern normalises to a rectangle left of or above (x, y); it draws nothing.
  const uint8_t* marks = pattern + 2;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (marks[row * width + column]) lock.row(row)[column] = colour;
}

uint16_t get_pixel_colour(int x, int y) {
  platform::Surface* back = back_surface_for("get_pixel_colour");
  ScreenRect rect;
  // Passing the point as both corners gives a rectangle of one pixel, found at row 0, column 0 of
  // the lock.
  if (!back || !drawing_rect_for("get_pixel_colour", x, y, x, y, &rect)) return 0;
  SurfaceLock lock(*back, pixel_rect(rect), LockMode::read);
  if (!lock.locked()) {
    graph_report("get_pixel_colour", "unable to lock back surface");
    return 0;
  }
  return lock.row(0)[0];
}
