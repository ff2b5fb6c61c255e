/*
 * Turns window messages into the shared input state that screens poll, and provides a simple pump
 * that dispatches waiting messages to the window procedure.
 */
#include "framework/graphics/input_messages.h"

#include "framework/graphics/cursor.h"
#include "framework/platform/clock.h"
#include "framework/platform/video.h"
#include "framework/support/process_state.h"

bool keep_input_state(const platform::Message& message) {
  namespace msg = platform::msg;
  switch (message.message) {
    case msg::character: input_state.last_char = static_cast<char>(message.wparam); return true;
    case msg::mouse_move:
      input_state.mouse_x = platform::position_x(message.lparam);
      input_state.mouse_y = platform::position_y(message.lparam);
      refresh_cursor();
      return true;
    case msg::left_button_down:
      input_state.left_button_down = 1;
      // Unlike left_button_down, this is not cleared when the button comes up, so a short click
      // can still be noticed afterwards.
      input_state.left_clicked = 1;
      return true;
    case msg::left_button_up: input_state.left_button_down = 0; return true;
    case msg::right_button_down:
      input_state.right_button_down = 1;
      input_state.right_clicked = 1;
      return true;
    case msg::right_button_up: input_state.right_button_down = 0; return true;
    default: return false;
  }
}

void pump_waiting_messages() {
  platform::Video& video = platform::video();
  while (video.peek_message()) {
    const platform::Message message = video.get_message();
    video.dispatch_message(message);
    // Leaves the matching release in the queue for a later call. Otherwise a quick press and
    // release could both be handled in one call, and code polling left_button_down would never see
    // it set.
    if (platform::is_button_press(message)) break;
  }
  input_state.last_message_time = static_cast<int>(platform::milliseconds_since_start());
}
