// The fonts that the build makes into the data folder: every file the editor loads is there, the
// bitmap fonts read back whole, hold what FreeType renders of their faces, and set words as wide
// as FreeType does.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bundled_font_sources.h"
#include "framework/graphics/font_file.h"
#include "tests/common/test_environment.h"
#include "tools/fntmake/bitmap_font.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

const fs::path data_folder = KIT_DATA_DIR;

// The files the editor loads: the bitmap fonts 1 to 7, then the outline fonts.
const std::vector<std::string> bitmap_font_files = {
    "arial_narrow_10.fnt", "arial_narrow_11.fnt",    "arial_14.fnt",          "arial_16.fnt",
    "arial_18.fnt",        "trade_cond_24_bold.fnt", "trade_cond_28_bold.fnt"};
const std::vector<std::string> outline_font_files = {"symbol.ttf", "small.t2k", "medium.t2k",
                                                     "large.t2k"};

// What the characters 0x80-0x9F of Windows-1252 are; 0 for the five unassigned codes.
constexpr std::array<char32_t, 32> code_page_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t unicode_of(int code) {
  return code >= 0x80 && code < 0xA0 ? code_page_high[code - 0x80] : char32_t(code);
}

const BundledFontSource* source_of(const std::string& file) {
  for (const BundledFontSource& source : bundled_font_sources)
    if (file == source.file) return &source;
  return nullptr;
}

std::vector<uint8_t> bytes_of(const fs::path& path) {
  const std::string text = read_file(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

FontFile load_font(const std::string& file) {
  FontFile font;
  EXPECT_EQ(read_font_file(bytes_of(data_folder / file), &font), FontFault::none) << file;
  return font;
}

// The gap the reader puts between two characters.
int reader_gap(const FontFile& font, uint8_t previous, uint8_t next) {
  const int base = 3 * font.glyphs[' '].width / 4;
  return std::max(
      0, base - font.glyphs[next].left_adjustment - font.glyphs[previous].right_adjustment);
}

// The width of `text` as the reader measures it: widths and the gaps between characters.
int reader_width(const FontFile& font, std::string_view text) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    width += font.glyphs[c].width;
    if (i + 1 < text.size()) width += reader_gap(font, c, static_cast<uint8_t>(text[i + 1]));
  }
  return width;
}

// A character as FreeType renders it with the settings fntmake uses.
struct Rendering {
  bool found = false;
  int width = 0, rows = 0, left = 0, top = 0;
  double linear_advance = 0;  // unrounded, in pixels
  int advance = 0;            // as FreeType's own layout moves the pen
  std::vector<int> levels;    // 4-bit coverage, rows x width
};

