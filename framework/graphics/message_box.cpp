/*
 * Draws a modal box on the graphics layer's own surfaces and polls the shared input state until
 * the user closes it. message_box lays the box out, saves the pixels beneath it, draws it and
 * hands over to a loop that pumps messages, tracks the buttons and redraws when needed; afterwards
 * the saved pixels go back to the screen. The pump comes from the callbacks, so without one, or
 * before the graphics are ready, the platform's box is used instead.
 */
#include "framework/graphics/message_box.h"

#include <algorithm>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/cursor.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graphics_context.h"
#include "framework/graphics/region.h"
#include "framework/graphics/text.h"
#include "framework/language/language.h"
#include "framework/platform/messages.h"
#include "framework/platform/video.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"

namespace {

// Rows are fixed and inclusive, and only the columns depend on the text: 242 to 357 is 116 rows,
// and a button's 318 to 342 is 25.
constexpr int box_first_row = 242;
constexpr int box_last_row = 357;
constexpr int button_top = 318;
constexpr int button_bottom = 342;
constexpr int button_width = 75;
constexpr int idle_wait_milliseconds = 10;

struct Button {
  int x1 = 0;
  bool shown = false;
  bool pressed = false;
  char label[translation_capacity] = {};

  // The last column is inclusive: a button at 100 covers 100 to 174, which is 75 pixels.
  int x2() const { return x1 + button_width - 1; }
  bool under_pointer() const {
    return shown && input_state.mouse_x >= x1 && input_state.mouse_x <= x2() &&
           input_state.mouse_y >= button_top && input_state.mouse_y <= button_bottom;
  }
};

struct Box {
  const char* title;
  const char* text;
  int x1, x2;
  Button ok;
  Button quit;
};

void draw_button(const Button& button) {
  if (!button.shown) return;
  // A pressed button's label moves 2 pixels right and down while its frame stays put.
  const int shift = button.pressed ? 2 : 0;
  draw_box(button.x1, button_top, button.x2(), button_bottom,
           button.pressed ? box_fill | box_border | box_pressed : box_fill | box_border,
           colour_grey);
  draw_formatted_text(button.x1 + shift, button_top + shift, button.x2() + shift,
                      button_bottom + shift, 0xC, 1, colour_light_grey, button.label, -1);
}

void draw(const Box& box) {
  draw_box(box.x1, box_first_row, box.x2, box_last_row, box_fill | box_border, colour_grey);
  draw_box(box.x1 + 2, 244, box.x2 - 2, 264, box_fill | box_plain_border, colour_navy);
  draw_formatted_text(box.x1 + 10, 244, box.x2 - 10, 264, text_left | 0x8, 1, colour_light_grey,
                      box.title, -1);
  draw_formatted_text(box.x1 + 12, 266, box.x2 - 12, 315, text_wrap | 0xC, 1, colour_light_grey,
                      box.text, -1);
  draw_button(box.ok);
  draw_button(box.quit);
  blit_to_front(box.x1, box_first_row, box.x2, box_last_row);
  // The blit above sets this flag. Clearing it means that a nonzero value later comes from other
  // drawing; otherwise run would redraw the box on every pass.
  front_updated = 0;
}

Box lay_out(const char* title, const char* text, int with_quit) {
  Box box{title, text, 0, 0, {}, {}};
  message_box_columns(text, &box.x1, &box.x2);
  const int width = box.x2 - box.x1 + 1;
  box.ok.shown = true;
  translate(box.ok.label, "Ok");
  if (with_quit) {
    box.ok.x1 = box.x1 + (width - 140) / 2;
    // Buttons are 75 wide, so a step of 85 leaves a gap of 10 pixels between them.
    box.quit.x1 = box.ok.x1 + 85;
    box.quit.shown = true;
    translate(box.quit.label, "Quit <%s - COMMENT - Option to quit the game>", "");
  } else {
    box.ok.x1 = box.x1 + (width - button_width) / 2;
  }
  return box;
}

enum class ButtonEvent { none, changed, released_over };

// A button goes down when the left button is pressed over it, and counts as released over it
// only if the pointer is still there when the left button comes up.
ButtonEvent track(Button& button) {
  if (!button.shown) return ButtonEvent::none;
  if (!button.pressed) {
    // This tests whether the button is held, not a click latch, so moving onto the box's button
    // with the left button already down presses it too.
    if (!input_state.left_button_down || !button.under_pointer()) return ButtonEvent::none;
    button.pressed = true;
    return ButtonEvent::changed;
  }
  // While the button is held nothing changes, even if the pointer leaves; where it is at the
  // release decides between acting and springing back.
  if (input_state.left_button_down) return ButtonEvent::none;
  if (button.under_pointer()) return ButtonEvent::released_over;
  button.pressed = false;
  return ButtonEvent::changed;
}

// Runs the box until Ok or Return closes it.
void run(Box& box) {
  const GraphicsCallbacks& callbacks = graphics_callbacks();
  for (;;) {
    callbacks.process_messages();
    const int kind =
        box.ok.under_pointer() || box.quit.under_pointer() ? cursor_pointing : cursor_normal;
    // Sets the shape only when it differs from the current one, not on every pass.
    if (kind != current_cursor_kind) set_cursor(kind);

    bool redraw = false;
    const ButtonEvent ok = track(box.ok);
    if (ok == ButtonEvent::released_over) return;
    redraw |= ok == ButtonEvent::changed;
    const ButtonEvent quit = track(box.quit);
    if (quit == ButtonEvent::released_over && callbacks.quit_program) callbacks.quit_program();
    redraw |= quit == ButtonEvent::changed;

    if (quit != ButtonEvent::changed && input_state.last_key == platform::vk::return_key) {
      // Consumes the key, so that the Return that closed the box is not acted on again by the code
      // that called it.
      input_state.last_key = 0;
      return;
    }
    // Drawing done elsewhere during process_messages may have covered the box, so a changed front
    // surface also calls for a redraw.
    if (redraw || front_updated) draw(box);
    platform::video().wait_for_message(idle_wait_milliseconds);
  }
}

}  // namespace

