#pragma once
// Breaking a paragraph of a guide into the lines that the viewer shows, one guio each.

#include <cstdint>
#include <string>
#include <vector>

// The lines of `text` in `font` for a column `width` pixels wide. A line grows a character at a
// time until it reaches the width; it ends there when a blank or the end follows, else at its
// last blank, which it drops. A word wider than the column is cut where it reaches the width.
// The blanks between two lines belong to neither.
std::vector<std::string> break_guide_paragraph(const std::string& text, int16_t font, int width);
