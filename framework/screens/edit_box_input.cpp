// Editing the text of an edit box: a press inside starts editing, a press outside, Tab or Return
// ends it, and the keys move the cursor, delete and insert characters that fit the box.

#include <cstring>

#include "framework/graphics/cursor.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graph.h"
#include "framework/platform/messages.h"
#include "framework/screens/display.h"
#include "framework/screens/pointer_hit.h"
#include "framework/support/failure_reports.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "display";

// Room kept free at the right of the box's text.
constexpr int text_margin = 10;

void clear_keys() {
  input_state.last_key = 0;
  input_state.last_char = 0;
}

// Characters that file names and the game's texts cannot hold are refused; the path characters
// and the question mark only where the box asks for them.
bool accepts_character(const GUIO& box, unsigned char c) {
  if (c < 32) return false;
  switch (c) {
    case '"':
    case '*':
    case '/':
    case '<':
    case '>':
    case '|':
    case '{':
    case '}':
    case '[':
    case ']':
    case '~': return false;
    case ':':
    case '\\': return (box.flags & guio_accepts_path_characters) != 0;
    case '?': return (box.flags & guio_accepts_question_mark) != 0;
    default: return true;
  }
}

// Whether the text with `c` added still fits the box.
bool fits_with(const GUIO& box, const char* text, unsigned char c) {
  char wider[guio_text_capacity + 1];
  const size_t length = std::strlen(text);
  std::memcpy(wider, text, length);
  wider[length] = char(c);
  wider[length + 1] = '\0';
  return get_text_width(box.font, wider) <= box.x2 - box.x1 - text_margin;
}

void start_editing(GUIO& box) {
  box.cursor = int32_t(std::strlen(box.text));
  box.modified = 0;
}

// Draws the box again from its saved background, with its cursor where it now is.
void redraw(GUIO& box) {
  if (box.saved_background) restore_region(box.x1, box.y1, box.saved_background.get());
  box.draw(0);
  blit_to_front(box.x1, box.y1, box.x2, box.y2);
}

// Applies one key to the text being edited; false when no rule takes the key.
bool apply_key(GUIO& box, char (&text)[guio_text_capacity], int key, unsigned char c) {
  const int length = int(std::strlen(text));
  if (key == platform::vk::left && box.cursor > 0) {
    --box.cursor;
  } else if (key == platform::vk::right && box.cursor < length) {
    ++box.cursor;
  } else if (key == platform::vk::back && box.cursor > 0) {
    std::memmove(text + box.cursor - 1, text + box.cursor, size_t(length - box.cursor + 1));
    --box.cursor;
    box.modified = 1;
  } else if (key == platform::vk::delete_key && box.cursor < length) {
    std::memmove(text + box.cursor, text + box.cursor + 1, size_t(length - box.cursor));
    box.modified = 1;
  } else if (c != 0 && length < box.max_length && length < guio_text_capacity - 1 &&
             accepts_character(box, c)) {
    if (!fits_with(box, text, c)) {
      clear_keys();
      return false;
    }
    std::memmove(text + box.cursor + 1, text + box.cursor, size_t(length - box.cursor + 1));
    text[box.cursor++] = char(c);
    box.modified = 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int DISPLAY::update_editbox(int16_t index) {
  GUIO* found = guio_at(index);
  if (!found || !found->is_edit_box()) {
    report_user_error(source_unit, __LINE__, "update_editbox() : guio is not an edit box");
    return 0;
  }
  GUIO& box = *found;
  char text[guio_text_capacity];
  std::memcpy(text, box.text, sizeof text);
  const bool over = pointer_over(box);
  if (over) next_cursor_ = cursor_pointing;
  const bool editing = box.cursor >= 0;

  if (input_state.left_button_down && over != editing) {
    // A press outside ends the editing, a press inside starts it.
    if (editing) {
      box.cursor = -1;
    } else {
      start_editing(box);
    }
    box.set_guio_text(text, 1);
    clear_keys();
    return editing && box.modified ? 1 : 0;
  }

  const int key = input_state.last_key;
  const auto c = static_cast<unsigned char>(input_state.last_char);
  if (!editing) {
    if (focus_request == no_object || focus_request == index) return 0;
    start_editing(box);
    redraw(box);
    focus_request = no_object;
    clear_keys();
    return 0;
  }
  if (key == platform::vk::tab || key == platform::vk::return_key) {
    box.cursor = -1;
    redraw(box);
    if (!(box.flags & guio_keeps_focus)) focus_request = index;
    if (key == platform::vk::return_key) confirmed_edit_box = index;
    clear_keys();
    box.set_guio_text(text, 1);
    return box.modified ? 1 : 0;
  }
  if ((key != 0 || c != 0) && box.max_length < 0) {
    // The first key after editing starts replaces the text the box was given.
    text[0] = '\0';
    box.cursor = 0;
    box.modified = 1;
    box.max_length = -box.max_length;
    box.set_guio_text(text, 0);
    redraw(box);
    clear_keys();
    return 0;
  }
  if (!apply_key(box, text, key, c)) return 0;
  box.set_guio_text(text, 1);
  clear_keys();
  return 0;
}
