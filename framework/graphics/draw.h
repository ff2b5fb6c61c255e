#pragma once
// Drawing primitives of the back surface: lines, rectangles, one-bit patterns, reading a pixel,
// and the styled panel from which every button, menu and frame of the screens is built. A shape
// that reaches even one pixel off the screen is not drawn at all.

#include <cstdint>

// Line styles: solid with this bit, else dashed (four pixels on, two off).
constexpr int line_solid = 0x2;

// Rectangle styles: a dashed or a solid outline; with neither bit the rectangle is filled.
constexpr int rectangle_dashed = 0x1;
constexpr int rectangle_solid = 0x2;

// Panel styles of draw_box.
enum BoxStyle {
  box_darken = 0x2,                 // fill: darken what lies under the panel
  box_shade_across = 0x4,           // fill: colour fading from the left edge to black at the right
  box_shade_down = 0x8,             // fill: colour fading from the top edge to black at the bottom
  box_fill = 0x10,                  // fill: solid colour
  box_border = 0x20,                // border: a raised bevel (see box_pressed, box_plain_border)
  box_pressed = 0x40,               // the bevel lit from below: a pressed look
  box_underline = 0x80,             // border: a dashed line along the bottom
  box_plain_border = 0x200,         // with box_border: a one-pixel outline instead of the bevel
  box_line = 0x400,                 // border: a line through the panel (see box_across, box_top)
  box_highlight = 0x800,            // a yellow outline one pixel outside the panel
  box_colour_from_screen = 0x1000,  // the colour is the pixel under the top-left corner
  box_dashed = 0x2000,              // the outline or line is dashed
  box_across = 0x4000,              // the line runs across the middle row instead of diagonally
  box_top = 0x8000,                 // with box_across: along the top row
};

// A line between two points, both included.
void draw_line(int x1, int y1, int x2, int y2, int style, uint16_t colour);

// A rectangle between two inclusive corners: outlined or filled, see the rectangle styles.
void draw_rectangle(int x1, int y1, int x2, int y2, int style, uint16_t colour);

// Draws the pixels that a pattern marks, with its top-left corner at (x, y). A pattern is its
// width and height in two bytes, then one byte per pixel row by row; non-zero bytes are drawn.
void draw_pattern(int x, int y, uint16_t colour, const uint8_t* pattern);

// The back-surface pixel at (x, y); 0 when it cannot be read.
uint16_t get_pixel_colour(int x, int y);

// The styled panel: a fill, a border and an optional highlight, see BoxStyle.
void draw_box(int x1, int y1, int x2, int y2, int style, uint16_t colour);
