#pragma once
// Makes a bitmap font (.fnt) from an outline font: each Windows-1252 character is rendered with
// FreeType at one pixel size, anti-aliased, and packed into 4-bit coverage rows whose spacing
// adjustments reproduce the face's own side bearings when the text is laid out.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/font_file.h"

// An 8-bit coverage image as the rasteriser hands it over, top row first.
struct CoverageImage {
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> pixels;  // rows x width values, 0 (none) to 255 (full)
};

// The horizontal metrics of one character, in whole pixels.
struct GlyphMetrics {
  int advance = 0;       // pen movement after the character
  int left_bearing = 0;  // from the pen to the first column of ink
  int box_width = 0;     // the glyph box: the columns of ink, or the advance of a blank character
};

// The 4-bit coverage level (0-15) nearest to an 8-bit one.
int coverage_level(uint8_t coverage);

// Cuts off the rows and columns at the edges of `image` that hold no ink at 4 bits, moving its
// place to match: `left` is its first column from the pen, `top` its first row counted upwards
// from the baseline. An image without such ink ends empty. FreeType's images reach to whole pixels
// around the outline, and a blank column there would push the next character a pixel away.
void trim_blank_edges(CoverageImage* image, int* left, int* top);

// The glyph of `image` in a box `font_height` rows tall whose first row is row `top` of the image
// counted from the box's top (negative when the image starts above the box); rows outside the box
// are cut off. Coverage is rounded to 4 bits, the left pixel of a pair in the high nibble.
FontGlyph glyph_from_coverage(const CoverageImage& image, int top, int32_t font_height);

// Sets the glyph's left and right adjustments so that the gap the reader puts between two
// characters, base - left(next) - right(previous), equals the ink distance the face itself leaves
// between them (the reader makes a negative gap 0). A blank character's box is its whole advance,
// so a space between words spans its advance. `base` is the reader's base gap, three quarters of
// the space's width.
void set_adjustments(const GlyphMetrics& metrics, int32_t base, FontGlyph* glyph);

// Rasterises the outline font in the file `font_path` at `pixel_size` pixels per em into `font`.
// False, with `error` naming the file, when it cannot be read or FreeType cannot use it.
bool make_bitmap_font(const std::string& font_path, int pixel_size, FontFile* font,
                      std::string* error);

// Writes `font` to `path` through a temporary file that is renamed into place, so that a failed
// run leaves any earlier file whole. False, with `error` naming the file, when that fails.
bool save_bitmap_font(const std::string& path, const FontFile& font, std::string* error);
