#pragma once
// A picture in 8-bit components, and the few shapes that the bundled pictures are drawn from.
// Shapes are clipped to the canvas; coordinates are pixels, fractional where a shape is smooth.

#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Colour&) const = default;
};

// The colour `amount` of the way from `from` to `to` (0 gives `from`, 1 gives `to`).
Colour mix(Colour from, Colour to, double amount);

// Each component scaled by `factor`, held to 0-255.
Colour scaled(Colour colour, double factor);

class Canvas {
 public:
  // A canvas of `width` x `height` pixels, all black.
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Colour at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, Colour colour);

  // Sets every pixel to what `shade` gives for it.
  void paint(const std::function<Colour(int x, int y)>& shade);

  // Fills the rectangle from (x1, y1) to (x2, y2), both corners included.
  void fill_rect(int x1, int y1, int x2, int y2, Colour colour);

  // A rectangle outline `thickness` pixels wide, inside the corners.
  void stroke_rect(int x1, int y1, int x2, int y2, int thickness, Colour colour);

  // A filled circle.
  void disc(double cx, double cy, double radius, Colour colour);

  // A circle line `thickness` wide, drawn only where `keep` allows (everywhere when empty).
  void ring(double cx, double cy, double radius, double thickness, Colour colour,
            const std::function<bool(int x, int y)>& keep = {});

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
};
