#include "framework/screens/comp_text_area.h"

#include <cstring>

#include "framework/graphics/fonts.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "comp_text";

constexpr int text_inset = 5;  // between the area's edges and its lines

// The area on the current player's display, or -1 (logged) when there is none.
int16_t add_text_area_box(int x1, int y1, int x2, int y2, uint32_t flags, uint16_t colour,
                          uint8_t rows) {
  DISPLAY* display = host_current_player_display();
  if (!display) {
    report_error(source_unit, __LINE__, "add_text_area() : there is no display to add to",
                 severity_note);
    return no_object;
  }
  // A full pool has been reported by the display; guios for no area would land on the screen.
  return display->add_area(x1, y1, x2, y2, 1, nullptr, rows, nullptr, flags, colour, no_object);
}

// Sets the text up in the area: a short one-line text centred on the middle row, anything else
// from the top row with the area's rows as the most before a scroll bar is needed.
void fill_text_area(int16_t area, int x1, int x2, uint8_t rows, int16_t font, uint16_t text_colour,
                    COMP_TEXT& comp_text) {
  const char* text = comp_text.text();
  const bool short_line =
      get_text_width(font, text) <= x2 - x1 + 1 - 2 * text_inset && !std::strchr(text, '\n');
  int row = short_line ? (rows - 1) / 2 : 0;
  comp_text.setup(area, x1 + text_inset, x2 - text_inset, row, font, text_colour,
                  short_line ? comp_text_centred : 0u, short_line ? 0 : rows);
}

}  // namespace

int add_text_area(int x1, int y1, int x2, int y2, uint32_t flags, uint16_t colour, uint8_t rows,
                  int16_t font, uint16_t text_colour, const char* text,
                  std::initializer_list<TextAreaButton> buttons) {
  const int16_t area = add_text_area_box(x1, y1, x2, y2, flags, colour, rows);
  if (area == no_object) return 0;
  if (!text) return 1;
  COMP_TEXT comp_text(text);
  for (const TextAreaButton& button : buttons) {
    if (!button.text) break;
    comp_text.add_button(button.text, button.identifier, button.extra);
  }
  fill_text_area(area, x1, x2, rows, font, text_colour, comp_text);
  return 1;
}

int add_comp_text_area(int x1, int y1, int x2, int y2, uint32_t flags, uint16_t colour,
                       uint8_t rows, int16_t font, uint16_t text_colour, COMP_TEXT& comp_text) {
  const int16_t area = add_text_area_box(x1, y1, x2, y2, flags, colour, rows);
  if (area == no_object) return 0;
  if (!comp_text.text()) return 1;
  fill_text_area(area, x1, x2, rows, font, text_colour, comp_text);
  return 1;
}
