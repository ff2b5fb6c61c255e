#pragma once
// A sheet as a print destination describes it: its size and the margins the device cannot print
// in, in points.

#include "framework/printing/page_layout.h"

struct Paper {
  double width = 0;
  double height = 0;
  double margin_left = 0;
  double margin_top = 0;
  double margin_right = 0;
  double margin_bottom = 0;
};

// A4 with the quarter-inch unprintable margins of a common laser printer: what a PDF file stands
// in for, so that printing the file later loses nothing at the edges.
Paper a4_paper();

// The part of `paper` that the device prints on, with its unprintable margins as the offsets.
PrintableArea printable_area(const Paper& paper);
