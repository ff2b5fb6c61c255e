/*
 * Converts between the bytes of a bitmap font file and a FontFile in memory. Reading takes the
 * height first, since it decides how much glyph data each character has, then goes through the
 * codes in order and stops at the first fault. Writing puts out the same fields in the same order,
 * so the two have to change together.
 */
#include "framework/graphics/font_file.h"

#include "base/byte_io.h"

namespace {

// Comparing with both bounds avoids negating the value, which would overflow for the smallest
// int32_t.
bool within_largest_size(int32_t size) {
  return size >= -font_largest_size && size <= font_largest_size;
}

// Sizes no real font has; negative widths and row sizes are left to measures_fit.
bool sizes_in_range(const FontGlyph& glyph) {
  return glyph.width <= font_largest_size && glyph.row_bytes <= font_largest_size &&
         within_largest_size(glyph.left_adjustment) && within_largest_size(glyph.right_adjustment);
}

// A glyph's rows must hold its width, and nothing may be negative: drawing trusts both.
bool measures_fit(int32_t font_height, const FontGlyph& glyph) {
  if (glyph.width < 0 || glyph.row_bytes < 0) return false;
  // A character without a glyph may still have a width to advance by, so its width is not held
  // against its rows.
  if (glyph.row_bytes == 0) return true;
  // Two pixels share a byte, rounded up: a width of 5 needs (5 + 1) / 2 = 3 bytes per row.
  return font_height >= 0 && glyph.row_bytes >= (int64_t{glyph.width} + 1) / 2;
}

FontFault read_glyph(ByteReader& reader, int32_t font_height, FontGlyph* glyph) {
  glyph->width = reader.i32();
  if (!reader.ok()) return FontFault::short_width;
  glyph->row_bytes = reader.i32();
  if (!reader.ok()) return FontFault::short_row_bytes;
  glyph->left_adjustment = reader.i32();
  if (!reader.ok()) return FontFault::short_left_adjustment;
  glyph->right_adjustment = reader.i32();
  if (!reader.ok()) return FontFault::short_right_adjustment;
  if (!sizes_in_range(*glyph)) return FontFault::size_out_of_range;
  if (!measures_fit(font_height, *glyph)) return FontFault::bad_measures;
  if (glyph->row_bytes == 0) return FontFault::none;

  // Checked against what the file holds before anything is allocated for it.
  const uint64_t size = uint64_t(glyph->row_bytes) * uint64_t(font_height);
  // Both factors are between 0 and 16384 by now, so the casts lose nothing and the product stays
  // within 268,435,456. A height of 20 with 6 bytes per row asks for 120 bytes.
  if (size > reader.remaining()) return FontFault::short_data;
  glyph->data.resize(size);
  reader.copy(glyph->data);
  return FontFault::none;
}

}  // namespace

FontFault read_font_file(std::span<const uint8_t> bytes, FontFile* font) {
  ByteReader reader(bytes);
  *font = FontFile{};
  font->height = reader.i32();
  if (!reader.ok()) return FontFault::short_height;
  if (font->height < 0 || font->height > font_largest_size) return FontFault::height_out_of_range;
  for (int code = font_first_code; code < font_code_count; ++code) {
    const FontFault fault = read_glyph(reader, font->height, &font->glyphs[code]);
    if (fault != FontFault::none) return fault;
  }
  return FontFault::none;
}

std::vector<uint8_t> write_font_file(const FontFile& font) {
  ByteWriter writer;
  writer.i32(font.height);
  for (int code = font_first_code; code < font_code_count; ++code) {
    const FontGlyph& glyph = font.glyphs[code];
    writer.i32(glyph.width);
    writer.i32(glyph.row_bytes);
    writer.i32(glyph.left_adjustment);
    writer.i32(glyph.right_adjustment);
    // The reader works out the data's length as height times row_bytes, so the vector has to hold
    // exactly that many bytes for the next entry to be found.
    if (glyph.row_bytes != 0) writer.bytes(glyph.data);
  }
  return writer.take();
}
