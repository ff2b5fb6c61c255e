#pragma once
// A composite text: a paragraph, possibly of several lines, in which some phrases act as buttons.
// Set up in an area, it becomes one text guio per line and, over every occurrence of each
// phrase, clickable guios without text that carry the button's identifier as their action and
// its extra value as their user data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A button's phrase is shorter than this.
constexpr int comp_text_button_text_limit = 200;

// Alignment bits of `COMP_TEXT::setup`.
enum CompTextAlignment : uint32_t {
  comp_text_centred = 0x1,          // each line centred between x1 and x2
  comp_text_first_line_only = 0x2,  // guios for the first line only
};

// Room that a scroll bar takes from the lines when they need more rows than the area shows.
constexpr int comp_text_scroll_bar_room = 22;

struct CompTextButton {
  std::string text;
  int32_t identifier = 0;
  int32_t extra = 0;
};

class COMP_TEXT {
 public:
  COMP_TEXT() = default;
  // As `set_text`.
  explicit COMP_TEXT(const char* text);

  // Keeps a copy of `text`. 1, or 0 (reported and shown) when there is no text or no room.
  int set_text(const char* text);

  // Makes `text` a button. 1 when the button is in the list, new or already there with the same
  // identifier and extra value; 0 for a missing or too long text (shown), or for a text that is
  // already a button with other values (logged).
  int add_button(const char* text, int32_t identifier, int32_t extra);

  // Makes the guios of the text in `area` of the current player's display, between the screen
  // columns x1 and x2, its first line on `row`, which comes back advanced to the last line made
  // (not at all with `comp_text_first_line_only`). With `max_rows` (0 for none) exceeded, the
  // lines are broken again narrower to leave room for the area's scroll bar. 0 when there is no
  // text (or no display), else 1; a failure part way keeps the guios made so far.
  int setup(int16_t area, int x1, int x2, int& row, int16_t font, uint16_t text_colour,
            uint32_t alignment, int max_rows);

  // The text as it stands (spaces before a question mark become bars once set up), or null.
  const char* text() const { return text_.get(); }
  const std::vector<CompTextButton>& buttons() const { return buttons_; }

 private:
  // Breaks the text into the line buffer for lines at most `width` pixels wide.
  void break_text(int16_t font, int width);

  std::unique_ptr<char[]> text_;
  // Whether the text's spaces before question marks have been turned into bars, which the
  // phrases are then matched against in the same form.
  bool question_marks_kept_ = false;
  std::vector<CompTextButton> buttons_;
};