class Face {
 public:
  Face(const char* path, int pixels) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, path, 0, &face_), 0) << path;
    if (face_) FT_Set_Pixel_Sizes(face_, 0, pixels);
  }
  ~Face() {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  Rendering render(char32_t character) const {
    Rendering r;
    const FT_UInt index = character && face_ ? FT_Get_Char_Index(face_, character) : 0;
    constexpr FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
    if (index == 0 || FT_Load_Glyph(face_, index, flags) != 0) return r;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    r.found = true;
    r.linear_advance = slot->linearHoriAdvance / 65536.0;
    r.advance = int((slot->advance.x + 32) >> 6);
    // The 4-bit ink: the box around the pixels whose coverage does not round to 0.
    int first_row = INT_MAX, last_row = -1, first_column = INT_MAX, last_column = -1;
    for (int row = 0; row < int(bitmap.rows); ++row)
      for (int column = 0; column < int(bitmap.width); ++column)
        if (level(bitmap, row, column)) {
          first_row = std::min(first_row, row), last_row = std::max(last_row, row);
          first_column = std::min(first_column, column);
          last_column = std::max(last_column, column);
        }
    if (last_row < 0) return r;
    r.width = last_column - first_column + 1;
    r.rows = last_row - first_row + 1;
    r.left = slot->bitmap_left + first_column;
    r.top = slot->bitmap_top - first_row;
    for (int row = first_row; row <= last_row; ++row)
      for (int column = first_column; column <= last_column; ++column)
        r.levels.push_back(level(bitmap, row, column));
    return r;
  }

 private:
  static int level(const FT_Bitmap& bitmap, int row, int column) {
    return (bitmap.buffer[row * bitmap.pitch + column] * 15 + 127) / 255;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST(BundledFonts, EveryFontTheEditorLoadsIsMade) {
  for (const std::string& file : bitmap_font_files) {
    ASSERT_NE(source_of(file), nullptr) << file << " is not made by the build";
    EXPECT_GT(source_of(file)->pixels, 0) << file;
    EXPECT_TRUE(fs::is_regular_file(data_folder / file)) << file;
  }
  // The outline fonts are their faces as they are, which FreeType accepts.
  for (const std::string& file : outline_font_files) {
    ASSERT_NE(source_of(file), nullptr) << file << " is not made by the build";
    const std::vector<uint8_t> bytes = bytes_of(data_folder / file);
    EXPECT_EQ(bytes, bytes_of(source_of(file)->face)) << file;
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    EXPECT_EQ(FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face), 0)
        << file;
    FT_Done_FreeType(library);
  }
}

TEST(BundledFonts, ReadBackWholeAndRewriteToTheSameBytes) {
  for (const std::string& file : bitmap_font_files) {
    const std::vector<uint8_t> bytes = bytes_of(data_folder / file);
    FontFile font;
    ASSERT_EQ(read_font_file(bytes, &font), FontFault::none) << file;
    EXPECT_EQ(write_font_file(font), bytes) << file;
  }
}

TEST(BundledFonts, AreWhatAFreshRunMakes) {
  for (const std::string& file : {bitmap_font_files.front(), bitmap_font_files.back()}) {
    const BundledFontSource* source = source_of(file);
    ASSERT_NE(source, nullptr);
    FontFile first, second;
    std::string error;
    ASSERT_TRUE(make_bitmap_font(source->face, source->pixels, &first, &error)) << error;
    ASSERT_TRUE(make_bitmap_font(source->face, source->pixels, &second, &error)) << error;
    EXPECT_EQ(write_font_file(first), write_font_file(second)) << file;
    EXPECT_EQ(write_font_file(first), bytes_of(data_folder / file)) << file;
  }
}

TEST(BundledFonts, HeightsGrowWithThePixelSize) {
  int previous_pixels = 0, previous_height = 0;
  for (const std::string& file : bitmap_font_files) {  // in order of size
    const int pixels = source_of(file)->pixels;
    const int height = load_font(file).height;
    EXPECT_GT(pixels, previous_pixels) << file;
    EXPECT_GT(height, previous_height) << file;
    EXPECT_GE(height, pixels) << file;
    EXPECT_LE(height, pixels * 3 / 2) << file;
    previous_pixels = pixels;
    previous_height = height;
  }
}

// The letters of the languages the game is played in, as Windows-1252 codes.
std::vector<int> letters() {
  std::vector<int> codes;
  for (int c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
  for (int c = 'a'; c <= 'z'; ++c) codes.push_back(c);
  for (int c = '0'; c <= '9'; ++c) codes.push_back(c);
  for (int c = 0xC0; c <= 0xFF; ++c)
    if (c != 0xD7 && c != 0xF7) codes.push_back(c);
  for (int c : {0x80, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) codes.push_back(c);
  return codes;
}

bool has_ink(const FontFile& font, int code) {
  const FontGlyph& glyph = font.glyphs[code];
  for (int row = 0; row < font.height && glyph.row_bytes > 0; ++row)
    for (int column = 0; column < glyph.width; ++column)
      if (glyph.coverage(row, column) != 0) return true;
  return false;
}

// The unused low nibble after an odd width is 0, so no stray pixel shows if a reader draws it.
bool padding_is_clear(const FontFile& font, const FontGlyph& glyph) {
  if (glyph.row_bytes == 0 || glyph.width % 2 == 0) return true;
  for (int row = 0; row < font.height; ++row)
    if (glyph.data[size_t(row) * glyph.row_bytes + glyph.row_bytes - 1] & 0x0F) return false;
  return true;
}

TEST(BundledFonts, LettersHaveInkAndBlanksHaveNoGlyph) {
  for (const std::string& file : bitmap_font_files) {
    SCOPED_TRACE(file);
    const FontFile font = load_font(file);
    for (int code : letters()) EXPECT_TRUE(has_ink(font, code)) << "code " << code;
    EXPECT_EQ(font.glyphs[' '].row_bytes, 0);
    EXPECT_GT(font.glyphs[' '].width, 0);
    for (int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      EXPECT_EQ(font.glyphs[code].row_bytes, 0) << "code " << code;
      EXPECT_EQ(font.glyphs[code].width, 0) << "code " << code;
    }
    for (int code = font_first_code; code < font_code_count; ++code) {
      const FontGlyph& glyph = font.glyphs[code];
      if (glyph.row_bytes != 0) {
        EXPECT_EQ(glyph.row_bytes, (glyph.width + 1) / 2) << "code " << code;
      }
      EXPECT_TRUE(padding_is_clear(font, glyph)) << "code " << code;
    }
  }
}

// The first row of the glyph box that has ink, or -1.
int first_ink_row(const FontFile& font, const FontGlyph& glyph) {
  for (int row = 0; row < font.height && glyph.row_bytes > 0; ++row)
    for (int column = 0; column < glyph.width; ++column)
      if (glyph.coverage(row, column)) return row;
  return -1;
}

// The coverage that the glyph box should hold: FreeType's image with its top `top_row` rows
// below the box's top. False when some ink would fall outside the box.
bool expected_box(const Rendering& r, int top_row, int height, std::vector<int>* box) {
  box->assign(size_t(height) * r.width, 0);
  for (int row = 0; row < r.rows; ++row)
    for (int column = 0; column < r.width; ++column) {
      const int level = r.levels[size_t(row) * r.width + column];
      const int box_row = top_row + row;
      if (level == 0) continue;
      if (box_row < 0 || box_row >= height) return false;
      (*box)[size_t(box_row) * r.width + column] = level;
    }
  return true;
}

void expect_glyph_is_rendering(const FontFile& font, int code, const Rendering& r, int baseline) {
  const FontGlyph& glyph = font.glyphs[code];
  if (r.width == 0) {
    EXPECT_EQ(glyph.row_bytes, 0) << "code " << code;
    EXPECT_EQ(glyph.width, r.found ? r.advance : 0) << "code " << code;
    return;
  }
  ASSERT_EQ(glyph.width, r.width) << "code " << code;
  std::vector<int> expected, actual;
  EXPECT_TRUE(expected_box(r, baseline - r.top, font.height, &expected))
      << "code " << code << " is cut off";
  for (int row = 0; row < font.height; ++row)
    for (int column = 0; column < glyph.width; ++column)
      actual.push_back(glyph.coverage(row, column));
  EXPECT_EQ(actual, expected) << "code " << code;
}

TEST(BundledFonts, GlyphsHoldFreeTypesRenderingWhole) {
  for (const std::string& file : bitmap_font_files) {
    SCOPED_TRACE(file);
    const FontFile font = load_font(file);
    const Face face(source_of(file)->face, source_of(file)->pixels);
    // 'H' stands on the baseline; every other glyph is placed against the same baseline.
    const Rendering h = face.render('H');
    const int baseline = first_ink_row(font, font.glyphs['H']) + h.top;
    for (int code = font_first_code; code < font_code_count; ++code)
      expect_glyph_is_rendering(font, code, face.render(unicode_of(code)), baseline);
  }
}

// How FreeType itself sets a text with whole-pixel advances: the width from the first ink to the
// last, and the pixels by which neighbouring glyphs' ink boxes overlap, summed.
struct FreeTypeLine {
  int ink_width = 0;
  int overlap = 0;
};

FreeTypeLine freetype_line(const Face& face, std::string_view text) {
  FreeTypeLine line;
  int pen = 0, start = 0, end = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Rendering r = face.render(unicode_of(static_cast<uint8_t>(text[i])));
    const int left = pen + (r.width > 0 ? r.left : 0);  // a blank spans its advance
    if (i == 0) start = left;
    if (i > 0) line.overlap += std::max(0, end - left);
    end = left + (r.width > 0 ? r.width : r.advance);
    pen += r.advance;
  }
  line.ink_width = end - start;
  return line;
}

TEST(BundledFonts, WordsAreAsWideAsFreeTypeSetsThem) {
  const char* texts[] = {"Matchgrid",
                         "Matchgrid 01/02",
                         "Wolverhampton Wanderers",
                         "Fu\xdf"
                         "ballverein \xc9lite",
                         "\x8avihaj, \x8c"
                         "dipe & Zo\xeb",
                         "W.A.T. Vejle"};
  for (const std::string& file : bitmap_font_files) {
    SCOPED_TRACE(file);
    const FontFile font = load_font(file);
    const Face face(source_of(file)->face, source_of(file)->pixels);
    for (const char* text : texts) {
      // The reader cannot overlap glyph boxes, so each overlap FreeType makes widens the text.
      const FreeTypeLine line = freetype_line(face, text);
      EXPECT_EQ(reader_width(font, text), line.ink_width + line.overlap) << text;
    }
    for (const char* text : {"Matchgrid", "Matchgrid 01/02"})
      EXPECT_NEAR(reader_width(font, text), freetype_line(face, text).ink_width, 2) << text;
  }
}

}  // namespace
