/*
 * Turns a scalable font into a bitmap font of one common height, with 4-bit coverage levels packed
 * two pixels to a byte. make_bitmap_font loads the file into memory, opens it through FreeType and
 * renders the character codes into an array. Only then are the glyphs packed, because the height
 * depends on the whole set and the side adjustments on the width of the space. Ink is judged by
 * the 4-bit level throughout, so trimming, measuring and packing agree on which pixels count.
 * Failures come back as false with a message in the caller's string.
 */
#include "tools/fntmake/bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "base/atomic_file.h"
#include "base/file_bytes.h"
#include "base/windows_1252.h"
#include "framework/support/windows_paths.h"

namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Anti-aliased, hinted only vertically so that the shapes keep the face's own widths; embedded
// bitmaps are skipped because they may be one-bit and would break the uniform 4-bit look.
constexpr FT_Int32 load_flags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// One rendered character: its metrics and, when it has ink, the image and its first row.
struct Rendered {
  GlyphMetrics metrics;
  CoverageImage image;
  int top_from_baseline = 0;  // rows from the baseline up to the image's first row
};

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

std::string freetype_message(FT_Error code) {
  if (const char* text = FT_Error_String(code)) return text;
  return "FreeType error " + std::to_string(code);
}

// FreeType's 26.6 values count 64ths of a pixel; adding 32 before the shift rounds to the nearest
// pixel, so 100 (about 1.56) gives 132 >> 6 = 2.
int pixels_from_26_6(FT_Pos value) {
  return static_cast<int>((value + 32) >> 6);
}

// The Unicode character of a Windows-1252 code, or 0 for the five codes the code page leaves
// unassigned (which decode to C1 control characters).
char32_t unicode_of(int code) {
  const char32_t c = code_point_from_windows_1252(static_cast<unsigned char>(code));
  // A 0 makes render leave the code blank: 0x81 decodes to U+0081 and is dropped, while 0x80
  // decodes to the euro sign, U+20AC, and is kept.
  return c >= 0x80 && c < 0xA0 ? 0 : c;
}

bool read_whole_file(const std::string& path, std::vector<FT_Byte>* bytes, std::string* error) {
  int cause = 0;
  // When no existing path is found, the path as given is tried, so the failure and its cause come
  // from the read itself.
  if (read_file_bytes(find_existing_path(path).value_or(path), bytes, &cause)) return true;
  *error = "cannot read font file " + quoted(path) +
           (cause ? std::string(": ") + std::strerror(cause) : "");
  return false;
}

// Opens the face at `pixel_size` with a Unicode character map selected.
Face open_face(FT_Library library, const std::vector<FT_Byte>& bytes, const std::string& path,
               int pixel_size, std::string* error) {
  FT_Face raw = nullptr;
  // FreeType does not copy the buffer, so the caller must keep `bytes` alive and unchanged as long
  // as the face. Index 0 takes the first face of a font collection.
  FT_Error code =
      FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &raw);
  if (code) {
    *error = quoted(path) + " is not a font FreeType can read: " + freetype_message(code);
    return nullptr;
  }
  // Owned from here on, so the failing returns below release the face.
  Face face(raw);
  if (FT_Select_Charmap(raw, FT_ENCODING_UNICODE)) {
    *error = quoted(path) + " has no Unicode character map";
    return nullptr;
  }
  // A width of 0 means the same as the height.
  if ((code = FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixel_size)))) {
    *error = quoted(path) + " cannot be scaled to " + std::to_string(pixel_size) +
             " pixels: " + freetype_message(code);
    return nullptr;
  }
  return face;
}

void copy_bitmap(const FT_Bitmap& bitmap, CoverageImage* image) {
  *image = CoverageImage{};
  if (bitmap.width == 0 || bitmap.rows == 0) return;
  image->width = static_cast<int>(bitmap.width);
  image->rows = static_cast<int>(bitmap.rows);
  image->pixels.resize(size_t(bitmap.width) * bitmap.rows);
  // A negative pitch means the rows are stored bottom row first.
  const size_t stride = static_cast<size_t>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
  for (int row = 0; row < image->rows; ++row) {
    const int stored = bitmap.pitch < 0 ? image->rows - 1 - row : row;
    const uint8_t* source = bitmap.buffer + stored * stride;
    std::copy(source, source + image->width, image->pixels.begin() + row * image->width);
  }
}

