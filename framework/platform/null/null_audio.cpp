/*
 * Simulates playback by arithmetic: the position of a playing buffer is worked out from the clock
 * time since it was started or rewound, and nothing runs in the background. Each buffer shares its
 * state with the device, which keeps a reference to it, so the state can still be read after the
 * buffer is gone.
 */
#include "framework/platform/null/null_audio.h"

#include <algorithm>
#include <utility>

#include "framework/platform/clock.h"

namespace platform {
namespace {

// The playing flag records a request, not the outcome: a one-shot that runs out keeps it set, and
// is_playing() compares the frames to tell whether it has ended.
class NullAudioBuffer : public AudioBuffer {
 public:
  NullAudioBuffer(std::shared_ptr<NullBufferState> state, const NullAudio::Clock& clock)
      : state_(std::move(state)), clock_(clock) {}
  ~NullAudioBuffer() override {
    state_->playing = false;
    state_->released = true;
  }

  AudioResult lock(std::span<uint8_t>* samples) override {
    *samples = state_->samples;
    return AudioResult::ok;
  }
  AudioResult unlock() override { return AudioResult::ok; }
  AudioResult set_pan(int pan) override {
    if (pan < pan_full_left || pan > pan_full_right) return AudioResult::invalid_param;
    state_->pan = pan;
    return AudioResult::ok;
  }
  AudioResult set_volume(int volume) override {
    if (volume < level_silent || volume > level_full) return AudioResult::invalid_param;
    state_->volume = volume;
    return AudioResult::ok;
  }
  AudioResult play(bool loop) override {
    // Playing a buffer that already plays changes only its looping and keeps its position. A
    // one-shot that has run out stands at its end, so it needs rewind() before it plays again.
    if (!is_playing()) {
      state_->frames_before_play = position();
      state_->play_started = clock_();
    }
    state_->playing = true;
    state_->looping = loop;
    return AudioResult::ok;
  }
  AudioResult stop() override {
    // Taken before the flag is cleared, because frames_reached() ignores the elapsed time of a
    // stopped buffer.
    state_->frames_before_play = position();
    state_->playing = false;
    return AudioResult::ok;
  }
  AudioResult rewind() override {
    state_->frames_before_play = 0;
    // Without a new start time, a playing buffer would jump ahead by the time it had already
    // played.
    state_->play_started = clock_();
    return AudioResult::ok;
  }
  unsigned status() const override {
    if (!is_playing()) return 0;
    return audio_status_playing | (state_->looping ? audio_status_looping : 0);
  }

 private:
  // The division is sound because create_buffer() admits no format with a block_align of zero.
  int64_t frames() const { return int64_t(state_->samples.size() / state_->format.block_align); }
  // Frames played since the start, not wrapped for a loop.
  int64_t frames_reached() const {
    if (!state_->playing) return state_->frames_before_play;
    // A clock that runs backwards counts as no time passed. At 22050 frames per second, 500 ms add
    // 500 * 22050 / 1000 = 11025 frames.
    const int64_t elapsed = std::max<int64_t>(0, clock_() - state_->play_started);
    return state_->frames_before_play + elapsed * state_->format.samples_per_second / 1000;
  }
  bool is_playing() const {
    return state_->playing && (state_->looping || frames_reached() < frames());
  }
  int64_t position() const {
    const int64_t reached = frames_reached();
    // A loop wraps: 250 frames reached in a buffer of 100 give position 50.
    if (state_->looping) return frames() ? reached % frames() : 0;
    return std::min(reached, frames());
  }

  std::shared_ptr<NullBufferState> state_;
  NullAudio::Clock clock_;
};

}  // namespace

NullAudio::NullAudio(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(milliseconds_since_start)) {}

AudioResult NullAudio::create_buffer(const WaveFormat& format, size_t bytes,
                                     std::unique_ptr<AudioBuffer>* buffer) {
  // The exchange clears the planned failure, so it strikes once, and before the request itself is
  // checked.
  const AudioResult failure = std::exchange(next_failure_, AudioResult::ok);
  if (failure != AudioResult::ok) return failure;
  const AudioResult checked = check_buffer_request(format, bytes);
  if (checked != AudioResult::ok) return checked;
  auto state = std::make_shared<NullBufferState>();
  state->format = format;
  // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
  state->samples.assign(bytes, format.bits_per_sample == 8 ? 0x80 : 0);
  buffers_.push_back(state);
  *buffer = std::make_unique<NullAudioBuffer>(std::move(state), clock_);
  return AudioResult::ok;
}

}  // namespace platform
