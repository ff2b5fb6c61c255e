// Messages that change the screen a display shows: status, change requests, redisplay, scrolling
// and clicks. The local screen manager sends some of them too, through the same receiver.

#include <optional>
#include <string>

#include "framework/graphics/cursor.h"
#include "framework/graphics/text.h"
#include "framework/network/peer_colour.h"
#include "framework/network/received_name.h"
#include "framework/network/screen_receiver.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "network";

// A guard that the screen code's author is to be told of, in words the log has always used.
int16_t not_all_parts(const char* change) {
  // The change is reported as a note and then dropped: nothing keeps it for the moment the parts
  // have arrived, and the caller sees the same result as for a handled message.
  const std::string text =
      std::string("trying to do a ") + change + " before we've got all our bits\nCALL VARN NOW !!!";
  report_error(source_unit, __LINE__, text.c_str(), severity_note);
  return received_nothing;
}

// The text is read and, for a picture guio, translated into a local name before the guio is
// touched, so a refusal leaves the old text standing.
int16_t change_text(GUIO& guio, ReceivedFields& fields) {
  char text[guio_text_capacity];
  if (!fields.take_text(text, sizeof text))
    return refuse_message("text of a change request cut short or too long", __LINE__);
  std::string kept = text;
  if (guio.flags & guio_picture) {
    const std::optional<std::string> local =
        local_name_for_received(text, ReceivedFileKind::picture);
    // The translated name may differ in length from the one received, so the check in take_text
    // does not cover it. It must be shorter than the capacity, not equal to it, because the
    // terminating zero needs a byte too.
    if (!local || local->size() >= size_t{guio_text_capacity})
      return refuse_message("picture name leads outside the picture folder", __LINE__);
    kept = *local;
  }
  guio.set_guio_text(kept.c_str(), 0);
  return received_nothing;
}

// Flags that make a guio a picture turn its text into a file name, which must then stay inside
// the picture folder like any other received name.
int16_t change_flags(GUIO& guio, uint32_t flags) {
  // Only the step from no picture to picture translates here. The text of a guio that is a picture
  // already is translated where it is received, in change_text and receive_guios.
  if ((flags & guio_picture) && !(guio.flags & guio_picture)) {
    const std::optional<std::string> local =
        local_name_for_received(guio.text, ReceivedFileKind::picture);
    if (!local || local->size() >= size_t{guio_text_capacity})
      return refuse_message("picture name leads outside the picture folder", __LINE__);
    guio.set_guio_text(local->c_str(), 0);
  }
  // The flags are stored last, after the name has been accepted, so a refused change leaves both
  // text and flags as they were.
  guio.flags = flags;
  return received_nothing;
}

int16_t change_rectangle(GUIO& guio, ReceivedFields& fields) {
  // All four corners are read into locals first; a message that ends after the third leaves the
  // rectangle whole.
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!fields.take(x1) || !fields.take(y1) || !fields.take(x2) || !fields.take(y2))
    return refuse_message("rectangle of a change request cut short", __LINE__);
  // The current and the wanted corners are set together, so the two sets agree after the change.
  guio.x1 = guio.wanted_x1 = x1;
  guio.y1 = guio.wanted_y1 = y1;
  guio.x2 = guio.wanted_x2 = x2;
  guio.y2 = guio.wanted_y2 = y2;
  return received_nothing;
}

// Reads a value of the element's width and hands it to `apply`.
template <typename Value, typename Apply>
int16_t change_value(ReceivedFields& fields, Apply apply) {
  // `Value` is named by the caller because it fixes how many bytes are taken, 4 for uint32_t and 1
  // for uint8_t. `apply` runs only on a value read whole, and its result becomes the result of the
  // message, which is how change_flags can still refuse.
  Value value{};
  if (!fields.take(value)) return refuse_message("value of a change request cut short", __LINE__);
  return apply(value);
}

