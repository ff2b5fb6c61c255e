/*
 * Connects the sound messages of the screen stream to the SOUND object and to a table of what each
 * player's machine reports. Play, stop and volume requests look up `sound()` anew each time, so
 * replacing the object needs no second installation. Busy and free reports only change the table,
 * which `reported_player_sound` reads.
 */
#include "framework/sound/sound_requests.h"

#include <array>

#include "framework/network/screen_transmission.h"
#include "framework/sound/sound_pointer.h"

namespace {

constexpr int reporting_players = 16;
constexpr uint8_t every_channel = 255;

using PlayerChannels = std::array<std::optional<int32_t>, sound_channels>;

std::array<PlayerChannels, reporting_players>& player_sounds() {
  static std::array<PlayerChannels, reporting_players> sounds;
  return sounds;
}

// The one bounds check for the table. Reported channels arrive as a byte, so 10 to 255 must be
// refused before indexing; callers test for null.
std::optional<int32_t>* player_channel(int player, int channel) {
  if (player < 0 || player >= reporting_players || channel < 0 || channel >= sound_channels)
    return nullptr;
  return &player_sounds()[size_t(player)][size_t(channel)];
}

// The first byte of a play request places the sound (left, right or centre); the answer names
// the channel it plays on.
int play_requested(int, int32_t, uint8_t position, uint8_t loop, const char* file) {
  SOUND* playing = sound();
  return playing ? playing->play(position, file, loop) : no_channel;
}

void stop_requested(int, uint8_t channel) {
  SOUND* playing = sound();
  if (!playing) return;
  // 255 lies outside the channels 0 to 9, so it cannot be mistaken for one.
  if (channel == every_channel)
    playing->stop_all();
  else
    playing->stop(channel);
}

void volume_requested(int, uint8_t channel, int16_t volume) {
  if (SOUND* playing = sound()) playing->set_volume(channel, volume);
}

void busy_reported(int player, int32_t sound_number, uint8_t channel) {
  if (std::optional<int32_t>* slot = player_channel(player, channel)) *slot = sound_number;
}

void free_reported(int player, uint8_t channel) {
  if (std::optional<int32_t>* slot = player_channel(player, channel)) slot->reset();
}

}  // namespace

void install_sound_requests() {
  // Starts from the hooks already in place, so that the members not set here survive.
  ScreenStreamHooks hooks = screen_stream_hooks();
  hooks.play_sound = play_requested;
  hooks.stop_sound = stop_requested;
  hooks.set_sound_volume = volume_requested;
  hooks.mark_sound_busy = busy_reported;
  hooks.mark_sound_free = free_reported;
  set_screen_stream_hooks(hooks);
}

std::optional<int32_t> reported_player_sound(int player, int channel) {
  const std::optional<int32_t>* slot = player_channel(player, channel);
  return slot ? *slot : std::nullopt;
}

void forget_player_sounds() {
  player_sounds() = {};
}
