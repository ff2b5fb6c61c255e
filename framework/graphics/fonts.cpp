/*
 * Loads the bitmap fonts into numbered slots of the graphics context and measures text with them.
 * initialise_fonts needs the graphics to be ready and fills the slots through load_font, which
 * parses a file straight into its slot. The measuring functions find their font through
 * font_in_slot and share one rule for the gap between characters. get_text_width runs a
 * TextMeasure over the text, so measuring whole or piece by piece gives the same result.
 */
#include "framework/graphics/fonts.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/graphics_context.h"
#include "framework/graphics/outline_fonts.h"
#include "framework/support/data_paths.h"
#include "framework/support/whole_file.h"

namespace {

// The index is the slot number. Slot 0 has no file, and the loading loop starts at 1 so that it
// never passes this null on.
constexpr const char* font_files[font_slot_count] = {
    nullptr,        "arial_narrow_10.fnt", "arial_narrow_11.fnt",    "arial_14.fnt",
    "arial_16.fnt", "arial_18.fnt",        "trade_cond_24_bold.fnt", "trade_cond_28_bold.fnt",
};

// The large condensed fonts lack some characters of the code page; these borrow the glyph of a
// look-alike, in this order.
constexpr std::pair<uint8_t, uint8_t> condensed_substitutes[] = {
    {0x82, 0x2C}, {0x84, 0x20}, {0x85, 0x20}, {0x86, 0x20}, {0x87, 0x20},
    {0x8B, 0x20}, {0x8C, 0xC6}, {0x9B, 0x20}, {0x9C, 0xE6}, {0xA0, 0x9F},
    {0xD0, 0x44}, {0xDE, 0x54}, {0xF0, 0x64}, {0xFE, 0x74},
};

const char* fault_text(FontFault fault) {
  switch (fault) {
    case FontFault::none: return "";
    case FontFault::short_height: return "load_font() : unable to read font height";
    case FontFault::height_out_of_range: return "load_font() : font height out of range";
    case FontFault::short_width: return "load_font() : unable to read character width";
    case FontFault::short_row_bytes: return "load_font() : unable to read character height";
    case FontFault::short_left_adjustment:
      return "load_font() : unable to read character left adjustment";
    case FontFault::short_right_adjustment:
      return "load_font() : unable to read character right adjustment";
    case FontFault::size_out_of_range: return "load_font() : character size out of range";
    case FontFault::bad_measures: return "load_font() : character size does not fit its data";
    case FontFault::short_data: return "load_font() : unable to read character data";
  }
  // The switch has no default label, so a compiler can warn when a new fault has no text; this
  // return serves only a value outside the enum.
  return "";
}

// The whole entry is copied, so the width and adjustments come along with the picture: 0x82 then
// measures exactly like the comma, 0x2C.
void substitute_condensed_glyphs(FontFile& font) {
  for (const auto& [destination, source] : condensed_substitutes)
    font.glyphs[destination] = font.glyphs[source];
}

// The gap before `code` after `previous`, never negative.
int gap_between(const FontFile& font, uint8_t previous, uint8_t code) {
  // The base gap is three quarters of a space. With a space 8 wide that is 6; adjustments of 1 and
  // 2 leave 3, while 4 and 5 would give -3, which becomes 0. A negative adjustment widens the gap.
  const int64_t gap = int64_t{3} * font.glyphs[' '].width / 4 - font.glyphs[code].left_adjustment -
                      font.glyphs[previous].right_adjustment;
  return static_cast<int>(std::clamp<int64_t>(gap, 0, longest_text_width));
}

}  // namespace

const FontFile* font_in_slot(int16_t font) {
  return font >= 0 && font < font_slot_count ? &graphics_context().fonts[font] : nullptr;
}

