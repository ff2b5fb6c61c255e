#pragma once
// Short sound effects from wave files: up to ten at once, each in its own channel, placed left,
// right or in the centre, looping or not, with a volume per channel. A SOUND without a device
// accepts every call and plays nothing.

#include <array>
#include <memory>

#include "framework/platform/audio.h"

constexpr int sound_channels = 10;
constexpr int no_channel = -1;

// Where `SOUND::play` places a sound.
constexpr int sound_left = 0;
constexpr int sound_right = 1;
constexpr int sound_centre = 2;

class SOUND {
 public:
  // Takes the device; null leaves sound off.
  explicit SOUND(std::unique_ptr<platform::Audio> device);
  // Stops every channel before the device closes.
  ~SOUND();
  SOUND(const SOUND&) = delete;
  SOUND& operator=(const SOUND&) = delete;

  // Plays a wave file at `position` (sound_left, sound_right or sound_centre) at full volume on
  // the lowest free channel, repeatedly when `loop` is non-zero: the channel, or -1.
  int play(int position, const char* file_name, int loop);
  // Sets a busy channel's volume, 0 (silent) to 100 (as recorded); anything else is ignored.
  void set_volume(int channel, int volume);
  // Stops a busy channel and frees it.
  void stop(int channel);
  void stop_all();
  // The lowest busy channel whose sound has ended, or -1.
  int find_finished_channel();
  // Loads a wave file into `channel`, replacing what it held: 1 when the channel holds the
  // file's sound, else 0. A file that announces more samples than it holds gives what it holds.
  int load_wave(int channel, const char* file_name);

  bool has_device() const { return device_ != nullptr; }
  bool is_busy(int channel) const;

 private:
  int lowest_free_channel() const;
  // Empties the channel, logs what the device said and answers 0.
  int refuse_load(int channel, platform::AudioResult result, int line);

  std::array<std::unique_ptr<platform::AudioBuffer>, sound_channels> channels_;
  std::unique_ptr<platform::Audio> device_;
};
