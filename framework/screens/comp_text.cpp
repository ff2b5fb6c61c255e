/*
 * Turns a paragraph and its button phrases into guios of the current player's display. The text is
 * copied and the phrases are gathered first; the set-up then breaks the text into the line buffer,
 * gives each line its screen columns and its offset in the text, and adds the text guios. After
 * that the phrases are searched in the whole text, and the character range of a match is mapped
 * back through those offsets to clickable guios. The placed lines point into the line buffer, so
 * it must not be refilled while they are in use.
 */
#include "framework/screens/comp_text.h"

#include <array>
#include <cstring>
#include <new>

#include "framework/graphics/fonts.h"
#include "framework/screens/display.h"
#include "framework/screens/line_breaking.h"
#include "framework/screens/screen_host.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "comp_text";

constexpr uint32_t line_guio_flags = 1;  // shows its text and takes no input
constexpr uint32_t no_box_style = 1;     // neither fill nor border: the text shows through
constexpr uint32_t left_aligned_text = 1;

// A line of the broken text: which characters of the text it holds and where it stands.
struct PlacedLine {
  const char* text = nullptr;
  size_t start = 0;
  size_t length = 0;
  int left = 0;
  int right = 0;
};

// The lines of the line buffer placed between two columns of the screen.
class LineLayout {
 public:
  // `start` sums the line lengths, so it matches offsets in the text only while the lines together
  // hold each of its characters. Lines of 10 and 7 characters start at 0 and 10.
  LineLayout(const LineBuffer& buffer, int x1, int x2, int16_t font, bool centred) : font_(font) {
    size_t start = 0;
    count_ = buffer.count;
    for (int i = 0; i < count_; ++i) {
      PlacedLine& line = lines_[i];
      line.text = buffer.lines[i].data();
      line.start = start;
      line.length = std::strlen(line.text);
      start += line.length;
      line.left = x1;
      line.right = x2;
      if (centred) {
        const int width = get_text_width(font, line.text);
        // With x1 10, x2 109 and a width of 40, left is (109 - 40 - 10 + 1) / 2 + 10 = 40 and
        // right is 79, which leaves 30 pixels free on either side.
        line.left = (x2 - width - x1 + 1) / 2 + x1;
        line.right = line.left + width - 1;
      }
    }
  }

  int count() const { return count_; }
  const PlacedLine& operator[](int line) const { return lines_[line]; }

  // The line that holds the text's character at `position`, or -1.
  int line_of(size_t position) const {
    // A range excludes its end: after a first line of 10 characters, position 10 belongs to the
    // next line. An empty line holds no position.
    for (int i = 0; i < count_; ++i)
      if (position >= lines_[i].start && position < lines_[i].start + lines_[i].length) return i;
    return -1;
  }

  // The screen column reached by the first `characters` characters of a line.
  int x_after(int line, size_t characters) const {
    // Zeroed so that the copied characters are followed by a terminator; `characters` must
    // therefore stay below the array's size.
    std::array<char, line_buffer_line_size> head{};
    std::memcpy(head.data(), lines_[line].text, characters);
    return lines_[line].left + get_text_width(font_, head.data());
  }

 private:
  std::array<PlacedLine, line_buffer_lines> lines_{};
  int count_ = 0;
  int16_t font_;
};

// Where the guios of one set-up go.
struct GuioPlacement {
  DISPLAY& display;
  int16_t area;
  int first_row;
  int16_t font;
  bool first_line_only;

  bool takes(int line) const { return !first_line_only || line == 0; }

  // The zeros for y1 and y2 leave the height to the area's grid row, whereas the columns are given
  // as screen positions.
  void add_line(int line, const PlacedLine& placed, uint16_t text_colour) const {
    if (!takes(line)) return;
    display.add_guio(line_guio_flags, placed.left, 0, placed.right, 0, 0, first_row + line,
                     no_box_style, 0, 0, left_aligned_text, font, text_colour, placed.text, 0, 0, 0,
                     area);
  }

  void add_button_part(int line, int x1, int x2, const CompTextButton& button) const {
    if (!takes(line)) return;
    display.add_guio(guio_clickable, x1, 0, x2, 0, 0, first_row + line, no_box_style, 0, 0,
                     left_aligned_text, font, 0, "", 0, button.identifier, button.extra, area);
  }
};

// The clickable guios over one occurrence of a phrase, the characters `first` to `last` of the
// text. False when the occurrence is not in the lines.
bool cover_occurrence(size_t first, size_t last, const LineLayout& lines,
                      const CompTextButton& button, const GuioPlacement& placement) {
  const int start_line = lines.line_of(first);
  if (start_line < 0) {
    report_user_error(source_unit, __LINE__, "setup() : the start line was not found");
    return false;
  }
  const int end_line = lines.line_of(last);
  if (end_line < 0) {
    report_user_error(source_unit, __LINE__, "setup() : the end line was not found");
    return false;
  }
  // Offsets in the text become offsets in a line. With lines of 10 and 7 characters, a phrase at 6
  // to 12 starts after 6 characters of the first line and ends after 12 - 10 + 1 = 3 of the
  // second; the 1 is there because `last` is itself part of the phrase.
  const int start_x = lines.x_after(start_line, first - lines[start_line].start);
  const int end_x = lines.x_after(end_line, last - lines[end_line].start + 1);
  if (start_line == end_line) {
    placement.add_button_part(start_line, start_x, end_x, button);
    return true;
  }
  // A phrase over several lines gets one guio per line: from its start to the line's right edge,
  // whole lines between, then up to its end. That right edge is the end of the text on a centred
  // line, but x2 of the layout otherwise.
  placement.add_button_part(start_line, start_x, lines[start_line].right, button);
  for (int line = start_line + 1; line < end_line; ++line)
    placement.add_button_part(line, lines[line].left, lines[line].right, button);
  placement.add_button_part(end_line, lines[end_line].left, end_x, button);
  return true;
}

}  // namespace

