// Taking a message apart and handing it to its handler.

#include "framework/network/screen_receiver.h"

#include <string>

#include "framework/screens/display.h"
#include "framework/support/message_log.h"

namespace {
// Turns one incoming message into one handler call. The first byte picks the handler, which reads
// the remaining fields, and its answer goes straight back to the caller. Messages that cannot be
// used end in a log note and the same answer as a message that selects nothing.
constexpr const char* source_unit = "network";
}

// Returns received_nothing so that a handler can refuse and leave in one statement. The line comes
// from the caller, so the log points at the check that failed, not at this function.
int16_t refuse_message(const char* reason, int line) {
  report_error(source_unit, line, (std::string("DISPLAY::receive() : ") + reason).c_str(),
               severity_note);
  return received_nothing;
}

// One missing part is enough: with 3 areas expected and 2 allocated this is true, even when all
// guios are there.
bool waits_for_parts(const DISPLAY& display) {
  return display.areas_allocated < display.expected_areas ||
         display.guios_allocated < display.expected_guios;
}

int16_t receive_message(DISPLAY& display, NETWORK_MSG& message, int player) {
  message.reset();
  ReceivedFields fields(message);
  uint8_t type = 0;
  if (!fields.take(type)) return refuse_message("empty message", __LINE__);
  // The enum's underlying type is uint8_t, so any received byte converts; one without an
  // enumerator, such as 6, matches no case and falls out of the switch.
  const auto kind = static_cast<ScreenMessage>(type);
  switch (kind) {
    case message_screen_header: return receive_header(display, fields, player);
    case message_guios: return receive_guios(display, fields);
    case message_creation_log: return receive_creation_log(display, fields);
    case message_screen_complete: return receive_complete(display);
    case message_disconnect: return peer_gone;
    case message_part_request: return receive_part_request(display, fields, player);
    case message_status: return receive_status(display, fields);
    case message_change: return receive_change(display, fields);
    case message_redisplay: return receive_redisplay(display);
    case message_play_sound:
    case message_stop_sound:
    case message_sound_volume:
    case message_sound_busy:
    // One handler serves the whole group, so it is given the kind to tell the messages apart.
    case message_sound_free: return receive_sound(fields, player, kind);
    case message_scroll_change: return receive_scroll_change(display, fields, player);
    case message_start_line: return receive_start_line(display, fields);
    case message_clear_left_click:
    case message_clear_right_click:
    case message_remote_left_click:
    case message_remote_right_click: return receive_click(display, fields, kind);
    case message_print_nothing:
    case message_print_drawing:
    case message_new_drawing:
    case message_free_drawing:
    case message_drawing_line:
    case message_drawing_blank_line: return receive_printing(display, fields, player, kind);
  }
  return received_nothing;  // a type this side does not know
}
