#pragma once
// A screen sent to another display and rebuilt there, and the messages that change a shown
// screen. Every message is one NETWORK_MSG whose first byte is its type. The screen manager's
// change routines build the local ones (status, text change, redisplay, scroll change) and hand
// them to the local display's receiver, so that screen code changes a shown guio in one way
// whether the player sits at this machine or elsewhere.

#include <cstdint>
#include <span>
#include <string>

#include "framework/network/network_msg.h"

class DISPLAY;
struct ReceivedDrawing;

enum ScreenMessage : uint8_t {
  message_screen_header = 0,
  message_guios = 1,
  message_creation_log = 2,
  message_screen_complete = 3,
  message_disconnect = 4,
  message_part_request = 5,
  message_status = 7,
  message_change = 8,
  message_redisplay = 9,
  message_play_sound = 10,
  message_stop_sound = 11,
  message_sound_volume = 12,
  message_sound_busy = 13,
  message_sound_free = 14,
  message_scroll_change = 15,
  message_start_line = 16,
  message_clear_left_click = 17,
  message_clear_right_click = 18,
  message_remote_left_click = 19,
  message_remote_right_click = 20,
  message_print_nothing = 21,
  message_print_drawing = 22,
  message_new_drawing = 23,
  message_free_drawing = 24,
  message_drawing_line = 25,
  message_drawing_blank_line = 26,
};

// The guio element that a change message sets.
enum GuioElement : uint8_t {
  element_flags = 0,
  element_rectangle = 1,
  element_style = 2,
  element_colour = 3,
  element_highlight_colour = 4,
  element_text_format = 5,
  element_font = 6,
  element_text_colour = 7,
  element_text = 8,
  element_action = 9,
  element_user_data = 10,
};

// The parts of a screen that a receiver asks for.
enum ScreenPart : uint8_t {
  part_header = 0,
  part_guios = 1,
  part_creation_log = 2,
  part_start_lines = 3,
};

// What the receiver answers for a message.
constexpr int16_t received_nothing = -1;
constexpr int16_t peer_gone = -2;

// The local messages, each built from the start of `message`.
void build_status_message(NETWORK_MSG& message, int32_t done, int32_t total, const char* text);
void build_text_change(NETWORK_MSG& message, int16_t guio, const char* text);
void build_redisplay(NETWORK_MSG& message);
void build_scroll_change(NETWORK_MSG& message, int16_t area, int32_t line);

// Acts on one message for `player` on `display`: the selected guio, received_nothing, or
// peer_gone when the peer ended the connection. The message is untrusted: a bad count, index
// or length ends it with a log note and changes nothing more.
int16_t receive_message(DISPLAY& display, NETWORK_MSG& message, int player);

// Where messages to other players go. The transport implements it; with none installed every
// send fails.
class ScreenTransport {
 public:
  virtual ~ScreenTransport() = default;
  // Bytes sent, or 0 when the transport failed.
  virtual int send(int player, std::span<const uint8_t> message) = 0;
};
ScreenTransport* screen_transport();
void set_screen_transport(ScreenTransport* transport);

// Sends one part of the screen that `display` shows to `player`, built in `buffer`: bytes sent,
// or 0 when the transport failed.
int send_screen_part(DISPLAY& display, ScreenPart part, int player, NETWORK_MSG& buffer);
// Sends the whole screen: header, then (unless the display shows objects it does not own) the
// creation log, the guios, the start lines and the end mark. Bytes sent, or 0 on a failure.
int send_screen(DISPLAY& display, int player, NETWORK_MSG& buffer);

// The texts that a failed send prepares for its caller to show: a title and a text naming where
// the send failed.
struct SendFailure {
  std::string title;
  std::string text;
};
// The texts of the last failed send; empty before any.
const SendFailure& last_send_failure();

// What the sound and print messages do, handed in by the sound and printing units. A null member
// leaves its message without effect.
struct ScreenStreamHooks {
  // Plays `file` (a local path) for `player`: the channel it plays on, or -1.
  int (*play_sound)(int player, int32_t sound, uint8_t channel, uint8_t loop,
                    const char* file) = nullptr;
  // Stops a channel, or every channel for 255.
  void (*stop_sound)(int player, uint8_t channel) = nullptr;
  void (*set_sound_volume)(int player, uint8_t channel, int16_t volume) = nullptr;
  void (*mark_sound_busy)(int player, int32_t sound, uint8_t channel) = nullptr;
  void (*mark_sound_free)(int player, uint8_t channel) = nullptr;
  // Prints `drawing`; null prints a page without lines.
  void (*print)(int player, const ReceivedDrawing* drawing) = nullptr;
};
// Installs the hooks; ScreenStreamHooks{} removes them.
void set_screen_stream_hooks(const ScreenStreamHooks& hooks);
const ScreenStreamHooks& screen_stream_hooks();
