#pragma once
// The seven bitmap fonts and the measuring of text. Fonts are named by number: 1 to 7 are loaded
// from their files at start-up, 0 is an empty font that draws nothing and measures 0, and -1 (or
// any other number) is no font at all.

#include <climits>
#include <cstdint>

#include "framework/graphics/font_file.h"

constexpr int font_slot_count = 8;
constexpr int longest_text_width = INT_MAX / 2;

// Loads the four scalable fonts and the seven bitmap fonts from the BF_DATA folder. 1 or 0.
int initialise_fonts(int font_mode);

// Loads a .fnt file into slot `font`; the slot is empty again when this fails. 1 or 0.
int load_font(int16_t font, const char* file_name);

// Empties every slot, releasing the glyphs.
void free_fonts();

// The gap in pixels between the character before `index` and the one at it; 0 at the end.
int get_character_space(int16_t font, const char* text, int index);

// The width in pixels of a one-line text: each character's width and the gap after it. It
// stops growing at longest_text_width, far beyond any screen, so that a caller can still add its
// margins to it.
int get_text_width(int16_t font, const char* text);

// Measures a one-line text a character at a time, exactly as get_text_width measures it whole,
// so that a caller growing a line need not measure it again for every character it adds.
class TextMeasure {
 public:
  // A font that names no slot measures 0.
  explicit TextMeasure(int16_t font);
  // The text one character longer; a zero ends it, as it ends a C string.
  void add(char c);
  // The width so far, at most longest_text_width.
  int width() const;

 private:
  const FontFile* slot_;
  int64_t width_ = 0;
  uint8_t previous_ = 0;  // the last character when it has a glyph, else 0
  bool ended_ = false;
};

// The line height of the font.
int get_font_height(int16_t font);

// For drawing: the font in a slot, or null for a number that names no slot.
const FontFile* font_in_slot(int16_t font);

// The character as it is measured and drawn: the vertical bar stands for a space.
inline uint8_t font_code(char c) {
  const auto code = static_cast<uint8_t>(c);
  return code == '|' ? ' ' : code;
}
