/*
 * Draws shapes into a row-by-row array of pixels. The rectangle outline is built from filled
 * rectangles and the disc from a ring, so clipping sits in fill_rect and ring, which limit their
 * loops to the canvas before writing. Later drawing overwrites earlier drawing without blending.
 */
#include "tools/picmake/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t component(double value) {
  // Clamping has to precede the cast, which would wrap: 300 would become 44.
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Colour mix(Colour from, Colour to, double amount) {
  // The difference b - a is an int and may be negative: from 100 to 50 by 0.25 gives 87.5, rounded
  // to 88.
  const auto blend = [amount](uint8_t a, uint8_t b) { return component(a + (b - a) * amount); };
  return {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue)};
}

Colour scaled(Colour colour, double factor) {
  return {component(colour.red * factor), component(colour.green * factor),
          component(colour.blue * factor)};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_) {}

void Canvas::set(int x, int y, Colour colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[index(x, y)] = colour;
}

void Canvas::paint(const std::function<Colour(int x, int y)>& shade) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[index(x, y)] = shade(x, y);
}

void Canvas::fill_rect(int x1, int y1, int x2, int y2, Colour colour) {
  for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, width_ - 1); ++x) pixels_[index(x, y)] = colour;
}

void Canvas::stroke_rect(int x1, int y1, int x2, int y2, int thickness, Colour colour) {
  // Both corners are included, so a band 3 pixels thick runs from y1 to y1 + 2. A thickness below
  // 1 still draws one pixel.
  const int t = std::max(thickness, 1) - 1;
  fill_rect(x1, y1, x2, y1 + t, colour);
  fill_rect(x1, y2 - t, x2, y2, colour);
  fill_rect(x1, y1, x1 + t, y2, colour);
  fill_rect(x2 - t, y1, x2, y2, colour);
}

void Canvas::disc(double cx, double cy, double radius, Colour colour) {
  // For a radius of 10 this is a ring at 5 with thickness 10, reaching from 0 to 10.
  ring(cx, cy, radius / 2, radius, colour);
}

void Canvas::ring(double cx, double cy, double radius, double thickness, Colour colour,
                  const std::function<bool(int x, int y)>& keep) {
  const double outer = radius + thickness / 2;
  const double inner = std::max(radius - thickness / 2, 0.0);
  const int x1 = static_cast<int>(std::floor(cx - outer));
  const int x2 = static_cast<int>(std::ceil(cx + outer));
  const int y1 = static_cast<int>(std::floor(cy - outer));
  const int y2 = static_cast<int>(std::ceil(cy + outer));
  for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, width_ - 1); ++x) {
      // A pixel is judged by its centre, hence the 0.5; both edges of the ring count as inside.
      const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (distance < inner || distance > outer) continue;
      if (!keep || keep(x, y)) pixels_[index(x, y)] = colour;
    }
}
