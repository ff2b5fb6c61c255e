/*
 * Keeps the one SOUND in a function-local static that owns it and starts out empty.
 */
#include "framework/sound/sound_pointer.h"

namespace {

std::unique_ptr<SOUND>& current_sound() {
  static std::unique_ptr<SOUND> sound;
  return sound;
}

}  // namespace

SOUND* sound() {
  return current_sound().get();
}

void install_sound(std::unique_ptr<SOUND> sound) {
  current_sound() = std::move(sound);
}

void sound_step() {
  SOUND* playing = sound();
  if (!playing) return;
  const int channel = playing->find_finished_channel();
  // `stop` is what empties the channel for the next `play`.
  if (channel != no_channel) playing->stop(channel);
}
