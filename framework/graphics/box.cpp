#include <utility>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/effects.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/pixel_format.h"

namespace {

struct Box {
  int x1, y1, x2, y2;
  int style;
  uint16_t colour;
  // Black panels light their bevel and underline in navy, as a black light would not show.
  uint16_t base() const { return colour ? colour : colour_navy; }
  bool has(int bits) const { return (style & bits) == bits; }
};

void shade_across(const Box& b) {
  for (int x = b.x1; x <= b.x2; ++x) {
    const int percent = b.x2 == b.x1 ? 100 : 100 + (-100 * (x - b.x1)) / (b.x2 - b.x1);
    draw_line(x, b.y1, x, b.y2, line_solid, shade_colour(b.colour, percent));
  }
}

void shade_down(const Box& b) {
  for (int y = b.y1; y <= b.y2; ++y) {
    const int percent = b.y2 == b.y1 ? 100 : 100 + (-100 * (y - b.y1)) / (b.y2 - b.y1);
    draw_line(b.x1, y, b.x2, y, line_solid, shade_colour(b.colour, percent));
  }
}

void fill(const Box& b) {
  if (b.has(box_darken)) {
    darken_screen(b.x1, b.y1, b.x2, b.y2);
  } else if (b.has(box_fill)) {
    draw_rectangle(b.x1, b.y1, b.x2, b.y2, 0, b.colour);
  } else if (b.has(box_shade_across)) {
    shade_across(b);
  } else if (b.has(box_shade_down)) {
    shade_down(b);
  }
}

// Large filled panels near the top of the screen (the menubar's) get a thicker bevel.
int bevel_thickness(const Box& b) {
  return b.has(box_fill) && b.x2 - b.x1 >= 50 && b.y2 - b.y1 >= 50 && b.y2 < 100 ? 4 : 2;
}

// Rings from the inside out, each a little lighter above and darker below than the last.
void bevel(const Box& b) {
  const int thickness = bevel_thickness(b);
  for (int k = 1; k <= thickness; ++k) {
    const int inset = thickness - k;
    const int left = b.x1 + inset;
    const int top = b.y1 + inset;
    const int right = b.x2 - inset;
    const int bottom = b.y2 - inset;
    const int c = 66 * k / thickness;
    uint16_t light = shade_colour(b.base(), 100 + c);
    uint16_t dark = shade_colour(b.colour, 100 - c);
    if (b.has(box_pressed)) std::swap(light, dark);
    draw_line(left, top, right, top, line_solid, light);
    draw_line(left, top, left, bottom, line_solid, light);
    draw_line(right, bottom, left + 1, bottom, line_solid, dark);
    draw_line(right, bottom, right, top + 1, line_solid, dark);
  }
}

void line_through(const Box& b) {
  const int style = b.has(box_dashed) ? 1 : line_solid;
  if (!b.has(box_across)) return draw_line(b.x1, b.y1, b.x2, b.y2, style, b.colour);
  const int y = b.has(box_top) ? b.y1 : b.y1 + (b.y2 - b.y1) / 2;
  draw_line(b.x1, y, b.x2, y, style, b.colour);
}

void border(const Box& b) {
  if (b.has(box_border | box_plain_border)) {
    draw_rectangle(b.x1, b.y1, b.x2, b.y2, b.has(box_dashed) ? rectangle_dashed : rectangle_solid,
                   b.colour);
  } else if (b.has(box_border)) {
    bevel(b);
  } else if (b.has(box_underline)) {
    draw_line(b.x1 + 2, b.y2, b.x2 - 2, b.y2, 1, shade_colour(b.base(), 90));
  } else if (b.has(box_line)) {
    line_through(b);
  }
}

}  // namespace

void draw_box(int x1, int y1, int x2, int y2, int style, uint16_t colour) {
  if (graphics_not_ready) return;
  Box box{x1, y1, x2, y2, style, colour};
  if (box.has(box_colour_from_screen)) box.colour = get_pixel_colour(x1, y1);
  fill(box);
  border(box);
  if (box.has(box_highlight))
    draw_rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1, rectangle_solid, colour_yellow);
}
