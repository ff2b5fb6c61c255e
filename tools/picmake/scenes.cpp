/*
 * Looks up a scene by name in one table and runs its painter, a plain function taking the canvas
 * and the variant. A painter first covers the canvas with a gradient or stripes through paint(),
 * then lays shapes over it, so later calls cover earlier ones and their order matters. Positions
 * come from the canvas size, with minimums that keep lines visible on small canvases. The menubar
 * and the crest share draw_shield; the pitch calls draw_penalty_end once for each end.
 */
#include "tools/picmake/scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Colour chalk{232, 238, 228};
constexpr Colour ball_white{245, 245, 240};
constexpr Colour ball_black{20, 20, 24};

// Club colours for crests; the variant picks a pair.
constexpr Colour club_colours[][2] = {
    {{176, 28, 40}, {236, 230, 218}},
    {{24, 64, 150}, {236, 230, 218}},
    {{20, 110, 60}, {236, 200, 40}},
    {{40, 40, 44}, {226, 226, 226}},
};

// The % operator keeps the sign of the dividend, so a negative variant would index before a table;
// adding the divisor brings it into 0 to divisor - 1: -1 with 4 gives -1, then 3.
int positive_modulo(int value, int divisor) {
  return ((value % divisor) + divisor) % divisor;
}

// Position of the pixel centre as a fraction of the size.
double fraction(int position, int size) {
  return (position + 0.5) / size;
}

// Half the width of the shield at depth v (0 at the top, 1 at the point), as a fraction of its
// half width: straight sides, then a curve to the point.
double shield_half_width(double v) {
  // The curve starts at full width, so the two parts meet without a step: v = 0.45 gives 1.0, v =
  // 0.725 gives t = 0.5 and about 0.87, v = 1 gives 0. The max matters because draw_shield asks
  // before it rejects v > 1, and the root of a negative number would be NaN.
  constexpr double shoulder = 0.45;
  if (v < shoulder) return 1.0;
  const double t = (v - shoulder) / (1.0 - shoulder);
  return std::sqrt(std::max(0.0, 1.0 - t * t));
}

// A quartered shield with a rim and a ball at its heart, `width` wide with its top at `top`.
void draw_shield(Canvas& canvas, double cx, double top, double width, int variant) {
  const Colour* colours = club_colours[positive_modulo(variant, std::size(club_colours))];
  const Colour rim{212, 172, 64};
  const double height = width * 1.2;
  const double rim_part = 0.09;
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(canvas.height(), int(top + height));
       ++y)
    for (int x = std::max(0, int(cx - width / 2));
         x < std::min(canvas.width(), int(cx + width / 2)); ++x) {
      const double u = (x + 0.5 - cx) / (width / 2);
      const double v = (y + 0.5 - top) / height;
      const double half = shield_half_width(v);
      if (v < 0 || v > 1 || std::abs(u) > half) continue;
      // Measuring from half rather than from 1 makes the side rim follow the curve. u counts in
      // half widths and v in heights.
      const bool on_rim = std::abs(u) > half - rim_part || v < rim_part * 0.8 || v > 1 - rim_part;
      // Diagonal quarters share a colour: top left is true != true, so colour 1, as is bottom
      // right; the other two get colour 0.
      const bool first = (u < 0) != (v < 0.45);
      canvas.set(x, y, on_rim ? rim : colours[first ? 0 : 1]);
    }
  const double ball_y = top + height * 0.45;
  canvas.disc(cx, ball_y, width * 0.17, ball_white);
  canvas.ring(cx, ball_y, width * 0.17, std::max(1.0, width * 0.025), ball_black);
  canvas.disc(cx, ball_y, width * 0.06, ball_black);
}

// One penalty area with its goal area, spot, arc and goal, opening towards `direction`.
void draw_penalty_end(Canvas& canvas, int goal_line, int direction, double middle, double field_w,
                      double field_h, int line) {
  const auto span = [&](double depth) {
    const int far = goal_line + direction * static_cast<int>(depth);
    return std::pair{std::min(goal_line, far), std::max(goal_line, far)};
  };
  const auto [box_a, box_b] = span(field_w * 0.157);
  canvas.stroke_rect(box_a, int(middle - field_h * 0.30), box_b, int(middle + field_h * 0.30), line,
                     chalk);
  const auto [goal_a, goal_b] = span(field_w * 0.052);
  canvas.stroke_rect(goal_a, int(middle - field_h * 0.135), goal_b, int(middle + field_h * 0.135),
                     line, chalk);
  const double spot = goal_line + direction * field_w * 0.105;
  canvas.disc(spot, middle, line * 1.2, chalk);
  // Truncated just as in span, so the arc starts exactly where the box line lies.
  const int box_edge = goal_line + direction * static_cast<int>(field_w * 0.157);
  // Keeps the part of the circle beyond the box, away from the goal; multiplying by direction
  // flips the test for the right-hand end.
  canvas.ring(spot, middle, field_h * 0.13, line, chalk,
              [&](int x, int) { return (x - box_edge) * direction > 0; });
  // A negative depth puts the net behind the goal line, in the margin. On a canvas 1000 wide the
  // left goal line is at 60 and the net spans 45 to 60.
  const auto [net_a, net_b] = span(-field_w * 0.018);
  canvas.stroke_rect(net_a, int(middle - field_h * 0.055), net_b, int(middle + field_h * 0.055),
                     line, chalk);
}