void message_box_columns(const char* text, int* x1, int* x2) {
  // The 24 leaves room for the 12-pixel margins on both sides of the text. A text 376 wide gives a
  // box of 400, from column 440 to 839; the limits give 540 to 739 and 239 to 1040. Null counts as
  // empty text.
  const int width = std::clamp(get_text_width(1, text ? text : "") + 24, 200, 802);
  *x1 = (1280 - width) / 2;
  *x2 = *x1 + width - 1;
}

void message_box(const char* title, const char* text, int with_quit_button) {
  platform::Video& video = platform::video();
  // run calls process_messages without a check, so a missing pump has to be caught here.
  if (!system_initialised || graphics_not_ready || !video.has_viewer() ||
      !graphics_callbacks().process_messages) {
    video.message_box(title, text);
    return;
  }
  // Messages pumped by the open box can lead back here; the flag stops a second box from nesting
  // inside the first.
  if (graphics_context().message_box_open) return;
  graphics_context().message_box_open = true;
  take_box_details();  // the viewer has the log for them
  const int kind_before = current_cursor_kind;
  Box box = lay_out(title ? title : "", text ? text : "", with_quit_button);
  // If the capture fails the box still shows; closing then reports the missing region and the
  // box's picture stays until the screen is next redrawn.
  REGION* saved = capture_region(box.x1, box_first_row, box.x2, box_last_row);
  draw(box);
  run(box);
  set_cursor(kind_before);
  // The region must have been captured before draw and be put back before it is freed; the blit
  // then brings the restored rectangle to the screen.
  restore_region(box.x1, box_first_row, saved);
  blit_to_front(box.x1, box_first_row, box.x2, box_last_row);
  free_region(saved);
  graphics_context().message_box_open = false;
}
