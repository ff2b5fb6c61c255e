/*
 * Draws the editor's three pointers and its icon as pixel images, with no picture files involved.
 * A pointer starts as a white PointerCanvas on which black outlines are drawn; clear_outside then
 * turns the white that is connected to the edge transparent, and what the outlines enclose stays
 * white. The outlines therefore have to be closed before that call. The icon is worked out pixel
 * by pixel from positions in a unit square, so one function serves all its sizes.
 */
#include "tools/cursormake/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int pointer_size = 32;

struct Point {
  int x;
  int y;
};

// A pointer drawn as closed black outlines: whatever they enclose is white, the rest is
// transparent. Details inside are drawn once the outlines are filled.
class PointerCanvas {
 public:
  // White means "not yet decided" until clear_outside runs, so the canvas must not start as
  // transparent.
  PointerCanvas() : pixels_(pointer_size * pointer_size, PointerPixel::white) {}

  // Points outside the image are ignored, so shapes may reach over its edge.
  void set(int x, int y, PointerPixel pixel) {
    if (x >= 0 && y >= 0 && x < pointer_size && y < pointer_size)
      pixels_[static_cast<size_t>(y) * pointer_size + x] = pixel;
  }

  // Bresenham's line, with both ends drawn. Both tests use the same doubled error, so one pass can
  // step along both axes: from (0, 0) to (2, 1) it sets (0, 0), (1, 1) and (2, 1).
  void line(Point from, Point to, PointerPixel pixel = PointerPixel::black) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    // Equal coordinates give a step of -1, which is never taken: on a vertical line, for example,
    // the error stays too low for the sideways test to pass.
    const int step_x = from.x < to.x ? 1 : -1;
    const int step_y = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      set(from.x, from.y, pixel);
      if (from.x == to.x && from.y == to.y) return;
      const int doubled = 2 * error;
      if (doubled >= dy) {
        error += dy;
        from.x += step_x;
      }
      if (doubled <= dx) {
        error += dx;
        from.y += step_y;
      }
    }
  }

  void outline(const std::vector<Point>& corners) {
    // The remainder joins the last corner to the first, which closes the outline.
    for (size_t i = 0; i < corners.size(); ++i) line(corners[i], corners[(i + 1) % corners.size()]);
  }

  // Both corners belong to the block. `from` must be the upper left one; otherwise nothing is
  // drawn.
  void block(Point from, Point to, PointerPixel pixel) {
    for (int y = from.y; y <= to.y; ++y)
      for (int x = from.x; x <= to.x; ++x) set(x, y, pixel);
  }

  // Makes everything that the edge of the image reaches without crossing a black pixel
  // transparent. Sideways steps only: a diagonal outline stops them as well as a straight one.
  void clear_outside() {
    // A flood fill with its own stack, started from every pixel on the four edges. Corner pixels
    // are pushed twice, which does no harm.
    std::vector<Point> pending;
    for (int i = 0; i < pointer_size; ++i)
      for (Point p :
           {Point{i, 0}, Point{i, pointer_size - 1}, Point{0, i}, Point{pointer_size - 1, i}})
        pending.push_back(p);
    while (!pending.empty()) {
      const Point p = pending.back();
      pending.pop_back();
      // Neighbours are pushed without a check, so positions outside the image are dropped here,
      // before they are used as an index.
      if (p.x < 0 || p.y < 0 || p.x >= pointer_size || p.y >= pointer_size) continue;
      PointerPixel& pixel = pixels_[static_cast<size_t>(p.y) * pointer_size + p.x];
      // Stops at black, and at pixels already cleared. The second is what makes the loop end, as
      // each pixel can be cleared only once.
      if (pixel != PointerPixel::white) continue;
      pixel = PointerPixel::transparent;
      for (Point next :
           {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1}, Point{p.x, p.y - 1}})
        pending.push_back(next);
    }
  }

  PointerImage image(int hotspot_x, int hotspot_y) const {
    return PointerImage{pointer_size, pointer_size, hotspot_x, hotspot_y, pixels_};
  }

 private:
  std::vector<PointerPixel> pixels_;
};