void draw_pitch(Canvas& canvas, int variant) {
  const int w = canvas.width();
  const int h = canvas.height();
  // At most 6, so the reds below reach 42 and 54 and fit their bytes.
  const int shift = positive_modulo(variant, 7);
  const Colour grass_dark{static_cast<uint8_t>(30 + shift * 2), 100, 38};
  const Colour grass_light{static_cast<uint8_t>(42 + shift * 2), 124, 50};
  const double stripe = std::max(w / 14.0, 2.0);
  // Each variant moves the stripes by a fifth of a stripe, so ten steps bring back the same light
  // and dark order.
  const double offset = variant * stripe / 5;
  canvas.paint([&](int x, int y) {
    const bool light = static_cast<int>((x + offset) / stripe) % 2 == 0;
    // Both distances run from -0.5 to 0.5, so the light factor falls from 1.08 in the middle to
    // about 0.63 in the corners.
    const double dx = fraction(x, w) - 0.5;
    const double dy = fraction(y, h) - 0.5;
    // Floodlights: brightest in the middle, falling away to the corners.
    return scaled(light ? grass_light : grass_dark, 1.08 - 0.9 * (dx * dx + dy * dy));
  });

  const int line = std::max(1, std::min(w, h) / 180);
  const int x1 = static_cast<int>(w * 0.06);
  const int x2 = w - 1 - x1;
  const int y1 = static_cast<int>(h * 0.08);
  const int y2 = h - 1 - y1;
  const double field_w = x2 - x1;
  const double field_h = y2 - y1;
  // Rows y1 to y2 inclusive cover y1 to y2 + 1 in pixel edges, hence the 1 before halving.
  const double middle = (y1 + y2 + 1) / 2.0;
  canvas.stroke_rect(x1, y1, x2, y2, line, chalk);
  const int halfway = (x1 + x2) / 2;
  // Rectangle ends are inclusive, so the - 1 keeps the line exactly `line` columns wide: 4 gives
  // halfway - 2 to halfway + 1.
  canvas.fill_rect(halfway - line / 2, y1, halfway - line / 2 + line - 1, y2, chalk);
  canvas.ring(halfway + 0.5, middle, field_h * 0.13, line, chalk);
  canvas.disc(halfway + 0.5, middle, line * 1.5, chalk);
  draw_penalty_end(canvas, x1, 1, middle, field_w, field_h, line);
  draw_penalty_end(canvas, x2, -1, middle, field_w, field_h, line);
  const double corner = std::max(3.0, field_w * 0.012);
  // Full circles are centred on the corners, and the filter leaves the quarter inside the field.
  for (int cx : {x1, x2})
    for (int cy : {y1, y2})
      canvas.ring(cx, cy, corner, line, chalk,
                  [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; });
}

void draw_menubar(Canvas& canvas, int variant) {
  const int w = canvas.width();
  const int h = canvas.height();
  const int shift = positive_modulo(variant, 5) * 4;
  const Colour top{22, static_cast<uint8_t>(34 + shift), 84};
  const Colour bottom{6, 10, 30};
  canvas.paint([&](int x, int y) {
    // A sheen across the strip, as on a rounded bar.
    const double sheen = 0.8 + 0.35 * std::sin(fraction(x, w) * std::numbers::pi);
    // The sheen runs from 0.8 at the sides to 1.15 in the middle.
    return scaled(mix(top, bottom, fraction(y, h)), sheen);
  });
  canvas.fill_rect(w - 3, 0, w - 3, h - 1, Colour{90, 110, 170});
  canvas.fill_rect(w - 2, 0, w - 1, h - 1, Colour{4, 6, 16});

  // The crest below the entries: the top of the strip carries the date and the entries, which
  // the program draws over the picture.
  const double crest_width = std::min(w * 0.55, h * 0.09);
  // The slots end near 0.73 of the height, above the shield's top at 0.78. On 122 x 800 the crest
  // is 67.1 wide and spans about 624 to 704.
  draw_shield(canvas, w / 2.0, h * 0.78, crest_width, variant);

  // Slots behind the twelve rows of entries, laid out as on a 122 x 800 strip.
  const double sx = w / 122.0;
  const double sy = h / 800.0;
  const int left = static_cast<int>(5 * sx);
  const int right = static_cast<int>(85 * sx);
  for (int row = 0; row < 12; ++row) {
    // Computed afresh from the row number so that rounding does not add up: at full scale the
    // slots start at 106, 146, 187, 227.
    const int y = static_cast<int>((106 + row * 40.5) * sy);
    // Four rows at least, so that the light top line and the dark bottom line leave some body
    // between them.
    const int bottom = y + std::max(static_cast<int>(36 * sy), 4) - 1;
    canvas.fill_rect(left, y, right, bottom, Colour{30, 46, 104});
    canvas.fill_rect(left, y, right, y, Colour{110, 130, 200});
    canvas.fill_rect(left, bottom, right, bottom, Colour{8, 12, 34});
  }
}

