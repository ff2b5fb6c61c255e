/*
 * Gives the fallback A4 sheet and takes a sheet's margins off its size, all in points.
 */
#include "framework/printing/cairo_cups/paper.h"

namespace {

constexpr double points_per_mm = 72.0 / 25.4;
constexpr double quarter_inch = 18.0;

}  // namespace

Paper a4_paper() {
  return {210 * points_per_mm, 297 * points_per_mm, quarter_inch,
          quarter_inch,        quarter_inch,        quarter_inch};
}

PrintableArea printable_area(const Paper& paper) {
  PrintableArea area;
  // A4 is about 595.3 points wide, and two margins of 18 leave 559.3.
  area.width = paper.width - paper.margin_left - paper.margin_right;
  area.height = paper.height - paper.margin_top - paper.margin_bottom;
  area.offset_x = paper.margin_left;
  area.offset_y = paper.margin_top;
  return area;
}
