// Sound and print messages, passed to the sound and printing units through their hooks.

#include <memory>
#include <optional>
#include <string>

#include "framework/network/received_name.h"
#include "framework/network/screen_receiver.h"
#include "framework/network/screen_transport.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"

namespace {

// A peer may add lines without end; past this many the list takes no more.
constexpr size_t most_drawing_lines = 10000;

void answer_sound_busy(int player, int32_t sound, uint8_t channel) {
  // The answer is six bytes: type, 4 bytes of sound and 1 of channel. The order must stay the one
  // in which receive_sound takes them for message_sound_busy.
  NETWORK_MSG& answer = screen_buffer();
  answer.reset();
  answer.put(static_cast<unsigned char>(message_sound_busy));
  answer.put(sound);
  answer.put(static_cast<unsigned char>(channel));
  transmit(player, answer);
}

int16_t play_sound(ReceivedFields& fields, int player) {
  int32_t sound = 0;
  uint8_t channel = 0, loop = 0;
  char name[received_name_room];
  if (!fields.take(sound) || !fields.take(channel) || !fields.take(loop) ||
      !fields.take_text(name, sizeof name))
    return refuse_message("sound request cut short or with too long a name", __LINE__);
  // The name is checked before the hook is looked up, so a name that leads elsewhere is refused
  // even where no sound unit is attached.
  const std::optional<std::string> file = local_name_for_received(name, ReceivedFileKind::sound);
  if (!file) return refuse_message("sound name leads outside the sound folder", __LINE__);
  const ScreenStreamHooks& hooks = screen_stream_hooks();
  if (!hooks.play_sound) return received_nothing;
  const int playing = hooks.play_sound(player, sound, channel, loop, file->c_str());
  // A result of zero or more is the channel, which is reported back to the sender; a negative one
  // sends no answer. The channel travels as one byte, so a hook must stay within 255.
  if (playing >= 0) answer_sound_busy(player, sound, uint8_t(playing));
  return received_nothing;
}

int16_t append_line(DISPLAY& display, const char* line) {
  if (!display.received_drawing) return refuse_message("line for a drawing not started", __LINE__);
  // With 9999 lines held one more is taken; at 10000 the line is refused and the drawing keeps
  // what it has.
  if (display.received_drawing->lines.size() >= most_drawing_lines)
    return refuse_message("drawing has too many lines", __LINE__);
  display.received_drawing->lines.emplace_back(line);
  return received_nothing;
}

}  // namespace

int16_t receive_sound(ReceivedFields& fields, int player, ScreenMessage type) {
  const ScreenStreamHooks& hooks = screen_stream_hooks();
  uint8_t channel = 0;
  int32_t sound = 0;
  int16_t volume = 0;
  // A case that breaks out has run short of fields and ends at the refusal below the switch;
  // handled cases return themselves. The fields are read before the hook is tested, so a short
  // message is refused with or without a hook.
  switch (type) {
    case message_play_sound: return play_sound(fields, player);
    case message_stop_sound:
      if (!fields.take(channel)) break;
      if (hooks.stop_sound) hooks.stop_sound(player, channel);
      return received_nothing;
    case message_sound_volume:
      if (!fields.take(channel) || !fields.take(volume)) break;
      if (hooks.set_sound_volume) hooks.set_sound_volume(player, channel, volume);
      return received_nothing;
    case message_sound_busy:
      if (!fields.take(sound) || !fields.take(channel)) break;
      if (hooks.mark_sound_busy) hooks.mark_sound_busy(player, sound, channel);
      return received_nothing;
    case message_sound_free:
      if (!fields.take(channel)) break;
      if (hooks.mark_sound_free) hooks.mark_sound_free(player, channel);
      return received_nothing;
    default: return received_nothing;
  }
  return refuse_message("sound message cut short", __LINE__);
}

int16_t receive_printing(DISPLAY& display, ReceivedFields& fields, int player, ScreenMessage type) {
  const ScreenStreamHooks& hooks = screen_stream_hooks();
  switch (type) {
    case message_print_nothing:
      if (hooks.print) hooks.print(player, nullptr);
      return received_nothing;
    case message_print_drawing:
      // The drawing is only lent to the hook and stays with the display. If none was started the
      // pointer is null, the same as for message_print_nothing.
      if (hooks.print) hooks.print(player, display.received_drawing.get());
      return received_nothing;
    case message_new_drawing: {
      int16_t kind = 0;
      if (!fields.take(kind)) return refuse_message("drawing start cut short", __LINE__);
      // A drawing already held is released here with its lines. The kind is read first, so a start
      // cut short leaves the old drawing in place.
      display.received_drawing = std::make_unique<ReceivedDrawing>();
      display.received_drawing->kind = kind;
      return received_nothing;
    }
    // After this, lines are refused until another message_new_drawing arrives.
    case message_free_drawing: display.received_drawing.reset(); return received_nothing;
    case message_drawing_line: {
      char line[guio_text_capacity];
      if (!fields.take_text(line, sizeof line))
        return refuse_message("drawing line cut short or too long", __LINE__);
      return append_line(display, line);
    }
    // A blank line takes the same path as a text line, so it needs a started drawing and counts
    // towards the limit.
    case message_drawing_blank_line: return append_line(display, "");
    default: return received_nothing;
  }
}
