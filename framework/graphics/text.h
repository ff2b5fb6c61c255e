#pragma once
// Drawing text with the bitmap fonts: one line with an optional text cursor, formatted text in a
// box, and the progress bar.

#include <cstdint>

// Format flags of draw_formatted_text.
enum TextFormat {
  text_left = 0x1,       // lines start at the box's left edge
  text_top = 0x2,        // the first line at the top instead of the block centred vertically
  text_engraved = 0x20,  // cut into the background instead of drawn in a colour
  text_right = 0x40,     // lines end at the box's right edge (unless text_left)
  text_masked = 0x80,    // every character shown as '*'
  text_wrap = 0x100,     // a line too wide for the box continues on the next line
};

// Draws one line of text with its top-left corner at (x, y), and a text cursor before the
// character at `cursor_index` (after the last when it equals the length; none when -1).
void draw_text(int x, int y, int16_t font, uint16_t colour, const char* text, int cursor_index);

// Draws text in the box between two inclusive corners, line by line, see TextFormat.
void draw_formatted_text(int x1, int y1, int x2, int y2, int format, int16_t font, uint16_t colour,
                         const char* text, int cursor_index);

// Shows a panel with `text` and a bar filled `done` of `total`, and copies it to the screen.
// 1, or 0 while the layer is not ready or without a text.
int display_progress_bar(const char* text, int done, int total);
