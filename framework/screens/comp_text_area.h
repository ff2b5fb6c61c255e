#pragma once
// An area of the current player's display that shows a composite text, made in one call.

#include <cstdint>
#include <initializer_list>

#include "framework/screens/comp_text.h"

// A phrase of the text that acts as a button.
struct TextAreaButton {
  const char* text = nullptr;  // a null text ends the buttons, as in older call sites
  int32_t identifier = 0;
  int32_t extra = 0;
};

// Adds an area over (x1, y1)-(x2, y2) with one column and `rows` rows to the current player's
// display and shows `text` in it with the given phrases as buttons: a short one-line text
// centred on the middle row, anything longer from the top row, scrolling when it needs more
// rows. 1, or 0 when there is no display or no room for the area.
int add_text_area(int x1, int y1, int x2, int y2, uint32_t flags, uint16_t colour, uint8_t rows,
                  int16_t font, uint16_t text_colour, const char* text,
                  std::initializer_list<TextAreaButton> buttons = {});

// The same with a composite text prepared by the caller (and changed by the set-up).
int add_comp_text_area(int x1, int y1, int x2, int y2, uint32_t flags, uint16_t colour,
                       uint8_t rows, int16_t font, uint16_t text_colour, COMP_TEXT& comp_text);
