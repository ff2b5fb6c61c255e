#include "framework/screens/line_breaking.h"

#include <cstring>

#include "framework/graphics/fonts.h"

namespace {

constexpr int longest_line = line_buffer_line_size - 1;

// The line being filled and where it may be broken.
class LineBuilder {
 public:
  explicit LineBuilder(LineBuffer& lines) : lines_(lines) { lines_.count = 0; }

  bool is_full() const { return length_ == longest_line; }
  bool no_line_left() const { return lines_.count == line_buffer_lines; }
  bool is_empty() const { return length_ == 0; }
  int length() const { return length_; }
  int last_space() const { return last_space_; }

  void append(char c) {
    line()[length_] = c;
    if (c == ' ') last_space_ = length_;
    line()[++length_] = '\0';
  }
  int width(int16_t font) { return get_text_width(font, line()); }
  // Ends the line after its first `kept` characters.
  void finish(int kept) {
    line()[kept] = '\0';
    ++lines_.count;
    length_ = 0;
    last_space_ = -1;
  }

 private:
  char* line() { return lines_.lines[lines_.count].data(); }

  LineBuffer& lines_;
  int length_ = 0;
  int last_space_ = -1;
};

}  // namespace

LineBuffer& line_buffer() {
  static LineBuffer buffer;
  return buffer;
}

void keep_question_marks_with_their_words(char* text) {
  for (char* mark = std::strchr(text, '?'); mark; mark = std::strchr(mark + 1, '?'))
    for (char* before = mark - 1; before >= text && *before == ' '; --before) *before = '|';
}

bool break_into_lines(const char* text, int16_t font, int width, LineBuffer& lines) {
  LineBuilder line(lines);
  const size_t text_length = std::strlen(text);
  size_t next = 0;
  while (next < text_length) {
    if (line.no_line_left()) return false;
    if (line.is_full()) {
      line.finish(line.length());
      return false;
    }
    const char c = text[next++];
    if (c == '\n') {
      // The space stands for the line feed, so that the line still counts every character.
      line.append(' ');
      line.finish(line.length());
      continue;
    }
    line.append(c);
    // A character wider than the whole line stays on a line of its own rather than leaving an
    // endless run of empty lines behind.
    if (line.length() == 1 || line.width(font) <= width) continue;
    if (line.last_space() >= 0) {
      const int kept = line.last_space() + 1;
      next -= size_t(line.length() - kept);
      line.finish(kept);
    } else {
      --next;
      line.finish(line.length() - 1);
    }
  }
  if (!line.is_empty()) line.finish(line.length());
  return true;
}

bool take_as_one_line(const char* text, LineBuffer& lines) {
  lines.count = 0;
  const size_t length = std::strlen(text);
  if (length > size_t(longest_line)) return false;
  std::memcpy(lines.lines[0].data(), text, length + 1);
  lines.count = 1;
  return true;
}