// Tests the 4-bit level, not the raw byte: a pixel too faint to survive packing does not count as
// ink.
bool column_has_ink(const CoverageImage& image, int column) {
  for (int row = 0; row < image.rows; ++row)
    if (coverage_level(image.pixels[size_t(row) * image.width + column])) return true;
  return false;
}

bool row_has_ink(const CoverageImage& image, int row) {
  const auto start = image.pixels.begin() + size_t(row) * image.width;
  return std::any_of(start, start + image.width,
                     [](uint8_t value) { return coverage_level(value); });
}

// Renders `character`; a character the face lacks is left blank with no advance. On failure
// `reason` says why.
bool render(FT_Face face, char32_t character, Rendered* out, std::string* reason) {
  // Glyph 0 is the font's missing-character shape. Stopping there keeps it out of the result, and
  // `out` stays at its blank defaults.
  const FT_UInt index = character ? FT_Get_Char_Index(face, character) : 0;
  if (index == 0) return true;
  if (const FT_Error code = FT_Load_Glyph(face, index, load_flags)) {
    *reason = freetype_message(code);
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  // copy_bitmap takes one byte per pixel, which holds only for grey bitmaps.
  if (slot->bitmap.width > 0 && slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    *reason = "it did not render as grey levels";
    return false;
  }
  // The slot belongs to the face and the next FT_Load_Glyph overwrites it, so the pixels are
  // copied out.
  copy_bitmap(slot->bitmap, &out->image);
  int left = slot->bitmap_left;
  out->top_from_baseline = slot->bitmap_top;
  // Must come before the metrics are taken: it moves `left` and the top row along with the edges
  // it cuts.
  trim_blank_edges(&out->image, &left, &out->top_from_baseline);
  const bool ink = out->image.width > 0;
  out->metrics.advance = pixels_from_26_6(slot->advance.x);
  out->metrics.left_bearing = ink ? left : 0;
  // A character without ink, such as the space, takes its advance as its width; a negative advance
  // counts as 0.
  out->metrics.box_width = ink ? out->image.width : std::max(0, out->metrics.advance);
  return true;
}

// Renders every character code into `rendered`, indexed by code.
bool render_all(FT_Face face, const std::string& path,
                std::array<Rendered, font_code_count>* rendered, std::string* error) {
  for (int code = font_first_code; code < font_code_count; ++code) {
    const char32_t character = unicode_of(code);
    std::string reason;
    if (render(face, character, &(*rendered)[code], &reason)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    *error = "cannot render " + std::string(name) + " of " + quoted(path) + ": " + reason;
    return false;
  }
  return true;
}

// Rows above and below the baseline: the face's ascender and descender (FreeType rounds them
// outwards), grown where a character's ink reaches further, so that no accent on a capital and no
// underscore is cut off.
std::pair<int, int> vertical_extent(FT_Face face,
                                    const std::array<Rendered, font_code_count>& rendered) {
  int above = pixels_from_26_6(face->size->metrics.ascender);
  // FreeType gives the descender as negative below the baseline, hence the sign change.
  int below = -pixels_from_26_6(face->size->metrics.descender);
  for (const Rendered& character : rendered) {
    if (character.image.rows == 0) continue;
    above = std::max(above, character.top_from_baseline);
    // An image of 10 rows whose top is 7 above the baseline reaches 3 rows below it.
    below = std::max(below, character.image.rows - character.top_from_baseline);
  }
  return {above, below};
}

void fill_font(FT_Face face, const std::array<Rendered, font_code_count>& rendered,
               FontFile* font) {
  const auto [above, below] = vertical_extent(face, rendered);
  *font = FontFile{};
  font->height = above + below;
  // Three quarters of the space's width, rounded down: a space of 5 pixels gives 15 / 4 = 3. It is
  // 0 if the face has no space.
  const int32_t base = 3 * rendered[' '].metrics.box_width / 4;
  for (int code = font_first_code; code < font_code_count; ++code) {
    const Rendered& character = rendered[code];
    FontGlyph& glyph = font->glyphs[code];
    if (character.image.width > 0) {
      // Turns a height above the baseline into a row counted from the top: with 12 rows above, a
      // character reaching 9 up starts at row 3.
      glyph =
          glyph_from_coverage(character.image, above - character.top_from_baseline, font->height);
    } else {
      glyph.width = character.metrics.box_width;
    }
    set_adjustments(character.metrics, base, &glyph);
  }
}

}  // namespace

// Scales 0..255 to 0..15, rounding to nearest: 8 gives 0, 9 gives 1, 128 gives 8 and 255 gives 15.
int coverage_level(uint8_t coverage) {
  return (coverage * 15 + 127) / 255;
}

// Cuts the edges that have no ink. `left` grows by the columns removed and `top`, measured upwards
// from the baseline, shrinks by the rows removed, so the ink keeps its place. With ink in columns
// 1 to 4 of 6, a `left` of 2 becomes 3 and the width 4.
void trim_blank_edges(CoverageImage* image, int* left, int* top) {
  int first_column = 0, last_column = image->width - 1;
  while (first_column <= last_column && !column_has_ink(*image, first_column)) ++first_column;
  while (last_column > first_column && !column_has_ink(*image, last_column)) --last_column;
  int first_row = 0, last_row = image->rows - 1;
  while (first_row <= last_row && !row_has_ink(*image, first_row)) ++first_row;
  while (last_row > first_row && !row_has_ink(*image, last_row)) --last_row;
  // The bounds cross only when no ink was found or the image was empty; `left` and `top` then stay
  // as they were.
  if (first_column > last_column || first_row > last_row) {
    *image = CoverageImage{};
    return;
  }
  CoverageImage trimmed{last_column - first_column + 1, last_row - first_row + 1, {}};
  for (int row = first_row; row <= last_row; ++row) {
    const auto start = image->pixels.begin() + size_t(row) * image->width;
    trimmed.pixels.insert(trimmed.pixels.end(), start + first_column, start + last_column + 1);
  }
  *image = std::move(trimmed);
  *left += first_column;
  *top -= first_row;
}

FontGlyph glyph_from_coverage(const CoverageImage& image, int top, int32_t font_height) {
  FontGlyph glyph;
  glyph.width = image.width;
  // An odd width rounds up: 5 pixels take 3 bytes, and the last low half stays 0.
  glyph.row_bytes = (image.width + 1) / 2;
  glyph.data.assign(size_t(glyph.row_bytes) * font_height, 0);
  for (int row = 0; row < image.rows; ++row) {
    const int box_row = top + row;
    // Rows outside the font's height are dropped rather than written past the data.
    if (box_row < 0 || box_row >= font_height) continue;
    for (int column = 0; column < image.width; ++column) {
      const int level = coverage_level(image.pixels[size_t(row) * image.width + column]);
      uint8_t& pair = glyph.data[size_t(box_row) * glyph.row_bytes + column / 2];
      // The even column goes in the high half: levels 10 and 3 make 0xA3. The OR relies on the
      // data starting as zeros.
      pair |= static_cast<uint8_t>(column % 2 ? level : level << 4);
    }
  }
  return glyph;
}

// Splits `base` between the two sides, the odd pixel going left, and takes off the bearing on
// each. With base 5, advance 10, left bearing 1 and box width 7, the right bearing is 2, so the
// adjustments are 3 - 1 = 2 on the left and 2 - 2 = 0 on the right.
void set_adjustments(const GlyphMetrics& metrics, int32_t base, FontGlyph* glyph) {
  const int right_bearing = metrics.advance - metrics.left_bearing - metrics.box_width;
  glyph->right_adjustment = base / 2 - right_bearing;
  glyph->left_adjustment = (base - base / 2) - metrics.left_bearing;
}

// `font` is written only in the last step, so a failure leaves it untouched.
bool make_bitmap_font(const std::string& font_path, int pixel_size, FontFile* font,
                      std::string* error) {
  // Declared before the library and the face: locals are destroyed in reverse order, so the face
  // goes first, then the library, then the bytes the face reads from.
  std::vector<FT_Byte> bytes;
  if (!read_whole_file(font_path, &bytes, error)) return false;
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw)) {
    *error = "FreeType could not start to read " + quoted(font_path);
    return false;
  }
  Library library(raw);
  Face face = open_face(raw, bytes, font_path, pixel_size, error);
  if (!face) return false;
  auto rendered = std::make_unique<std::array<Rendered, font_code_count>>();
  if (!render_all(face.get(), font_path, rendered.get(), error)) return false;
  fill_font(face.get(), *rendered, font);
  return true;
}

bool save_bitmap_font(const std::string& path, const FontFile& font, std::string* error) {
  // The whole file is built in memory before any writing starts.
  const std::vector<uint8_t> bytes = write_font_file(font);
  std::string failure;
  if (write_file_atomically(path_for_writing(path), bytes, &failure)) return true;
  *error = "cannot write " + quoted(path) + ": " + failure;
  return false;
}
