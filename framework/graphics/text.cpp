/*
 * Draws bitmap-font text into the back surface, glyph by glyph, mixing the text colour with the
 * pixels already there. Formatted text is first cut into zero-ended lines that fit the box, then
 * each line is placed and handed to draw_text, which locks the surface separately for every glyph
 * it draws. The progress bar is built from the same calls and is the one part here that copies its
 * result to the front. Pen positions are kept in 64 bits and clamped just before they are used as
 * screen coordinates.
 */
#include "framework/graphics/text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/pixel_format.h"

namespace {

using platform::LockMode;
using platform::SurfaceLock;

// Mixes the text colour into background pixels by 4-bit coverage. Text is mostly drawn over
// plain panels, so the last background split is kept for the next pixel.
class CoverageBlend {
 public:
  explicit CoverageBlend(uint16_t colour) : colour_(colour) {
    split_colour(colour, &text_[0], &text_[1], &text_[2]);
  }

  uint16_t over(uint16_t background, int coverage) {
    if (coverage == 15) return colour_;
    // The flag is needed because 0, the initial background_, is also a real pixel value whose
    // parts must be split once.
    if (!have_background_ || background != background_) {
      split_colour(background, &back_[0], &back_[1], &back_[2]);
      background_ = background;
      have_background_ = true;
    }
    int mixed[3];
    // Coverage runs from 0 to 15, so the weights add up to 15: a part of 31 over 1 at coverage 5
    // gives (155 + 10) / 15 = 11.
    for (int c = 0; c < 3; ++c) mixed[c] = (text_[c] * coverage + back_[c] * (15 - coverage)) / 15;
    return make_colour(mixed[0], mixed[1], mixed[2]);
  }

 private:
  uint16_t colour_;
  int text_[3] = {0, 0, 0};
  uint16_t background_ = 0;
  bool have_background_ = false;
  int back_[3] = {0, 0, 0};
};

// Keeps a pen position inside what the rectangle rule can take; far positions are refused
// there as off the screen.
int screen_coordinate(int64_t value) {
  // Half the int range leaves room for small additions afterwards, such as the x + 1 of engraved
  // text.
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// Only lock_failed ends a text; after a refused glyph draw_text moves on, so a text partly off the
// screen still shows the glyphs that fit.
enum class GlyphResult { drawn, refused, lock_failed };

GlyphResult draw_glyph(platform::Surface& back, int64_t pen_x, int y, int height,
                       const FontGlyph& glyph, CoverageBlend& blend) {
  // An empty glyph counts as drawn; its far corner would otherwise lie before its near one.
  if (glyph.width <= 0 || height <= 0) return GlyphResult::drawn;
  ScreenRect box;
  if (!set_drawing_rect(screen_coordinate(pen_x), y, screen_coordinate(pen_x + glyph.width - 1),
                        screen_coordinate(int64_t{y} + height - 1), &box))
    return GlyphResult::refused;
  SurfaceLock lock(back, pixel_rect(box), LockMode::write);
  if (!lock.locked()) return GlyphResult::lock_failed;
  // The loops run over the glyph's size, not the box's, so they rely on an accepted rectangle
  // keeping the size it was given.
  for (int row = 0; row < height; ++row) {
    uint16_t* pixels = lock.row(row);
    for (int column = 0; column < glyph.width; ++column) {
      const int coverage = glyph.coverage(row, column);
      if (coverage) pixels[column] = blend.over(pixels[column], coverage);
    }
  }
  return GlyphResult::drawn;
}

// The lines of a formatted text, each ended by a zero in one buffer. Kept from one text to the
// next, so that redrawing a screen's texts allocates nothing once the buffer has grown.
struct TextLines {
  std::string characters;
  // Offsets rather than pointers, since the buffer may move as it grows.
  std::vector<size_t> starts;

  size_t count() const { return starts.size(); }
  char* line(size_t i) { return characters.data() + starts[i]; }
};

// Fills `lines` with the text cut, or broken with text_wrap, where its lines outgrow `width`.
void build_lines(int16_t font, const char* text, int width, bool wrap, TextLines& lines) {
  lines.characters.clear();
  lines.starts.clear();
  size_t start = 0;
  bool full = false;
  // Adds the character, measures the whole line so far, and takes the character back if the line
  // became too wide. From then on `full` keeps further characters out until the line is ended.
  auto append = [&](char c) {
    lines.characters += c;
    if (get_text_width(font, lines.characters.c_str() + start) <= width) return true;
    lines.characters.pop_back();
    full = true;
    return false;
  };
  auto end_line = [&] {
    lines.characters += '\0';
    lines.starts.push_back(start);
    start = lines.characters.size();
    full = false;
  };
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    // Unsigned, so that characters above 127 are not taken for control codes below 32.
    const auto code = static_cast<uint8_t>(text[i]);
    const bool last = i + 1 == length;
    // If three characters fit, "ABCDE" with wrap gives "ABC" and "DE": D fails, ends the first
    // line and opens the second. Without wrap D and E are skipped up to the next '\n'.
    if (code >= 32 && !full && !append(text[i]) && wrap) {
      // The character that did not fit opens the next line rather than being lost.
      end_line();
      append(text[i]);
      // The `continue` below passes over the usual line end, so a last character that wrapped must
      // end its line here.
      if (last) end_line();
      continue;
    }
    // A '\n' at the very end closes its line without opening another, and an empty text gives no
    // lines at all.
    if (text[i] == '\n' || last) end_line();
  }
}

int line_x(int format, int x1, int x2, int line_width) {
  if (format & text_left) return x1;
  if (format & text_right) return screen_coordinate(int64_t{x2} - line_width + 1);
  return screen_coordinate(x1 + (int64_t{x2} - x1 + 1 - line_width) / 2);
}

}  // namespace

