#include "framework/screens/viewer_lines.h"

#include "framework/graphics/fonts.h"

namespace {

// The end of the line that starts at `start` (past its last character), and where the next
// line's search starts.
struct LineEnd {
  std::size_t end;
  std::size_t next;
};

LineEnd end_of_line(const std::string& text, std::size_t start, int16_t font, int width) {
  // Measured as it grows: a line of characters without width may run to the paragraph's end.
  TextMeasure measure(font);
  measure.add(text[start]);
  std::size_t end = start + 1;
  for (; end < text.size() && measure.width() < width; ++end) measure.add(text[end]);
  if (end == text.size() || text[end] == ' ') return {end, end};
  const std::size_t blank = text.rfind(' ', end - 1);
  if (blank != std::string::npos && blank > start) return {blank, blank};
  // One word wider than the column: the character that reached the width starts the next line.
  if (end - start > 1) --end;
  return {end, end};
}

}  // namespace

std::vector<std::string> break_guide_paragraph(const std::string& text, int16_t font, int width) {
  std::vector<std::string> lines;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string::npos) {
    const LineEnd line = end_of_line(text, start, font, width);
    lines.push_back(text.substr(start, line.end - start));
    start = text.find_first_not_of(' ', line.next);
  }
  return lines;
}