void draw_crest(Canvas& canvas, int variant) {
  const int w = canvas.width();
  const int h = canvas.height();
  const Colour centre{216, 194, 152};
  const Colour edge{126, 98, 62};
  canvas.paint([&](int x, int y) {
    const double dx = fraction(x, w) - 0.5;
    const double dy = fraction(y, h) - 0.5;
    // The corners would reach about 1.2, so the mix is capped and the outermost area is plain edge
    // colour.
    return mix(centre, edge, std::min(1.0, 2.4 * (dx * dx + dy * dy)));
  });
  const int inset = std::max(2, std::min(w, h) / 25);
  canvas.stroke_rect(inset, inset, w - 1 - inset, h - 1 - inset, std::max(1, std::min(w, h) / 110),
                     Colour{92, 64, 36});
  // The shield is 1.2 times as high as wide, so the second limit holds its height to 0.62 of the
  // canvas: 300 x 200 gives 103.3 wide and 124 high.
  const double width = std::min(w * 0.5, h * 0.62 / 1.2);
  draw_shield(canvas, w / 2.0, (h - width * 1.2) / 2, width, variant);
}

void draw_help_page(Canvas& canvas, int variant) {
  const int w = canvas.width();
  const int h = canvas.height();
  canvas.paint([&](int x, int y) {
    return mix(Colour{30, 60, 118}, Colour{8, 18, 46}, (fraction(x, w) + fraction(y, h)) / 2);
  });
  const int frame = std::max(2, w / 130);
  canvas.stroke_rect(0, 0, w - 1, h - 1, frame, Colour{150, 180, 230});
  const int header = frame + std::max(4, h / 8);
  canvas.fill_rect(frame, frame, w - 1 - frame, header, Colour{40, 92, 172});
  const double ball = (header - frame) * 0.35;
  canvas.disc(frame + ball * 1.6, (frame + header) / 2.0, ball, ball_white);
  canvas.ring(frame + ball * 1.6, (frame + header) / 2.0, ball, std::max(1.0, ball / 6),
              ball_black);

  // Lines where the help text would run, in paragraphs of five, of uneven lengths as text is;
  // the last line of a paragraph is short.
  const int thickness = std::max(2, h / 60);
  // Always greater than the thickness, which keeps the lines apart and the loop below moving.
  const int spacing = std::max(thickness + 2, h / 18);
  const int left = frame + std::max(4, w / 20);
  int row = 0;
  for (int y = header + spacing; y + thickness < h - frame - spacing / 2; y += spacing, ++row) {
    // Every sixth row stays blank between paragraphs; the loop header still advances y and row.
    if (row % 6 == 5) continue;
    // A repeatable scatter from 0 to 24, so the same variant gives the same page. Row 4 of variant
    // 0 gives 228 % 25 = 3, a line of 33 percent.
    const int scatter = positive_modulo(row * 29 + row * row * 7 + variant * 11, 25);
    const int percent = row % 6 == 4 ? 30 + scatter : 75 + scatter;
    // Multiplying before dividing keeps the integer percentage from dropping to 0. At most 99
    // percent is used, so the right margin stays clear.
    const int right = left + (w - 2 * left) * percent / 100;
    canvas.fill_rect(left, y, right, y + thickness - 1, Colour{170, 190, 226});
  }
}

struct Scene {
  std::string_view name;
  void (*draw)(Canvas& canvas, int variant);
};

// A new scene needs its entry here to be found by draw_scene and listed by scene_names, which
// keeps this order.
constexpr Scene scenes[] = {
    {"pitch", draw_pitch},
    {"menubar", draw_menubar},
    {"crest", draw_crest},
    {"help", draw_help_page},
};

}  // namespace

bool draw_scene(std::string_view name, int variant, Canvas& canvas) {
  for (const Scene& scene : scenes)
    if (scene.name == name) {
      scene.draw(canvas, variant);
      return true;
    }
  // An unknown name leaves the canvas untouched.
  return false;
}

std::vector<std::string_view> scene_names() {
  std::vector<std::string_view> names;
  // The views point at string literals, so they stay valid after the function returns.
  for (const Scene& scene : scenes) names.push_back(scene.name);
  return names;
}
