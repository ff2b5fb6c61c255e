#pragma once
// Small bitmap fonts made by code, so that a test knows every width, adjustment and pixel.

#include <string>

#include "framework/graphics/font_file.h"
#include "tests/common/test_environment.h"

namespace testing_support {

// A font `height` rows high in which every printable character is a solid block `width` wide
// (coverage 15), the space has no glyph and is `space_width` wide.
inline FontFile block_font(int height, int width, int space_width) {
  FontFile font;
  font.height = height;
  for (int code = font_first_code; code < font_code_count; ++code) {
    FontGlyph& glyph = font.glyphs[code];
    if (code == ' ') {
      glyph.width = space_width;
      continue;
    }
    glyph.width = width;
    glyph.row_bytes = (width + 1) / 2;
    glyph.data.assign(static_cast<size_t>(glyph.row_bytes) * height, 0xFF);
  }
  return font;
}

// Sets one pixel's coverage (0-15) in a glyph.
inline void set_coverage(FontGlyph& glyph, int row, int column, int coverage) {
  uint8_t& pair = glyph.data[static_cast<size_t>(row) * glyph.row_bytes + column / 2];
  pair = column % 2 ? static_cast<uint8_t>((pair & 0xF0) | coverage)
                    : static_cast<uint8_t>((pair & 0x0F) | (coverage << 4));
}

inline void write_font(const std::string& path, const FontFile& font) {
  const std::vector<uint8_t> bytes = write_font_file(font);
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace testing_support