int initialise_fonts(int font_mode) {
  if (graphics_not_ready) return 0;
  graphics_context().font_mode = font_mode;
  if (!load_outline_fonts()) return 0;
  // The first failure ends the loop, and the slots filled before it keep their fonts until
  // free_fonts.
  for (int16_t font = 1; font < font_slot_count; ++font) {
    if (!load_font(font, make_path("BF_DATA", font_files[font]))) {
      graph_report("initialise_fonts() : unable to load font " + std::to_string(font));
      return 0;
    }
  }
  return 1;
}

int load_font(int16_t font, const char* file_name) {
  if (!file_name) {
    graph_report("load_font() : file name passed is null");
    return 0;
  }
  if (font < 0 || font >= font_slot_count) {
    graph_report("load_font() : font passed is null");
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!read_whole_file(file_name, &bytes)) {
    graph_report(std::string("load_font() : unable to open file '") + file_name + "' for input");
    return 0;
  }
  FontFile& slot = graphics_context().fonts[font];
  const FontFault fault = read_font_file(bytes, &slot);
  if (fault != FontFault::none) {
    // The reader writes into the slot itself, so a fault leaves a partly read font there; clearing
    // it keeps measuring and drawing from using half a font.
    slot = FontFile{};
    graph_report(fault_text(fault));
    return 0;
  }
  // These are the slots of the two condensed fonts in font_files. The copying waits for a complete
  // read because it needs the source glyphs in place.
  if (font == 6 || font == 7) substitute_condensed_glyphs(slot);
  return 1;
}

void free_fonts() {
  // The slots themselves remain, so a pointer from font_in_slot then shows an empty font, which
  // measures 0.
  for (FontFile& slot : graphics_context().fonts) slot = FontFile{};
}

int get_character_space(int16_t font, const char* text, int index) {
  const FontFile* slot = font_in_slot(font);
  if (!slot) {
    graph_report("get_character_space() : font passed is null");
    return 0;
  }
  if (!text) {
    graph_report("get_character_space() : text passed is null");
    return 0;
  }
  // The negative test comes first, so nothing before the text is read. The index may be that of
  // the terminator but not beyond it.
  if (index < 0 || text[index] == '\0') return 0;
  // The first character has nothing before it; code 0 has no adjustments.
  const uint8_t previous = index > 0 ? font_code(text[index - 1]) : 0;
  // Index 0 therefore still yields a gap, reduced only by the character's own left adjustment,
  // whereas TextMeasure adds none before the first character.
  return gap_between(*slot, previous, font_code(text[index]));
}

int get_text_width(int16_t font, const char* text) {
  const FontFile* slot = font_in_slot(font);
  if (!slot) {
    graph_report("get_text_width() : font passed is null");
    return 0;
  }
  if (!text) {
    graph_report("get_text_width() : text passed is null");
    return 0;
  }
  TextMeasure measure(font);
  for (int i = 0; text[i] != '\0'; ++i) measure.add(text[i]);
  return measure.width();
}

TextMeasure::TextMeasure(int16_t font) : slot_(font_in_slot(font)) {}

void TextMeasure::add(char c) {
  // Once a zero has been added, later characters change nothing; without a slot the width stays 0.
  if (ended_ || !slot_) return;
  if (c == '\0') {
    ended_ = true;
    return;
  }
  const uint8_t code = font_code(c);
  // Characters without a glyph take no room, and no gap follows them.
  if (previous_) width_ += gap_between(*slot_, previous_, code);
  if (code < font_first_code) {
    // The next character is then treated like the first of a text, with no gap before it.
    previous_ = 0;
    return;
  }
  // Gaps are added only between characters: widths 7 and 9 with a gap of 3 give 7 + 3 + 9 = 19,
  // with nothing after the last.
  width_ += slot_->glyphs[code].width;
  previous_ = code;
}

int TextMeasure::width() const {
  // The sum is kept in 64 bits and limited only here, so a very long text cannot wrap round to a
  // small or negative width.
  return static_cast<int>(std::min<int64_t>(width_, longest_text_width));
}

int get_font_height(int16_t font) {
  const FontFile* slot = font_in_slot(font);
  if (!slot) {
    graph_report("get_font_height() : font passed is null");
    return 0;
  }
  return slot->height;
}
