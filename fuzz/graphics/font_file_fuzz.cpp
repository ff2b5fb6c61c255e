// A bitmap font file (.fnt), loaded into the slot of the large condensed font (which borrows
// glyphs for the characters it lacks), then measured and drawn with as the screens do: single
// lines with a text cursor, at the edges of the screen and beyond, and wrapped text in boxes.

#include <cstdlib>
#include <string>

#include "framework/graphics/colours.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/text.h"
#include "fuzz/common/fuzz_support.h"

namespace {

constexpr int16_t font_slot = 7;

// Every character the fonts hold, a line break and a bar among them, and two words.
std::string sample_text() {
  std::string text = "Matchgrid|01/02\nWorld Cup ";
  for (int code = font_first_code; code < font_code_count; ++code) text += static_cast<char>(code);
  return text;
}

void measure_and_draw(const std::string& text) {
  const char* characters = text.c_str();
  get_text_width(font_slot, characters);
  get_font_height(font_slot);
  for (int i = 0; i <= static_cast<int>(text.size()); ++i)
    get_character_space(font_slot, characters, i);
  draw_text(10, 10, font_slot, colour_light_grey, characters, 3);
  draw_text(1270, 795, font_slot, colour_light_grey, characters, static_cast<int>(text.size()));
  draw_text(-5000, -20, font_slot, colour_light_grey, characters, -1);
  draw_formatted_text(100, 100, 300, 160, text_wrap, font_slot, colour_yellow, characters, 0);
  draw_formatted_text(0, 0, 1279, 801, text_right | text_engraved | text_masked, font_slot,
                      colour_yellow, characters, -1);
  draw_formatted_text(500, 400, 500, 400, text_left | text_top | text_wrap, font_slot,
                      colour_yellow, characters, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::start_graphics()) std::abort();
  static const std::string text = sample_text();
  const std::string path = fuzz::write_scratch_file("input.fnt", fuzz::bytes_of(data, size));
  if (load_font(font_slot, path.c_str())) measure_and_draw(text);
  return 0;
}