COMP_TEXT::COMP_TEXT(const char* text) {
  set_text(text);
}

int COMP_TEXT::set_text(const char* text) {
  if (!text) {
    report_user_error(source_unit, __LINE__, "set_text() : the text is null");
    return 0;
  }
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) {
    report_user_error(source_unit, __LINE__, "set_text() : unable to create space for the text");
    return 0;
  }
  // The old text is replaced only once the copy is complete, so a failure above leaves it in
  // place. The flag is cleared because the new copy still has its spaces; the buttons stay as they
  // are.
  std::memcpy(copy.get(), text, length + 1);
  text_ = std::move(copy);
  question_marks_kept_ = false;
  return 1;
}

int COMP_TEXT::add_button(const char* text, int32_t identifier, int32_t extra) {
  if (!text) {
    report_user_error(source_unit, __LINE__, "add_button() : the text is null");
    return 0;
  }
  if (std::strlen(text) >= size_t{comp_text_button_text_limit}) {
    report_user_error(source_unit, __LINE__, "add_button() : the text is too long");
    return 0;
  }
  // Two buttons with one phrase would cover the same places, so a phrase is listed once. The
  // stored phrases keep the form they were given in, which lets this comparison work after a
  // set-up too.
  for (const CompTextButton& button : buttons_) {
    if (button.text != text) continue;
    if (button.identifier == identifier && button.extra == extra) return 1;
    report_error(source_unit, __LINE__, "add_button() : new button has same text but diff id/info",
                 severity_note);
    return 0;
  }
  try {
    buttons_.push_back({text, identifier, extra});
  } catch (const std::bad_alloc&) {
    report_user_error(source_unit, __LINE__, "add_button() : unable to create the button list");
    return 0;
  }
  return 1;
}

// Needs a text. One that has no line break and fits the width is taken whole and left unchanged;
// otherwise it is altered in place before breaking, and the flag then stays set for later set-ups
// because the text stays altered. Too many lines are reported, and the caller goes on with what
// the buffer holds.
void COMP_TEXT::break_text(int16_t font, int width) {
  LineBuffer& lines = line_buffer();
  char* text = text_.get();
  if (!std::strchr(text, '\n') && get_text_width(font, text) <= width &&
      take_as_one_line(text, lines))
    return;
  keep_question_marks_with_their_words(text);
  question_marks_kept_ = true;
  if (!break_into_lines(text, font, width, lines))
    report_user_error(source_unit, __LINE__, "setup() : there are too many lines or characters");
}

int COMP_TEXT::setup(int16_t area, int x1, int x2, int& row, int16_t font, uint16_t text_colour,
                     uint32_t alignment, int max_rows) {
  if (!text_) return 0;
  DISPLAY* display = host_current_player_display();
  if (!display) {
    report_error(source_unit, __LINE__, "setup() : there is no display to set up in",
                 severity_note);
    return 0;
  }
  int right = x2;
  break_text(font, right - x1 + 1);
  // The first pass only shows whether a scroll bar is needed. For x1 10 and x2 309 it breaks at
  // 300 pixels, the second at 278. The layout below must come after both, as each pass refills the
  // line buffer.
  if (max_rows > 0 && line_buffer().count > max_rows) {
    right -= comp_text_scroll_bar_room;
    break_text(font, right - x1 + 1);
  }
  // Without lines, the advance at the end would move `row` back by one.
  if (line_buffer().count == 0) return 1;

  const LineLayout lines(line_buffer(), x1, right, font, (alignment & comp_text_centred) != 0);
  const bool first_line_only = (alignment & comp_text_first_line_only) != 0;
  const GuioPlacement placement{*display, area, row, font, first_line_only};
  for (int i = 0; i < lines.count(); ++i) placement.add_line(i, lines[i], text_colour);

  const char* text = text_.get();
  for (const CompTextButton& button : buttons_) {
    // The phrase in the form the text now has.
    std::string phrase = button.text;
    // Works on a copy of the phrase: a space that is now a bar in the text would otherwise keep
    // the two from matching.
    if (question_marks_kept_) keep_question_marks_with_their_words(phrase.data());
    if (phrase.empty()) continue;  // found everywhere, and so meant nowhere
    // The search resumes behind the match, so "aa" is found in "aaaa" at 0 and 2, not at 1. An
    // empty phrase would never move it on. A match that cannot be placed ends this phrase only;
    // the next button is still tried.
    for (const char* found = std::strstr(text, phrase.c_str()); found;
         found = std::strstr(found + phrase.size(), phrase.c_str())) {
      const auto first = size_t(found - text);
      if (!cover_occurrence(first, first + phrase.size() - 1, lines, button, placement)) break;
    }
  }

  // Three lines from row 4 leave `row` at 6, the last one used, so a caller that adds more below
  // must step on by one.
  if (!first_line_only) row += lines.count() - 1;
  return 1;
}