void draw_text(int x, int y, int16_t font, uint16_t colour, const char* text, int cursor_index) {
  platform::Surface* back = back_surface_for("draw_text");
  if (!back) return;
  const FontFile* slot = font_in_slot(font);
  if (!slot) return graph_report("draw_text", "font passed is null");
  if (!text) return graph_report("draw_text", "text passed is null");

  CoverageBlend blend(colour);
  int64_t pen_x = x;
  int64_t cursor_x = -1;
  bool cursor = false;
  int i = 0;
  for (; text[i] != '\0'; ++i) {
    const uint8_t code = font_code(text[i]);
    // Skipped codes take no width, and a cursor index that falls on one shows no cursor.
    if (code < font_first_code) continue;
    const FontGlyph& glyph = slot->glyphs[code];
    if (code > ' ' && !glyph.data.empty() &&
        draw_glyph(*back, pen_x, y, slot->height, glyph, blend) == GlyphResult::lock_failed)
      return graph_report("draw_text", "unable to lock back surface");
    if (i == cursor_index) {
      // The cursor stands one pixel before its character, but never left of the text's start.
      cursor_x = std::max<int64_t>(x, pen_x - 1);
      cursor = true;
    }
    // Both can be as large as an int: a font file may say so.
    pen_x += int64_t{glyph.width} + get_character_space(font, text, i + 1);
  }
  // Here `i` is the text's length, so index 0 with an empty text puts the cursor at x.
  if (cursor_index == i) {
    cursor_x = pen_x;
    cursor = true;
  }
  if (cursor) {
    const int cx = screen_coordinate(cursor_x);
    draw_line(cx, y, cx, screen_coordinate(int64_t{y} + slot->height - 1), line_solid, colour);
  }
}

void draw_formatted_text(int x1, int y1, int x2, int y2, int format, int16_t font, uint16_t colour,
                         const char* text, int cursor_index) {
  if (graphics_not_ready) return;
  if (!font_in_slot(font)) return graph_report("draw_formatted_text", "font passed is null");
  if (!text) return graph_report("draw_formatted_text", "text passed is null");

  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  // Shared by all calls, so two calls must never overlap.
  static TextLines lines;
  build_lines(font, text, width, format & text_wrap, lines);
  // An empty text has no lines; one empty line is added so that draw_text still runs and shows the
  // cursor.
  if (cursor_index >= 0 && lines.count() == 0) {
    lines.characters += '\0';
    lines.starts.push_back(0);
  }

  // A font file may give a line height as large as an int.
  const int64_t line_height = get_font_height(font);
  const int64_t block_height = static_cast<int64_t>(lines.count()) * line_height;
  // Three lines of 12 in a box from 100 to 199 start at 100 + (100 - 36) / 2 = 132; a block taller
  // than the box starts above it.
  int64_t line_y = format & text_top ? y1 : y1 + (height - block_height) / 2;
  for (size_t i = 0; i < lines.count(); ++i, line_y += line_height) {
    char* line = lines.line(i);
    // Masked before the width is taken, so that the line is placed by its stars. The length and
    // the ending zero stay the same.
    if (format & text_masked) std::fill(line, line + std::strlen(line), '*');
    const int x = line_x(format, x1, x2, get_text_width(font, line));
    const int y = screen_coordinate(line_y);
    if (format & text_engraved) {
      const uint16_t background = get_pixel_colour(x1 + width / 2, y1 + height / 2);
      // The offset copy goes first so that the second lies over it; `colour` is not used for
      // engraved text.
      draw_text(x + 1, y + 1, font, shade_colour(background, 166), line, cursor_index);
      draw_text(x, y, font, shade_colour(background, 66), line, cursor_index);
    } else {
      draw_text(x, y, font, colour, line, cursor_index);
    }
  }
}

int display_progress_bar(const char* text, int done, int total) {
  if (graphics_not_ready) return 0;
  if (graphics_callbacks().process_messages) graphics_callbacks().process_messages();
  if (!text) {
    graph_report("display_progress_bar", "text passed is null");
    return 0;
  }
  if (done == 0 && graphics_callbacks().darken_display_once)
    graphics_callbacks().darken_display_once();

  draw_box(100, 555, 790, 590, box_fill | box_border, colour_grey);
  // Without a usable total there is no bar, and the text gets the width of the whole panel.
  if (total > 0 && done <= total) {
    draw_formatted_text(120, 565, 250, 580, 0, 1, colour_light_grey, text, -1);
    draw_box(270, 565, 770, 580, box_border | box_pressed, colour_grey);
    // Half done gives 248, a bar from 272 to 520; complete, it ends at 768, inside the box's edge
    // at 770. The product is taken in 64 bits because `done` past about 4.3 million would overflow
    // an int.
    const auto filled = static_cast<int>(int64_t{done} * 496 / total);
    draw_rectangle(272, 567, 272 + filled, 578, 0, colour_navy);
  } else {
    draw_formatted_text(120, 565, 770, 580, 0, 1, colour_light_grey, text, -1);
  }
  blit_to_front(100, 555, 790, 590);
  return 1;
}
