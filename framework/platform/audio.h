#pragma once
// The sound device of the editor: buffers of PCM samples that play at once, each with its own
// pan, volume and loop, mixed by the back end. One back end is chosen at start-up (`sdl`, or
// `directsound` on Windows, or `null`); callers never ask which.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// What a device operation ended with. The failures are the kinds that a sound device reports;
// `other` is any failure that has no name of its own.
enum class AudioResult {
  ok,
  allocated,      // the device is taken by another program
  bad_format,     // the sample format cannot be played
  invalid_param,  // a size or value out of range
  no_aggregation,
  out_of_memory,
  uninitialized,  // the device is not ready
  unsupported,    // the device cannot do what was asked
  other,
};

// The layout of a buffer's samples, as a wave file describes it.
struct WaveFormat {
  uint16_t format_tag = 0;  // 1 is integer PCM, the only kind the devices play
  uint16_t channels = 0;
  uint32_t samples_per_second = 0;
  uint32_t average_bytes_per_second = 0;
  uint16_t block_align = 0;  // bytes of one frame: all channels of one sample
  uint16_t bits_per_sample = 0;
};

// Levels in hundredths of a decibel, as the device takes them.
constexpr int level_silent = -10000;
constexpr int level_full = 0;
constexpr int pan_full_left = -10000;
constexpr int pan_full_right = 10000;

// Bits of a buffer's status.
constexpr unsigned audio_status_playing = 1;
constexpr unsigned audio_status_looping = 4;

// One sound held by the device. Destroying it stops it and gives its memory back.
class AudioBuffer {
 public:
  virtual ~AudioBuffer() = default;

  // The buffer's sample bytes for writing, all silent at first. Every lock is followed by one
  // unlock, after which the samples play as written.
  virtual AudioResult lock(std::span<uint8_t>* samples) = 0;
  virtual AudioResult unlock() = 0;

  // Attenuation of one side in hundredths of a decibel: negative values quieten the right side,
  // positive ones the left; -10000 and 10000 silence that side.
  virtual AudioResult set_pan(int pan) = 0;
  // Attenuation of both sides in hundredths of a decibel, -10000 (silent) to 0 (as recorded).
  virtual AudioResult set_volume(int volume) = 0;
  // Plays from the current position; a looping buffer starts again at its end until stopped.
  virtual AudioResult play(bool loop) = 0;
  virtual AudioResult stop() = 0;
  // Moves the play position to the start.
  virtual AudioResult rewind() = 0;
  // audio_status_playing and audio_status_looping while it plays.
  virtual unsigned status() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;

  virtual const char* name() const = 0;
  // A buffer of `bytes` sample bytes in `format`. Every buffer is released before its device.
  virtual AudioResult create_buffer(const WaveFormat& format, size_t bytes,
                                    std::unique_ptr<AudioBuffer>* buffer) = 0;
};

// Whether a device can hold a buffer of `bytes` bytes in `format`: ok, bad_format for a layout
// it cannot play (other than 8- or 16-bit integer PCM in one or two channels, a frame size that
// does not match, a rate outside 100 to 200000 per second), invalid_param for a buffer
// shorter than one frame or larger than 256 MB. Both back ends hold buffers to these rules.
AudioResult check_buffer_request(const WaveFormat& format, size_t bytes);

// Opens the device that PLATESHOP_AUDIO=sdl|null asks for, sdl by default; null with the reason
// when it cannot be opened. The sdl device plays through the system's sound output (SDL's
// choice of driver, SDL_AUDIODRIVER overrides it). On Windows the system's device is the
// directsound one, whatever PLATESHOP_AUDIO names other than null.
std::unique_ptr<Audio> open_audio(std::string* why_not);

}  // namespace platform
