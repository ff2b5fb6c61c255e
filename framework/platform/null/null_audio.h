#pragma once
// The sound device without sound output: buffers keep their samples and settings where tests can
// read them, and a buffer that plays counts as finished once its duration has passed on a clock
// that tests can drive. A test can make the next buffer creation fail with any result.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/platform/audio.h"

namespace platform {

// Everything a null buffer holds, kept past the buffer's release so that tests can look back.
struct NullBufferState {
  WaveFormat format;
  std::vector<uint8_t> samples;
  int pan = 0;
  int volume = level_full;
  bool playing = false;
  bool looping = false;
  int64_t play_started = 0;        // clock milliseconds at the last play
  int64_t frames_before_play = 0;  // position when it was last started
  bool released = false;
};

class NullAudio : public Audio {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds
  // The process clock unless a test hands in its own.
  explicit NullAudio(Clock clock = nullptr);

  const char* name() const override { return "null"; }
  AudioResult create_buffer(const WaveFormat& format, size_t bytes,
                            std::unique_ptr<AudioBuffer>* buffer) override;

  // What tests set up: the next creation fails with `result`, once.
  void fail_next_create(AudioResult result) { next_failure_ = result; }

  // What tests read: every buffer created, oldest first, released ones included.
  size_t buffer_count() const { return buffers_.size(); }
  const NullBufferState& buffer(size_t index) const { return *buffers_.at(index); }

 private:
  Clock clock_;
  AudioResult next_failure_ = AudioResult::ok;
  std::vector<std::shared_ptr<NullBufferState>> buffers_;
};

}  // namespace platform