int16_t change_element(DISPLAY& display, GUIO& guio, uint8_t element, ReceivedFields& fields) {
  const int32_t peer = display.peer_colours;
  // The setters returned here hold a reference to the guio's field. They are used up inside this
  // call and must not be kept beyond the life of the guio.
  const auto set = [](auto& field) {
    return [&field](auto value) {
      field = value;
      return received_nothing;
    };
  };
  // Colours go through the peer's layout before they are stored, as in receive_guios, so that a
  // later change and the first build of the guio give the same colour for the same received value.
  const auto set_colour = [peer](uint16_t& field) {
    return [&field, peer](uint16_t value) {
      field = colour_from_peer(value, peer);
      return received_nothing;
    };
  };
  switch (element) {
    case element_flags:
      return change_value<uint32_t>(fields, [&guio](uint32_t v) { return change_flags(guio, v); });
    case element_rectangle: return change_rectangle(guio, fields);
    case element_style: return change_value<uint32_t>(fields, set(guio.style));
    case element_colour: return change_value<uint16_t>(fields, set_colour(guio.colour));
    case element_highlight_colour:
      return change_value<uint16_t>(fields, set_colour(guio.highlight_colour));
    case element_text_format: return change_value<uint32_t>(fields, set(guio.text_format));
    case element_font:
      // The byte is read unsigned and reinterpreted as signed, so a received 255 is stored as font
      // -1.
      return change_value<uint8_t>(fields, [&guio](uint8_t v) {
        guio.font = int8_t(v);
        return received_nothing;
      });
    case element_text_colour: return change_value<uint16_t>(fields, set_colour(guio.text_colour));
    case element_text: return change_text(guio, fields);
    case element_action: return change_value<int32_t>(fields, set(guio.action));
    case element_user_data: return change_value<int32_t>(fields, set(guio.user_data));
  }
  // The width of an unknown element's value is not known either, so the rest of the message stays
  // unread. The guio is unchanged and the message counts as handled, with only a note in the log.
  report_error(source_unit, __LINE__, "DIPLAY::receive() : Unknown guio element on change request",
               severity_note);
  return received_nothing;
}

}  // namespace

int16_t receive_status(DISPLAY& display, ReceivedFields& fields) {
  int32_t done = 0, total = 0;
  char text[guio_text_capacity];
  if (!fields.take(done) || !fields.take(total) || !fields.take_text(text, sizeof text))
    return refuse_message("status cut short or with too long a text", __LINE__);
  // From here the screen counts as incomplete until receive_redisplay or receive_complete sets the
  // mark again. This comes after all three fields are read, so a status cut short does not disturb
  // a finished screen.
  display.complete = 0;
  display_progress_bar(text, done, total);
  if (host_is_running()) set_cursor(cursor_busy);
  return received_nothing;
}

int16_t receive_change(DISPLAY& display, ReceivedFields& fields) {
  // This check comes before any field is read, because the guio that the request names may not
  // have been built yet.
  if (waits_for_parts(display)) return not_all_parts("change");
  int16_t index = no_object;
  uint8_t element = 0;
  if (!fields.take(index) || !fields.take(element))
    return refuse_message("change request cut short", __LINE__);
  // The index is the peer's own number, so it is looked up before use; change_element takes a
  // reference and relies on the guio being there.
  GUIO* guio = display.guio_at(index);
  if (!guio) return refuse_message("change request for a guio the screen does not have", __LINE__);
  return change_element(display, *guio, element, fields);
}

int16_t receive_redisplay(DISPLAY& display) {
  if (waits_for_parts(display)) return not_all_parts("redisplay");
  display.complete = 1;
  display.darkened = 0;
  // A screen that has not been drawn yet is only marked complete and no longer darkened; this
  // message does not draw it for the first time.
  if (display.drawn) display.display_screen(-1, -1, -1, -1);
  return received_nothing;
}

int16_t receive_scroll_change(DISPLAY& display, ReceivedFields& fields, int player) {
  int16_t area = no_object;
  int32_t line = 0;
  if (!fields.take(area) || !fields.take(line))
    return refuse_message("scroll change cut short", __LINE__);
  // The area is checked before the host hears of it, so record_scroll_change gets only areas this
  // display has. Without a host the message is accepted and has no effect.
  if (!display.area_at(area))
    return refuse_message("scroll change for an area the screen does not have", __LINE__);
  if (ScreenHost* host = screen_host()) host->record_scroll_change(player, area, line);
  return received_nothing;
}

int16_t receive_start_line(DISPLAY& display, ReceivedFields& fields) {
  int16_t index = no_object;
  int32_t line = 0;
  if (!fields.take(index) || !fields.take(line))
    return refuse_message("start line cut short", __LINE__);
  AREA* area = display.area_at(index);
  if (!area) return refuse_message("start line for an area the screen does not have", __LINE__);
  area->set_start_line(line);
  return received_nothing;
}

int16_t receive_click(DISPLAY& display, ReceivedFields& fields, ScreenMessage type) {
  // The four click messages share this code. Anything that is not one of the two left ones is
  // handled as a right click, so the caller must pass no other type.
  const bool left = type == message_clear_left_click || type == message_remote_left_click;
  int& latch = left ? input_state.left_clicked : input_state.right_clicked;
  int16_t& pending = left ? display.remote_left_click : display.remote_right_click;
  // A clear message carries no guio, so it returns before a field is taken. Latch and pending
  // click are cleared together, as they are set together below.
  if (type == message_clear_left_click || type == message_clear_right_click) {
    latch = 0;
    pending = no_object;
    return received_nothing;
  }
  int16_t guio = no_object;
  if (!fields.take(guio)) return refuse_message("remote click cut short", __LINE__);
  if (!display.guio_at(guio))
    return refuse_message("remote click on a guio the screen does not have", __LINE__);
  // The next input step takes a pending remote click only with the click latch set.
  pending = guio;
  latch = 1;
  return received_nothing;
}
