#pragma once
// The bitmap font file (.fnt): a font height, then one entry for each character code 32 to 255
// with its width, bytes per glyph row, spacing adjustments and, when it has one, its glyph: font
// height rows of 4-bit coverage, two pixels to a byte, the left pixel in the high nibble.
// Bytes only: reading the file and drawing belong to the graphics layer.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int font_first_code = 32;
constexpr int font_code_count = 256;

// No surface a display takes is wider or taller than this, so no glyph that can be drawn is
// either. The reader refuses a font height, glyph width, row size or spacing adjustment beyond
// it: no real font has one, and the bound keeps the sums of measuring and drawing far from
// overflow.
constexpr int32_t font_largest_size = 16384;

struct FontGlyph {
  int32_t width = 0;             // box width and advance, in pixels
  int32_t row_bytes = 0;         // bytes per glyph row; 0 for a character without a glyph
  int32_t left_adjustment = 0;   // pixels taken off the gap before the character
  int32_t right_adjustment = 0;  // pixels taken off the gap after it
  std::vector<uint8_t> data;     // font height x row_bytes bytes

  // Coverage 0 (transparent) to 15 (full colour) of the pixel in `column` of `row`.
  int coverage(int row, int column) const {
    const uint8_t pair = data[static_cast<size_t>(row) * row_bytes + column / 2];
    return column % 2 ? pair & 0x0F : pair >> 4;
  }
};

struct FontFile {
  int32_t height = 0;
  std::array<FontGlyph, font_code_count> glyphs;  // codes below 32 stay empty
};

// What stops a font file from being read, in the order the reader meets it.
enum class FontFault {
  none,
  short_height,
  height_out_of_range,  // negative, or taller than font_largest_size
  short_width,
  short_row_bytes,
  short_left_adjustment,
  short_right_adjustment,
  size_out_of_range,  // a width, row size or adjustment beyond font_largest_size
  bad_measures,       // a glyph whose rows cannot hold its width, or negative sizes
  short_data,
};

// Reads a whole font file. On a fault `font` holds what was read before it.
FontFault read_font_file(std::span<const uint8_t> bytes, FontFile* font);

// The bytes of a font file, for codes 32 to 255.
std::vector<uint8_t> write_font_file(const FontFile& font);