// The alpha is always 255. Components must lie in 0 to 255, or they would spill into the
// neighbouring ones.
uint32_t argb(int red, int green, int blue) {
  return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue);
}

}  // namespace

PointerImage arrow_pointer() {
  PointerCanvas canvas;
  canvas.outline({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
  canvas.clear_outside();
  return canvas.image(0, 0);
}

PointerImage pointing_pointer() {
  PointerCanvas canvas;
  canvas.outline({{5, 1},  {6, 0},  {8, 0},   {9, 1},   {9, 8},   {11, 7},  {13, 8},  {13, 9},
                  {15, 8}, {17, 9}, {17, 10}, {19, 10}, {20, 11}, {20, 18}, {18, 22}, {18, 24},
                  {8, 24}, {8, 22}, {3, 16},  {2, 13},  {3, 12},  {5, 13}});
  canvas.clear_outside();
  // The knuckles of the folded fingers.
  canvas.line({9, 8}, {9, 13});
  canvas.line({13, 9}, {13, 13});
  canvas.line({17, 10}, {17, 13});
  // The hotspot is the middle of the fingertip, whose top edge runs from (6, 0) to (8, 0).
  return canvas.image(7, 0);
}

PointerImage busy_pointer() {
  PointerCanvas canvas;
  canvas.outline({{6, 3},
                  {17, 3},
                  {17, 7},
                  {13, 13},
                  {13, 15},
                  {17, 21},
                  {17, 26},
                  {6, 26},
                  {6, 21},
                  {10, 15},
                  {10, 13},
                  {6, 7}});
  // The caps are drawn before the clearing and touch the outline: this one ends at row 2 and the
  // glass begins at row 3.
  canvas.block({4, 0}, {19, 2}, PointerPixel::black);
  canvas.block({4, 27}, {19, 29}, PointerPixel::black);
  canvas.clear_outside();
  // Sand: a little left above, a heap below and a trickle between.
  canvas.block({9, 8}, {14, 9}, PointerPixel::black);
  canvas.line({11, 10}, {11, 22});
  canvas.block({8, 23}, {15, 25}, PointerPixel::black);
  canvas.block({10, 22}, {13, 22}, PointerPixel::black);
  return canvas.image(11, 14);
}

IconImage editor_icon(int size) {
  IconImage icon{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
  // The width of one pixel in the unit square. Line widths based on it stay equally thin at each
  // icon size.
  const double pixel = 1.0 / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Positions are taken at pixel centres. At size 32 the first column has u = 0.0156, less
      // than a pixel from the edge, and the second 0.0469, so the dark outline is one pixel wide.
      const double u = (x + 0.5) * pixel;
      const double v = (y + 0.5) * pixel;
      const double edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
      uint32_t colour;
      if (edge < pixel) {
        colour = argb(40, 24, 8);  // outline of the frame
      } else if (edge < 0.14) {
        colour = argb(150, 96, 40);  // the wooden frame
      } else {
        // Mown stripes, the halfway line and the centre circle.
        const bool light_stripe = static_cast<int>((u - 0.14) / 0.12) % 2 == 0;
        const double from_centre = std::hypot(u - 0.5, v - 0.5);
        // An even size has its centre between two columns, each half a pixel away, so both are
        // marked: columns 15 and 16 at size 32.
        const bool marking =
            std::abs(u - 0.5) < pixel * 0.75 || std::abs(from_centre - 0.17) < pixel * 0.75;
        // Markings go over the stripes. The frame is already dealt with, so u - 0.14 is not
        // negative here; u = 0.2 falls in stripe 0, which is light, and u = 0.3 in stripe 1, which
        // is dark.
        colour = marking        ? argb(250, 250, 250)
                 : light_stripe ? argb(60, 160, 60)
                                : argb(40, 130, 45);
      }
      icon.argb[static_cast<size_t>(y) * size + x] = colour;
    }
  }
  return icon;
}
