#pragma once
// Where each printed line falls: which page, at what position, in what character width. Knows
// nothing about printers, fonts or files; the print back end measures the device and draws what
// this decides. Lengths are in points (1/72 inch), measured from the corner of the device's
// printable area.

#include <string>
#include <vector>

// What the device lets us use of a sheet.
struct PrintableArea {
  double width = 0;   // of the printable area
  double height = 0;  // of the printable area
  // The device's unprintable margins at the left and the top. The text starts this far inside
  // the printable area, so the paper's left and top margins are twice the unprintable ones.
  double offset_x = 0;
  double offset_y = 0;
};

struct PlacedLine {
  double x = 0;
  double y = 0;  // top of the line
  std::string text;
};

struct PrintedPage {
  std::vector<PlacedLine> lines;  // empty for a page that a page break left blank
};

struct PageLayout {
  double character_width = 0;  // advance of every character of the fixed-pitch face
  double line_height = 0;
  std::vector<PrintedPage> pages;
};

// The character width at which `characters_per_line` characters, started at the left offset,
// end inside the printable area; 0 when no character fits (a count below 1, or no room).
double character_width_for(const PrintableArea& area, int characters_per_line);

// Lays out `line_count` lines (`lines[i]` null is a page break) in the fixed-pitch face at
// `characters_per_line`, each line `line_height` high:
// - the first line starts a page; so does a null line that is not the last (a null last line
//   starts nothing), and a line that would reach below the printable area;
// - a line longer than `characters_per_line` goes on over the next lines, so nothing is cut off
//   at the right edge.
// No pages for null `lines`, a count below 1, or a layout with no room for one character or one
// line (character_width is then 0).
PageLayout lay_out_lines(const char* const* lines, int line_count, int characters_per_line,
                         const PrintableArea& area, double line_height);
