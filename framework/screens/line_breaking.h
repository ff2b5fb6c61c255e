#pragma once
// Breaking a paragraph into lines that fit a width, for composite texts. Every character of the
// paragraph lands in exactly one line, in order (a line feed becomes the space that ends its
// line), so that a position in the paragraph can be found again in the lines.

#include <array>
#include <cstdint>

constexpr int line_buffer_lines = 50;
constexpr int line_buffer_line_size = 500;  // with the terminator

// The lines of the paragraph broken last. One buffer serves every composite text: a break is
// used at once to make guios, which copy what they show.
struct LineBuffer {
  std::array<std::array<char, line_buffer_line_size>, line_buffer_lines> lines{};
  int count = 0;
};

// The process-wide line buffer.
LineBuffer& line_buffer();

// Turns every run of spaces directly before a question mark into vertical bars, which are
// measured and drawn as spaces but are no break points, so that the mark stays with its word.
void keep_question_marks_with_their_words(char* text);

// Fills `lines` with `text` broken into lines no wider than `width` pixels in `font`: a line feed
// ends a line, a line that grows too wide is broken after its last space, or before its last
// character when it has no space. False when the text needs more lines, or a line more
// characters, than the buffer holds; the lines made until then stay.
bool break_into_lines(const char* text, int16_t font, int width, LineBuffer& lines);

// Puts `text` as the only line; false when it is too long for a line.
bool take_as_one_line(const char* text, LineBuffer& lines);
